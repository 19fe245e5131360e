// The developer overlay on Dear ImGui: widgets, drawers, and the layer that hands the triangles to
// a canvas drawn by the (headless) renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/debuggui/DebugGui.h"
#include "engine/debuggui/DebugGuiLayer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// `calls` goes up before `draw` runs, so a frame counts even when `draw` is empty or throws.
struct Drawer : IDebugGuiDrawer {
  std::function<void(DebugGui&)> draw;
  int calls = 0;
  void DrawDebugGui(DebugGui& gui) override {
    ++calls;
    if (draw) draw(gui);
  }
};

struct Bounds {
  // The limits start inverted so that the first vertex replaces all four. With no vertices the
  // minimum stays above the maximum.
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
};
Bounds BoundsOf(const DebugGui& gui) {
  Bounds b;
  for (const DebugGuiVertex& v : gui.Vertices()) {
    b.minX = std::min(b.minX, v.position.x);
    b.maxX = std::max(b.maxX, v.position.x);
    b.minY = std::min(b.minY, v.position.y);
    b.maxY = std::max(b.maxY, v.position.y);
  }
  return b;
}

TEST(DebugGui, ALabelInACopiedStyleDrawsAtItsSizeAtTheDefaultPosition) {
  DebugGui gui;
  Drawer d;
  DebugGuiStyle style = DebugGui::DefaultLabelStyle();
  style.fontSize = 22.0f;
  style.color = Color(1, 1, 0, 1);
  d.draw = [&](DebugGui& g) {
    g.BeginArea(g.DefaultArea());
    g.Label("Send: 12.5 kbps", style);
    g.EndArea();
  };
  gui.AddDrawer(&d);
  gui.Frame(1280, 720, 0.016f, {});
  ASSERT_FALSE(gui.Vertices().empty());
  // The indices form a plain triangle list, three to a triangle.
  ASSERT_EQ(gui.Indices().size() % 3, 0u);
  const Bounds b = BoundsOf(gui);
  EXPECT_GE(b.minX, 10.0f);
  EXPECT_GE(b.minY, 10.0f);
  // Allows a tenth of the font size as slack: the text must end by 10 + 24.2 = 34.2.
  EXPECT_LE(b.maxY, 10.0f + 22.0f * 1.1f);
  EXPECT_GT(b.maxY - b.minY, 13.0f) << "taller than the default 13-pixel font";
  const Vector2 size = gui.MeasureText("Send: 12.5 kbps", 22.0f);
  EXPECT_NEAR(size.y, 22.0f, 0.5f);
  EXPECT_NEAR(b.maxX, 10.0f + size.x, 2.0f);
  // Text width scales linearly with the font size, so doubling 11 to 22 doubles the width.
  EXPECT_NEAR(gui.MeasureText("Send", 22.0f).x / gui.MeasureText("Send", 11.0f).x, 2.0f, 1e-3f);
  for (const DebugGuiVertex& v : gui.Vertices()) {
    EXPECT_FLOAT_EQ(v.color.r, 1.0f);
    EXPECT_FLOAT_EQ(v.color.b, 0.0f);
  }
  // The style is a copy: the default is unchanged.
  EXPECT_FLOAT_EQ(DebugGui::DefaultLabelStyle().fontSize, 13.0f);
}

TEST(DebugGui, LabelsStackAndBoxesFillTheirRectangle) {
  DebugGui gui;
  Drawer d;
  d.draw = [&](DebugGui& g) {
    g.Box(Rect(100, 200, 50, 20), Color(1, 0, 0, 0.5f));
  };
  gui.AddDrawer(&d);
  gui.Frame(640, 480, 0.0f, {});
  // Exactly one quad of four shared corners and two triangles: the frame adds no geometry of its
  // own around the box.
  ASSERT_EQ(gui.Vertices().size(), 4u);
  ASSERT_EQ(gui.Indices().size(), 6u);
  const Bounds b = BoundsOf(gui);
  EXPECT_FLOAT_EQ(b.minX, 100.0f);
  EXPECT_FLOAT_EQ(b.maxX, 150.0f);
  EXPECT_FLOAT_EQ(b.minY, 200.0f);
  EXPECT_FLOAT_EQ(b.maxY, 220.0f);
  // The tolerance is one step of an 8-bit channel, since 0.5 has no exact value there (128 / 255
  // is about 0.502).
  EXPECT_NEAR(gui.Vertices()[0].color.a, 0.5f, 1.0f / 255.0f);
  // Solid: every corner samples the atlas's white texel.
  const auto& atlas = *gui.Atlas();
  const Vector2 uv = gui.Vertices()[0].uv;
  // The uv runs from 0 to 1, so it is scaled to a column and a row, and the index is row * width +
  // column.
  const Color32 texel = atlas.GetPixels32()[static_cast<size_t>(static_cast<int>(uv.y * atlas.Height()) * atlas.Width() +
                                                                static_cast<int>(uv.x * atlas.Width()))];
  EXPECT_EQ(texel.a, 255);

  float firstY = 0, secondY = 0;
  d.draw = [&](DebugGui& g) {
    g.BeginArea(Rect(0, 0, 640, 480));
    g.Label("one", DebugGui::DefaultLabelStyle());
    g.Label("two", DebugGui::DefaultLabelStyle());
    g.EndArea();
  };
  gui.Frame(640, 480, 0.0f, {});
  // Both labels have three letters and so the same number of vertices, which makes the first half
  // of the list the first label. With y down, the largest y of that half is the bottom of its
  // line.
  const size_t half = gui.Vertices().size() / 2;
  for (size_t i = 0; i < half; ++i) firstY = std::max(firstY, gui.Vertices()[i].position.y);
  secondY = gui.Vertices()[half].position.y;
  EXPECT_GE(secondY, firstY) << "the second line is below the first";
}

