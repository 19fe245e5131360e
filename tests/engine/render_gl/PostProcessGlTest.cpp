// The drawn post-processing effects on screen: depth of field keeps what is at the focus distance
// sharp and blurs what is nearer or farther, colour grading brightens only while it is on,
// chromatic aberration splits red from blue toward the edges, and a volume's profile reaches the
// picture through the camera's layer.
#include <cmath>

#include "engine/render/PostProcessLayer.h"
#include "engine/render/PostProcessVolume.h"
#include "tests/support/GlFixture.h"

namespace gltest {
namespace {

const Color kBox = Color::red();

/// Pixels along the row through `world`, from there 40 pixels to the right across its box's right
/// edge (about 20 pixels away), whose colour is neither the box's nor the sky's: the width of the
/// edge's blur. With `up`, along the column upward across the box's top edge instead.
int EdgeWidth(const Texture2D& shot, const Camera& cam, Vector3 world, bool up = false) {
  Vector3 s = cam.WorldToScreenPoint(world);
  const int x0 = static_cast<int>(s.x), y0 = static_cast<int>(s.y);
  int mixed = 0;
  for (int i = 0; i < 40 && x0 + (up ? 0 : i) < kW && y0 + (up ? i : 0) < kH; ++i) {
    Color c = shot.GetPixel(x0 + (up ? 0 : i), y0 + (up ? i : 0));
    bool box = std::fabs(c.r - kBox.r) < 0.08f && std::fabs(c.g - kBox.g) < 0.08f && std::fabs(c.b - kBox.b) < 0.08f;
    bool sky = std::fabs(c.r - kSky.r) < 0.08f && std::fabs(c.g - kSky.g) < 0.08f && std::fabs(c.b - kSky.b) < 0.08f;
    if (!box && !sky) ++mixed;
  }
  return mixed;
}

class PostProcessGl : public GlScene {
 protected:
  // Three boxes of about 40 pixels, their right edges against the sky: one at 2.5 m, one at the
  // 5 m focus and one at 28 m.
  void Boxes() {
    Box("Near", {-1.0f, 0, -7.25f}, "Unlit/Color", kBox, 0.5f);
    Box("Focus", {0, 0, -4.5f}, "Unlit/Color", kBox, 1.0f);
    Box("Far", {12, 0, 21}, "Unlit/Color", kBox, 6.0f);
  }
  // Centres of the boxes' front faces.
  const Vector3 near_{-1.0f, 0, -7.5f}, focus_{0, 0, -5}, far_{12, 0, 18};
};

TEST_F(PostProcessGl, DepthOfFieldBlursNearAndFarAndKeepsTheFocusSharp) {
  Boxes();
  auto plain = renderer->RenderAndCapture();
  for (Vector3 at : {near_, focus_, far_}) EXPECT_LE(EdgeWidth(*plain, *camera, at), 2) << "sharp without the effect";

  ScreenEffects& fx = camera->Effects();
  fx.depthOfField = true;
  fx.focusDistance = 5;
  fx.aperture = 1.4f;
  fx.focalLength = 85;
  auto shot = renderer->RenderAndCapture();
  EXPECT_LE(EdgeWidth(*shot, *camera, focus_), 2) << "the edge at the focus distance stays sharp";
  EXPECT_GE(EdgeWidth(*shot, *camera, near_), 5) << "nearer than the focus blurs";
  EXPECT_GE(EdgeWidth(*shot, *camera, far_), 5) << "farther than the focus blurs";
  // The middle of the focused box keeps its colour.
  ExpectColor(At(*shot, focus_), kBox);

  // Focused on the far box instead, the far edge is the sharp one.
  fx.focusDistance = 27;
  auto refocused = renderer->RenderAndCapture();
  EXPECT_LE(EdgeWidth(*refocused, *camera, far_), 2);
  EXPECT_GE(EdgeWidth(*refocused, *camera, focus_), 4);
}

TEST_F(PostProcessGl, AVolumesFocusReachesThePictureThroughTheLayer) {
  Boxes();
  camera->GetObject().AddComponent<PostProcessLayer>();
  Object& vo = engine.CreateObject("Focus volume");
  auto& v = vo.AddComponent<PostProcessVolume>();
  v.SetIsGlobal(true);
  DepthOfFieldSettings& dof = v.EditProfile().Add<DepthOfFieldSettings>();
  dof.focusDistance.Override(5);
  dof.aperture.Override(1.4f);
  dof.focalLength.Override(85);
  auto shot = renderer->RenderAndCapture();
  EXPECT_LE(EdgeWidth(*shot, *camera, focus_), 2);
  EXPECT_GE(EdgeWidth(*shot, *camera, far_), 5);
  EXPECT_FALSE(camera->Effects().depthOfField);
  v.SetWeight(0);
  auto off = renderer->RenderAndCapture();
  EXPECT_LE(EdgeWidth(*off, *camera, far_), 2);
}

TEST_F(PostProcessGl, ColourGradingAndChromaticAberration) {
  Box("Grey", {0, 0, 0}, "Unlit/Color", Color(0.25f, 0.25f, 0.25f));
  ScreenEffects& fx = camera->Effects();
  fx.postExposure = 1;  // one stop: twice as bright
  auto graded = renderer->RenderAndCapture();
  ExpectColor(At(*graded, {0, 0, -1}), Color(0.5f, 0.5f, 0.5f));
  fx.colorGrading = false;
  for (float fade : {0.0f, 0.001f}) {  // with and without another effect drawing the pass anyway
    SCOPED_TRACE(fade);
    fx.fade = fade;
    auto ungraded = renderer->RenderAndCapture();
    ExpectColor(At(*ungraded, {0, 0, -1}), Color(0.25f, 0.25f, 0.25f));
  }
  fx.fade = 0;
  fx.colorGrading = true;
  fx.postExposure = 0;

  // A white box off to the right: with the aberration its left edge splits into red and blue.
  Box("White", {3.5f, 0, 0}, "Unlit/Color", Color::white(), 2.0f);
  auto before = renderer->RenderAndCapture();
  fx.chromaticAberration = true;
  fx.chromaticAberrationIntensity = 1;
  auto split = renderer->RenderAndCapture();
  // Along the row through the middle, right of the grey box: the white box's edges and the sky.
  const int y = kH / 2;
  float most = 0;
  for (int x = kW / 2 + 30; x < kW; ++x) {
    Color a = split->GetPixel(x, y), b = before->GetPixel(x, y);
    most = std::max(most, std::fabs((a.r - a.b) - (b.r - b.b)));
  }
  EXPECT_GT(most, 0.3f);
  // The middle of the picture does not move.
  ExpectColor(split->GetPixel(kW / 2, kH / 2), before->GetPixel(kW / 2, kH / 2));
}

// The last step is built for each set of the effects that read textures (depth of field, colour
// fringes, bloom): every set grades, dims and fades the same. A grey box in focus at the middle of
// the picture, where the fringes do not shift and nothing is bright enough to glow: one stop of
// exposure doubles it, the dim takes half of it to the vignette colour and the fade half of that
// to red.
TEST_F(PostProcessGl, EverySetOfEffectsGradesDimsAndFadesAlike) {
  Box("Grey", {0, 0, -4.5f}, "Unlit/Color", Color(0.25f, 0.25f, 0.25f), 1.0f);
  const Color expected(0.625f, 0.225f, 0.325f);
  for (int set = 0; set < 8; ++set) {
    SCOPED_TRACE(set);
    ScreenEffects& fx = camera->Effects();
    fx = ScreenEffects{};
    fx.postExposure = 1;
    fx.vignette = true;
    fx.vignetteOpacity = 0.5f;
    fx.vignetteColor = Color(0, 0.4f, 0.8f);
    fx.fade = 0.5f;
    fx.fadeColor = Color::red();
    fx.depthOfField = (set & 1) != 0;
    fx.focusDistance = 5;
    fx.chromaticAberration = (set & 2) != 0;
    fx.chromaticAberrationIntensity = 1;
    fx.bloom = (set & 4) != 0;
    auto shot = renderer->RenderAndCapture();
    ExpectColor(At(*shot, {0, 0, -5}), expected);
    ExpectColor(shot->GetPixel(kW / 2, kH / 2), expected);
  }
}

// The menus' blur spreads an edge over about its size each way, and only while it is on.
TEST_F(PostProcessGl, TheMenusBlurSpreadsAnEdgeByItsSize) {
  Boxes();
  ScreenEffects& fx = camera->Effects();
  fx.blur = true;
  fx.blurSize = 6;
  auto blurred = renderer->RenderAndCapture();
  for (bool up : {false, true}) {
    SCOPED_TRACE(up ? "the top edge" : "the right edge");
    EXPECT_GE(EdgeWidth(*blurred, *camera, focus_, up), 6);
  }
  fx.blurSize = 0;
  auto sharp = renderer->RenderAndCapture();
  EXPECT_LE(EdgeWidth(*sharp, *camera, focus_, true), 2);
}

// Each effect pays for its own passes only while it shows: a switched-on effect at zero weight
// (bloom of no intensity, a blur of no size) draws nothing but the final pass.
TEST_F(PostProcessGl, AnEffectDrawsPassesOfItsOwnOnlyWhileItShows) {
  Boxes();
  struct Case {
    const char* what;
    void (*set)(ScreenEffects&);
    long long passes;  // drawn into the effects' own buffers before the final step
  };
  const Case cases[] = {
      {"vignette alone", [](ScreenEffects& fx) { fx.vignette = true, fx.vignetteIntensity = 0.3f; }, 0},
      {"bloom of no intensity", [](ScreenEffects& fx) { fx.vignette = true, fx.vignetteIntensity = 0.3f, fx.bloom = true, fx.bloomIntensity = 0; }, 0},
      {"a blur of no size", [](ScreenEffects& fx) { fx.vignette = true, fx.vignetteIntensity = 0.3f, fx.blur = true, fx.blurSize = 0; }, 0},
      {"chromatic aberration", [](ScreenEffects& fx) { fx.chromaticAberration = true, fx.chromaticAberrationIntensity = 1; }, 0},
      {"bloom", [](ScreenEffects& fx) { fx.bloom = true, fx.bloomIntensity = 1; }, 3},
      {"depth of field", [](ScreenEffects& fx) { fx.depthOfField = true; }, 1},
      {"the menus' blur", [](ScreenEffects& fx) { fx.blur = true, fx.blurSize = 6; }, 2},
      {"bloom and depth of field", [](ScreenEffects& fx) { fx.bloom = true, fx.bloomIntensity = 1, fx.depthOfField = true; }, 4},
      {"depth of field under the blur", [](ScreenEffects& fx) { fx.depthOfField = true, fx.blur = true, fx.blurSize = 6; }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    camera->Effects() = ScreenEffects{};
    c.set(camera->Effects());
    const long long before = renderer->Device().EffectsBufferPasses(), drawn = renderer->Device().EffectsPassCount();
    renderer->RenderAndCapture();
    EXPECT_EQ(renderer->Device().EffectsPassCount() - drawn, 1) << "the final step";
    EXPECT_EQ(renderer->Device().EffectsBufferPasses() - before, c.passes);
  }
}

// The game's default effects (bloom over 0.8 at intensity 1, depth of field at a 10 m focus) drawn
// at their reduced sizes still show where they did against every effect off: the glow brightens
// the sky around a white box, less so farther out, and leaves the sky far from it as it was.
TEST_F(PostProcessGl, TheDefaultEffectsStillShowAgainstEveryEffectOff) {
  Box("White", {0, 0, 0}, "Unlit/Color", Color::white(), 2.0f);
  auto off = renderer->RenderAndCapture();
  ScreenEffects& fx = camera->Effects();
  fx.bloom = true;
  fx.depthOfField = true;
  fx.chromaticAberration = true;  // at its default intensity of 0 it draws nothing
  auto on = renderer->RenderAndCapture();
  // Just right of the white box's edge, in the sky: brighter with the glow, and less so farther out.
  const Vector3 edge = camera->WorldToScreenPoint({1, 0, -1});
  const int x = static_cast<int>(edge.x), y = static_cast<int>(edge.y);
  const float near = on->GetPixel(x + 3, y).b - off->GetPixel(x + 3, y).b;
  const float farther = on->GetPixel(x + 12, y).b - off->GetPixel(x + 12, y).b;
  EXPECT_GT(near, 0.02f);
  EXPECT_GT(near, farther);
  ExpectColor(on->GetPixel(4, 4), off->GetPixel(4, 4), 0.01f);  // far from anything bright: the sky as it was
}

}  // namespace
}  // namespace gltest
