// The toolkit on a real (virtual) display: a menu panel swung 30 degrees about the vertical axis
// in front of a camera, with a button, a slider, a scrolling list and a label in each
// script family of the language page. Checks what lands on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/support/GlFixture.h"

using namespace engine;

namespace {

constexpr int kW = 640, kH = 480;

struct Label {
  const char* script;
  const char* text;
};
const Label kLabels[] = {
    {"Latin", "English"},    {"Cyrillic", "Русский"}, {"Arabic", "العربية"}, {"Thai", "ภาษาไทย"},
    {"Chinese", "简体中文"}, {"Japanese", "日本語"},  {"Korean", "한국어"},
};

class UiScreenshot : public testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    window.Open(engine, {.title = "ui", .width = kW, .height = kH, .background = Color{0.55f, 0.75f, 0.95f, 1}});
    if (IsSkipped()) return;
    camera = window.camera;
  }

  RectTransform& Box(const char* name, Object& parent, Vector2 pos, Vector2 size) {
    RectTransform& r = RectOf(engine.CreateObject(name, &parent));
    r.SetSizeDelta(size);
    r.SetAnchoredPosition(pos);
    return r;
  }
  Image& Fill(RectTransform& r, Color c) {
    Image& i = r.GetObject().AddComponent<Image>();
    i.SetColor(c);
    return i;
  }
  Text& Write(RectTransform& r, const char* s, int size, Color c) {
    Text& t = r.GetObject().AddComponent<Text>();
    t.SetText(s);
    t.SetFontSize(size);
    t.SetColor(c);
    return t;
  }

  /// Screen-space bounding box of a rectangle given in a UI object's own space.
  Rect OnScreen(const RectTransform& r, Rect local) const {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (Vector2 p :
         {local.min(), local.max(), Vector2{local.xMin(), local.yMax()}, Vector2{local.xMax(), local.yMin()}}) {
      Vector3 s = camera->WorldToScreenPoint(r.GetTransform().TransformPoint({p.x, p.y, 0}));
      x0 = std::min(x0, s.x);
      y0 = std::min(y0, s.y);
      x1 = std::max(x1, s.x);
      y1 = std::max(y1, s.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
  }
  /// Pixels inside a screen rectangle dark enough to be our black text.
  static int DarkPixels(const Texture2D& shot, Rect r) {
    int n = 0;
    for (int y = std::max(0, static_cast<int>(r.yMin())); y < std::min(kH, static_cast<int>(r.yMax()) + 1); ++y)
      for (int x = std::max(0, static_cast<int>(r.xMin())); x < std::min(kW, static_cast<int>(r.xMax()) + 1); ++x) {
        Color c = shot.GetPixel(x, y);
        if (std::max({c.r, c.g, c.b}) < 0.35f) ++n;
      }
    return n;
  }

  Engine engine;
  gltest::GlWindow window;
  Camera* camera = nullptr;
};

TEST_F(UiScreenshot, RotatedPanelShowsWidgetsAndEveryScript) {
  Object& co = engine.CreateObject("Canvas");
  Canvas& canvas = co.AddComponent<Canvas>();
  canvas.SetRenderMode(RenderMode::ScreenSpaceCamera);
  canvas.SetWorldCamera(camera);
  canvas.SetPlaneDistance(5);

  RectTransform& panel = Box("Panel", co, {0, 0}, {560, 420});
  Fill(panel, {0.95f, 0.95f, 0.92f, 1});
  panel.GetTransform().SetLocalEulerAngles({0, 30, 0});
  panel.GetTransform().SetLocalScale({0.85f, 0.85f, 0.85f});

  // Left column: a button, a slider and a scrolling list.
  RectTransform& button = Box("Button", panel.GetObject(), {-140, 160}, {200, 50});
  Fill(button, {0.2f, 0.4f, 0.8f, 1});
  button.GetObject().AddComponent<Button>();
  RectTransform& caption = Box("Caption", button.GetObject(), {0, 0}, {200, 50});
  Text& cap = Write(caption, "Play", 28, Color::white());
  cap.SetAlignment(TextAnchor::MiddleCenter);

  RectTransform& sliderRect = Box("Slider", panel.GetObject(), {-140, 90}, {200, 20});
  Fill(sliderRect, {0.6f, 0.6f, 0.6f, 1});
  Slider& slider = sliderRect.GetObject().AddComponent<Slider>();
  RectTransform& fill = Box("Fill", sliderRect.GetObject(), {0, 0}, {0, 0});
  fill.SetAnchors({0, 0}, {0, 1});
  Fill(fill, {0.1f, 0.7f, 0.2f, 1});
  slider.SetFillRect(&fill);
  slider.SetValue(0.6f);

  RectTransform& view = Box("List", panel.GetObject(), {-140, -80}, {200, 240});
  Fill(view, {0.8f, 0.85f, 0.9f, 1});
  view.GetObject().AddComponent<RectMask2D>();
  ScrollRect& scroll = view.GetObject().AddComponent<ScrollRect>();
  scroll.horizontal = false;
  RectTransform& content = Box("Content", view.GetObject(), {0, 0}, {0, 400});
  content.SetAnchors({0, 1}, {1, 1});
  content.SetPivot({0.5f, 1});
  auto& list = content.GetObject().AddComponent<VerticalLayoutGroup>();
  list.childControlWidth = list.childControlHeight = true;
  list.spacing = 4;
  for (int i = 0; i < 10; ++i) {
    RectTransform& item = Box("Item", content.GetObject(), {0, 0}, {0, 36});
    item.GetObject().AddComponent<LayoutElement>().preferredHeight = 36;
    Fill(item, {0.3f, 0.5f, 0.7f, 1});
  }
  scroll.SetContent(&content);
  Canvas::ForceUpdateCanvases();
  scroll.SetVerticalNormalizedPosition(0.5f);  // scrolled half-way

  // Right column: one label per script family, black on the panel.
  std::vector<Text*> labels;
  float y = 170;
  for (const Label& l : kLabels) {
    RectTransform& r = Box(l.script, panel.GetObject(), {130, y}, {220, 40});
    labels.push_back(&Write(r, l.text, 26, Color::black()));
    y -= 52;
  }

  Canvas::ForceUpdateCanvases();
  engine.Frame();
  std::shared_ptr<Texture2D> shot = window.renderer->RenderAndCapture();
  ASSERT_TRUE(shot);
  std::vector<uint8_t> png = shot->EncodeToPNG();
  std::ofstream("ui_panel.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));

  // The panel stands swung: its left edge (turned away) is taller on screen than its right.
  Rect leftEdge = OnScreen(panel, Rect(-280, -210, 1, 420)), rightEdge = OnScreen(panel, Rect(279, -210, 1, 420));
  EXPECT_GT(rightEdge.height, leftEdge.height + 10);
  // Widgets: the button's blue, the slider's green fill left of its grey rest, the list's items.
  Vector3 bc = camera->WorldToScreenPoint(button.WorldPointOf({0.1f, 0.5f}));
  Color b = shot->GetPixel(static_cast<int>(bc.x), static_cast<int>(bc.y));
  EXPECT_GT(b.b, 0.6f);
  EXPECT_LT(b.r, 0.4f);
  Vector3 f = camera->WorldToScreenPoint(sliderRect.WorldPointOf({0.3f, 0.5f}));
  Vector3 rest = camera->WorldToScreenPoint(sliderRect.WorldPointOf({0.9f, 0.5f}));
  Color green = shot->GetPixel(static_cast<int>(f.x), static_cast<int>(f.y));
  EXPECT_GT(green.g, 0.6f);
  EXPECT_LT(green.r, 0.25f);
  EXPECT_NEAR(shot->GetPixel(static_cast<int>(rest.x), static_cast<int>(rest.y)).g, 0.6f, 0.08f);
  // The list is clipped to its viewport: just below it is the panel, not an item.
  Vector3 below = camera->WorldToScreenPoint(view.WorldPointOf({0.5f, -0.03f}));
  EXPECT_GT(shot->GetPixel(static_cast<int>(below.x), static_cast<int>(below.y)).r, 0.85f);

  for (size_t i = 0; i < labels.size(); ++i) {
    SCOPED_TRACE(kLabels[i].script);
    RectTransform& r = labels[i]->GetRectTransform();
    EXPECT_GT(DarkPixels(*shot, OnScreen(r, r.GetRect())), 30);
  }

  // Arabic starts at the right: its first letter's glyph ends at the label's right edge, and
  // the left third of the label stays empty.
  Text& arabic = *labels[2];
  RectTransform& ar = arabic.GetRectTransform();
  const TextLayoutResult& lay = arabic.Layout();
  auto first = std::find_if(lay.glyphs.begin(), lay.glyphs.end(), [](const PlacedGlyph& g) { return g.cluster == 0; });
  ASSERT_NE(first, lay.glyphs.end());
  const GlyphImage& img =
      FontLibrary::Instance().Glyph(first->face, first->glyph, first->pixelSize, first->bold, first->italic);
  Rect glyph(first->x + img.left, first->y + img.top - img.height, img.width, img.height);
  EXPECT_NEAR(glyph.xMax(), ar.GetRect().xMax(), 3.0f);
  for (const PlacedGlyph& g : lay.glyphs) EXPECT_LE(g.x, first->x);
  EXPECT_GT(DarkPixels(*shot, OnScreen(ar, glyph)), 5);
  Rect leftThird(ar.GetRect().x, ar.GetRect().y, ar.GetRect().width / 3, ar.GetRect().height);
  EXPECT_EQ(DarkPixels(*shot, OnScreen(ar, leftThird)), 0);
}

TEST_F(UiScreenshot, OverlayCanvasDrawsAboveTheScene) {
  Object& co = engine.CreateObject("Canvas");
  co.SetLayer(Canvas::kUiLayer);
  co.AddComponent<Canvas>();
  RectTransform& r = Box("Bar", co, {0, 0}, {200, 100});
  Fill(r, {1, 0, 0, 1});
  Canvas::ForceUpdateCanvases();
  engine.Frame();
  std::shared_ptr<Texture2D> shot = window.renderer->RenderAndCapture();
  Color mid = shot->GetPixel(kW / 2, kH / 2), corner = shot->GetPixel(kW / 2 + 120, kH / 2);
  EXPECT_GT(mid.r, 0.9f);
  EXPECT_LT(mid.g, 0.1f);
  EXPECT_LT(corner.r, 0.7f);  // the sky beside it
}

}  // namespace