TEST(DebugGui, DrawersRunOncePerRepaintAndWidgetsNeedAFrame) {
  DebugGui gui;
  Drawer a, b;
  gui.AddDrawer(&a);
  gui.AddDrawer(&b);
  // Adding a drawer that is already registered has no effect: `a` is still called once in each of
  // the two frames.
  gui.AddDrawer(&a);
  gui.Frame(100, 100, 0.0f, {});
  gui.RemoveDrawer(&b);
  gui.Frame(100, 100, 0.0f, {});
  EXPECT_EQ(a.calls, 2);
  EXPECT_EQ(b.calls, 1);
  EXPECT_EQ(gui.RepaintCount(), 2);
  // Frame has returned, so no frame is open and the widgets refuse to draw.
  EXPECT_THROW(gui.Label("x", DebugGui::DefaultLabelStyle()), std::logic_error);
  EXPECT_THROW(gui.Box(Rect(0, 0, 1, 1), Color::white()), std::logic_error);

  // A drawer that throws leaves the overlay usable for the next frame.
  a.draw = [](DebugGui& g) {
    // The area is still open when the exception leaves the drawer. Frame passes the exception on,
    // yet the next Frame must not trip over the unfinished area.
    g.BeginArea(Rect(0, 0, 10, 10));
    throw std::runtime_error("boom");
  };
  EXPECT_THROW(gui.Frame(100, 100, 0.0f, {}), std::runtime_error);
  a.draw = nullptr;
  EXPECT_NO_THROW(gui.Frame(100, 100, 0.0f, {}));
}

TEST(DebugGuiLayer, TheOverlayIsDrawnThroughTheHeadlessRenderer) {
  Log::SetEcho(false);
  // Declared before the engine, which is given only a raw pointer, so the renderer is destroyed
  // after it.
  std::unique_ptr<RenderSystem> renderer = RenderSystem::CreateHeadless(640, 480);
  renderer->SetRecordDraws(true);
  Engine engine;
  engine.AddSystem(renderer.get());
  Object& co = engine.CreateObject("Overlay");
  co.SetLayer(Canvas::kUiLayer);
  co.AddComponent<Canvas>().SetRenderMode(RenderMode::ScreenSpaceOverlay);
  RectTransform& r = RectOf(engine.CreateObject("DebugGui", &co));
  // Anchors at opposite corners and no extra size make the rectangle fill its parent, the canvas.
  r.SetAnchors(Vector2(0, 0), Vector2(1, 1));
  r.SetSizeDelta(Vector2(0, 0));
  auto& layer = r.GetObject().AddComponent<DebugGuiLayer>();
  DebugGui gui;
  layer.gui = &gui;
  Drawer d;
  d.draw = [](DebugGui& g) { g.Box(Rect(0, 0, 64, 48), Color::white()); };
  gui.AddDrawer(&d);
  engine.Frame();
  engine.Frame();
  EXPECT_GE(d.calls, 2);
  EXPECT_EQ(gui.ScreenWidth(), 640);
  int draws = 0;
  // The draw is recorded under the canvas object's name, not the layer's. Each match adds 1, so
  // the whole overlay must arrive as a single draw.
  for (const DrawRecord& dr : renderer->LastFrame().draws) draws += dr.object == "Overlay";
  EXPECT_EQ(draws, 1);

  // In the canvas's space (y up from the bottom) the box sits in the top-left corner.
  VertexHelper vh;
  // Called by hand to read the mesh: the layer turns the overlay's y-down points into the canvas's
  // y-up space.
  layer.PopulateMesh(vh);
  ASSERT_EQ(vh.vertices.size(), 4u);
  const Rect rect = r.GetRect();
  float minY = 1e9f, maxX = -1e9f;
  for (const UiVertex& v : vh.vertices) {
    minY = std::min(minY, v.position.y);
    maxX = std::max(maxX, v.position.x);
  }
  // The lower edge of the box lies 48 below the top of the rectangle; in one 480 high that is
  // rect.y + 432.
  EXPECT_FLOAT_EQ(minY, rect.y + rect.height - 48.0f);
  EXPECT_FLOAT_EQ(maxX, rect.x + 64.0f);
  // Same winding as the toolkit's own quads (clockwise seen from the front, y up).
  const Vector3 a = vh.vertices[static_cast<size_t>(vh.indices[0])].position;
  const Vector3 b = vh.vertices[static_cast<size_t>(vh.indices[1])].position;
  const Vector3 c = vh.vertices[static_cast<size_t>(vh.indices[2])].position;
  // The cross product of the edges a-b and a-c: below zero means clockwise with y up. A quad
  // mirrored by the change of y direction would give a positive value.
  EXPECT_LT((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), 0.0f);
}

}  // namespace
}  // namespace engine
