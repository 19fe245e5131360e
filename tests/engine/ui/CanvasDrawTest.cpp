// Which cameras draw which canvases, through the headless renderer.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Sets up an engine that draws through a recording headless renderer, with one tagged main camera
// ten units back on z. The renderer is declared before the engine, so it is destroyed after it;
// the engine was given only a plain pointer to it.
class CanvasDraw : public testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    // Recording is what makes the canvases get laid out and drawn here; the last test turns it off
    // to show the difference.
    renderer->SetRecordDraws(true);
    engine.AddSystem(renderer.get());
    Object& co = engine.CreateObject("Main Camera");
    co.SetTag("MainCamera");
    co.GetTransform().SetPosition({0, 0, -10});
    camera = &co.AddComponent<Camera>();
  }
  // Gives the canvas a small text child, so that there is something to draw. The draw is looked up
  // under the canvas's name, not the label's.
  Canvas& MakeCanvas(const char* name, RenderMode mode) {
    Object& o = engine.CreateObject(name);
    o.SetLayer(Canvas::kUiLayer);
    Canvas& c = o.AddComponent<Canvas>();
    c.SetRenderMode(mode);
    RectTransform& r = RectOf(engine.CreateObject("Label", &o));
    r.SetSizeDelta({4, 1});
    Text& t = r.GetObject().AddComponent<Text>();
    t.SetText("Hi");
    t.SetFontSize(1);
    return c;
  }
  // Counts the last frame's draws that match both names; each comparison adds 0 or 1.
  int DrawsBy(const char* cameraName, const char* object) const {
    int n = 0;
    for (const DrawRecord& d : renderer->LastFrame().draws) n += d.camera == cameraName && d.object == object;
    return n;
  }
  std::unique_ptr<RenderSystem> renderer = RenderSystem::CreateHeadless(640, 480);
  Engine engine;
  Camera* camera = nullptr;
};

TEST_F(CanvasDraw, EachModeIsDrawnByItsCameras) {
  MakeCanvas("Overlay", RenderMode::ScreenSpaceOverlay);
  Canvas& world = MakeCanvas("World", RenderMode::WorldSpace);
  world.GetTransform().SetPosition({0, 0, 0});
  RectOf(world.GetObject()).SetSizeDelta({8, 4});
  Canvas& front = MakeCanvas("Front", RenderMode::ScreenSpaceCamera);
  front.SetWorldCamera(camera);
  engine.Frame();
  engine.Frame();
  EXPECT_EQ(RectOf(engine.FindObject("Overlay")->GetComponent<Canvas>()->GetObject()).Size(), (Vector2{640, 480}));
  // Still 1 after two frames: the record covers the last frame and does not add up.
  EXPECT_EQ(DrawsBy("Canvas Overlay Camera", "Overlay"), 1);
  EXPECT_EQ(DrawsBy("Main Camera", "Overlay"), 0);
  EXPECT_EQ(DrawsBy("Main Camera", "World"), 1);
  EXPECT_EQ(DrawsBy("Canvas Overlay Camera", "World"), 0);
  EXPECT_EQ(DrawsBy("Main Camera", "Front"), 1);
  // A camera canvas stands at its plane distance, facing along the camera.
  EXPECT_NEAR(front.GetTransform().Position().z, -10 + front.PlaneDistance(), 1e-3f);
  // The overlay's camera goes with its canvas.
  engine.Destroy(*engine.FindObject("Overlay"));
  engine.Frame();
  engine.Frame();
  EXPECT_EQ(engine.FindObject("Canvas Overlay Camera"), nullptr);
}

TEST_F(CanvasDraw, WorldCanvasTakesClicksThroughTheMainCamera) {
  Input input(false);
  // The same size as the renderer's, so that the pixels the camera projects to are the pixels the
  // mouse is placed at.
  input.SetScreenSize(640, 480);
  engine.CreateObject("EventSystem").AddComponent<EventSystem>();
  Canvas& world = MakeCanvas("World", RenderMode::WorldSpace);
  RectOf(world.GetObject()).SetSizeDelta({8, 4});
  world.GetTransform().SetPosition({3, 0, 5});
  world.GetTransform().SetLocalEulerAngles({0, 40, 0});  // a tag seen at an angle
  Object& bo = engine.CreateObject("Button", &world.GetObject());
  RectOf(bo).SetSizeDelta({2, 2});
  bo.AddComponent<Image>();
  Button& b = bo.AddComponent<Button>();
  int clicks = 0;
  b.onClick.Subscribe([&] { ++clicks; });
  // The button is 2 by 2, so its edges lie 1 from its centre and (0.6, -0.6) is well inside.
  // Projecting the point through the tilted canvas gives the pixel to click.
  Vector3 s = camera->WorldToScreenPoint(bo.GetTransform().TransformPoint({0.6f, -0.6f, 0}));
  Vector2 at{s.x, s.y};
  // Press and release go in separate frames, and the input is updated before each frame so that
  // the event system sees the new state.
  for (bool down : {true, false}) {
    input.InjectMouseMove(at, {0, 0});
    input.InjectMouseButton(MouseButton::Left, down, at);
    input.Update();
    engine.Frame();
  }
  EXPECT_EQ(clicks, 1);
  // Just beside the button's edge is the canvas's label, not the button.
  Vector3 off = camera->WorldToScreenPoint(bo.GetTransform().TransformPoint({1.2f, 0, 0}));
  // At x = 1.2 the point is 0.2 past the button's edge but within the label, which reaches 2 to
  // each side. The count must stay at 1.
  for (bool down : {true, false}) {
    input.InjectMouseButton(MouseButton::Left, down, {off.x, off.y});
    input.Update();
    engine.Frame();
  }
  EXPECT_EQ(clicks, 1);
}

TEST_F(CanvasDraw, AHeadlessFrameNobodyDrawsLaysNoCanvasOut) {
  renderer->SetRecordDraws(false);
  Canvas& overlay = MakeCanvas("Overlay", RenderMode::ScreenSpaceOverlay);
  RectTransform& root = RectOf(overlay.GetObject());
  Vector2 before = root.Size();
  // If the canvas already had the screen's size, the check after the frame would prove nothing.
  ASSERT_NE(before, (Vector2{640, 480}));
  engine.Frame();
  EXPECT_EQ(root.Size(), before) << "laid out for a frame nobody draws";
  EXPECT_TRUE(overlay.Drawn().empty());
  // On demand it is brought up to date all the same.
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(root.Size(), (Vector2{640, 480}));
  // And every drawn frame lays it out again: a new screen size shows at once.
  renderer->SetRecordDraws(true);
  // The resolution changes with no forced update after it, so the new size can only come from the
  // frame itself.
  renderer->SetResolution(320, 200, false);
  engine.Frame();
  EXPECT_EQ(root.Size(), (Vector2{320, 200}));
}

}  // namespace
}  // namespace engine
