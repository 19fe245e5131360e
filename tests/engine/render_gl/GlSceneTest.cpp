// The OpenGL renderer on a real (virtual) display: what lands on the screen and in render
// textures, checked pixel by pixel with a tolerance.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"
#include "tests/support/GlFixture.h"
#include "tests/support/SdlEvents.h"

using namespace engine;

namespace {

using namespace gltest;

TEST_F(GlScene, ObjectAtPlusXAppearsOnTheRight) {
  Box("Right", {3, 0, 0}, "Unlit/Color", Color::red());
  Box("Left", {-3, 0, 0}, "Unlit/Color", Color::green());
  auto shot = renderer->RenderAndCapture();
  ExpectColor(shot->GetPixel(kW * 3 / 4 + 10, kH / 2), Color::red());
  ExpectColor(shot->GetPixel(kW / 4 - 10, kH / 2), Color::green());
  ExpectColor(shot->GetPixel(kW / 2, kH / 2), kSky);
  // Upward is upward too: a box above the centre lands in the upper half of the picture.
  Box("Up", {0, 3, 0}, "Unlit/Color", Color::blue(), 1.5f);
  shot = renderer->RenderAndCapture();
  ExpectColor(shot->GetPixel(kW / 2, kH * 3 / 4 + 8), Color::blue());
}

TEST_F(GlScene, LitBoxTexturedSphereFogLineAndParticles) {
  engine.DestroyImmediate(camera->GetObject());
  sample::Scene scene = sample::Build(engine, renderer->Settings());
  camera = scene.camera;
  Light& light = *scene.sun;
  RenderSettings& rs = renderer->Settings();
  auto shot = renderer->RenderAndCapture();

  // Lit front face: albedo 0.5 times (ambient 0.2 + light 1); no fog this close.
  ExpectColor(At(*shot, {-3, 0, -1}), Color(0.6f, 0.6f, 0.6f));
  // The texture wraps around the sphere: right of its centre the first texel, left the second.
  ExpectColor(At(*shot, {3.6f, 0, -1.4f}), Color::red());
  ExpectColor(At(*shot, {2.4f, 0, -1.4f}), Color::blue());
  // Beyond the fog's end the wall is all fog.
  ExpectColor(At(*shot, {-20, 12, 40}), Color(0.5f, 0.5f, 0.5f));
  ExpectColor(At(*shot, {0, -3, 0}), Color::red());
  ExpectColor(At(*shot, {0, 3, 0}), Color(1, 1, 0));
  ExpectColor(shot->GetPixel(kW - 3, 3), kSky);

  // Exponential fog: the wall at distance ~50 keeps exp(-0.05 * 50) of its own colour.
  rs.fogMode = FogMode::Exponential;
  rs.fogDensity = 0.05f;
  shot = renderer->RenderAndCapture();
  float d = Vector3::Distance({-20, 12, 40}, {0, 0, -10});
  float f = std::exp(-0.05f * d);
  ExpectColor(At(*shot, {-20, 12, 40}), Color(0.5f + 0.5f * f, 0.5f + 0.5f * f, 0.5f + 0.5f * f));
  // A point light with a short range leaves the box to the ambient light once out of reach.
  light.SetEnabled(false);
  rs.fog = false;
  Object& bulb = engine.CreateObject("Bulb");
  bulb.GetTransform().SetPosition({-3, 0, -2});
  Light& point = bulb.AddComponent<Light>();
  point.SetType(LightType::Point);
  point.SetRange(0.5f);
  shot = renderer->RenderAndCapture();
  ExpectColor(At(*shot, {-2.3f, 0.7f, -1}), Color(0.1f, 0.1f, 0.1f));
  point.SetRange(50.0f);
  shot = renderer->RenderAndCapture();
  EXPECT_GT(At(*shot, {-3, 0, -1}).r, 0.5f);
}

TEST_F(GlScene, RenderTextureHoldsClearColourAndObject) {
  auto rt = RenderTexture::Make(64, 64);
  rt->SetName("Target");
  camera->SetTargetTexture(rt);
  camera->SetClearFlags(CameraClearFlags::SolidColor);
  camera->SetBackgroundColor(Color::blue());
  Box("Red", {0, 0, 0}, "Unlit/Color", Color::red());
  renderer->RenderFrame();
  RenderTexture::SetActive(rt.get());
  auto back = Texture2D::Create(64, 64, TextureFormat::RGBA32, false);
  back->ReadPixels(Rect(0, 0, 64, 64), 0, 0);
  RenderTexture::SetActive(nullptr);
  ExpectColor(back->GetPixel(2, 2), Color::blue());
  ExpectColor(back->GetPixel(32, 32), Color::red());

  // Two colour targets at once: both receive the picture.
  auto second = RenderTexture::Make(64, 64, 0);
  camera->SetTargetBuffers(rt, second);
  renderer->RenderFrame();
  RenderTexture::SetActive(second.get());
  back->ReadPixels(Rect(0, 0, 64, 64), 0, 0);
  ExpectColor(back->GetPixel(2, 2), Color::blue());
  ExpectColor(back->GetPixel(32, 32), Color::red());

  // A blit through a material tints the source; a copy takes it over unchanged.
  auto white = Texture2D::Solid(Color::white());
  auto tint = Material::Make("Unlit/Texture", "Tint");
  tint->SetMainColor(Color::green());
  renderer->Blit(white.get(), second.get(), tint.get());
  auto third = RenderTexture::Make(64, 64, 0);
  renderer->CopyTexture(*second, *third);
  RenderTexture::SetActive(third.get());
  back->ReadPixels(Rect(0, 0, 64, 64), 0, 0);
  RenderTexture::SetActive(nullptr);
  ExpectColor(back->GetPixel(10, 50), Color::green());
  // Clearing a target fills it.
  rt->Clear(true, true, Color::yellow());
  RenderTexture::SetActive(rt.get());
  back->ReadPixels(Rect(0, 0, 64, 64), 0, 0);
  RenderTexture::SetActive(nullptr);
  ExpectColor(back->GetPixel(32, 32), Color::yellow());
}

TEST_F(GlScene, ScreenEffectsChangeThePicture) {
  Box("Red", {0, 0, 0}, "Unlit/Color", Color::red());
  auto plain = renderer->RenderAndCapture();
  ScreenEffects& fx = camera->Effects();
  fx.fade = 1.0f;
  fx.fadeColor = Color::black();
  auto faded = renderer->RenderAndCapture();
  ExpectColor(faded->GetPixel(kW / 2, kH / 2), Color::black());
  fx.fade = 0.0f;
  fx.vignette = true;
  fx.vignetteIntensity = 1.0f;
  auto vig = renderer->RenderAndCapture();
  EXPECT_LT(vig->GetPixel(2, 2).b, plain->GetPixel(2, 2).b - 0.1f);       // corners darken
  ExpectColor(vig->GetPixel(kW / 2, kH / 2), plain->GetPixel(kW / 2, kH / 2));  // centre does not
  fx.vignette = false;
  fx.blur = true;
  fx.blurSize = 12;
  auto blurred = renderer->RenderAndCapture();
  // Across the box's edge the blur mixes red and sky.
  Vector3 edge = camera->WorldToScreenPoint({1, 0, -1});
  Color e = blurred->GetPixel(static_cast<int>(edge.x), static_cast<int>(edge.y));
  EXPECT_GT(e.r, 0.2f);
  EXPECT_LT(e.r, 0.9f);
  fx.blur = false;
  fx.gamma = 0.5f;
  auto bright = renderer->RenderAndCapture();
  EXPECT_GT(bright->GetPixel(2, 2).b, plain->GetPixel(2, 2).b + 0.05f);
  fx.gamma = 0;
  fx.bloom = true;
  fx.bloomThreshold = 0.5f;
  fx.bloomIntensity = 2.0f;
  auto glow = renderer->RenderAndCapture();
  Vector3 out = camera->WorldToScreenPoint({1.2f, 0, -1});
  int ox = static_cast<int>(out.x) + 2, oy = static_cast<int>(out.y);
  EXPECT_GT(glow->GetPixel(ox, oy).r, plain->GetPixel(ox, oy).r + 0.03f);
}

// A camera drawn on top that keeps the picture below (as a UI overlay does) and has screen
// effects applies them to that picture, instead of replacing it with its own background.
TEST_F(GlScene, EffectsOfACameraThatKeepsThePictureApplyToTheCamerasBelow) {
  Box("Red", {0, 0, 0}, "Unlit/Color", Color::red());
  Object& oo = engine.CreateObject("Overlay");
  Camera& overlay = oo.AddComponent<Camera>();
  overlay.SetDepth(100);
  overlay.SetCullingMask(1u << 30);  // nothing lives there: the camera draws no object of its own
  overlay.SetBackgroundColor(Color::blue());
  overlay.Effects().fade = 0.5f;
  overlay.Effects().fadeColor = Color::black();
  for (CameraClearFlags flags : {CameraClearFlags::Depth, CameraClearFlags::Nothing}) {
    SCOPED_TRACE(static_cast<int>(flags));
    overlay.SetClearFlags(flags);
    auto shot = renderer->RenderAndCapture();
    ExpectColor(At(*shot, {0, 0, -1}), Color(0.5f, 0, 0));
    ExpectColor(shot->GetPixel(4, 4), kSky * 0.5f);
  }
}

TEST_F(GlScene, ScreenshotIsWrittenAsPng) {
  Box("Red", {0, 0, 0}, "Unlit/Color", Color::red());
  std::string path = testing::TempDir() + "/shot.png";
  renderer->CaptureScreenshot(path);
  engine.Frame();
  std::ifstream f(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  auto img = Texture2D::Create(1, 1);
  ASSERT_TRUE(img->LoadImage(bytes));
  EXPECT_EQ(img->Width(), kW);
  ExpectColor(img->GetPixel(kW / 2, kH / 2), Color::red());
  ExpectColor(img->GetPixel(1, 1), kSky);
}

}  // namespace

namespace {

TEST_F(GlScene, WindowPumpsEveryEventToTheHookAndHandlesQuit) {
  std::vector<uint32_t> seen;
  renderer->SdlEvents().Subscribe([&](const void* e) { seen.push_back(floppet_test::TypeOf(e)); });
  ASSERT_TRUE(floppet_test::Push(floppet_test::UserEvent())) << floppet_test::SdlError();
  engine.Frame();
  EXPECT_NE(std::find(seen.begin(), seen.end(), floppet_test::EventType(floppet_test::EventKind::User)), seen.end());
  EXPECT_FALSE(engine.QuitRequested());
  ASSERT_TRUE(floppet_test::Push(floppet_test::QuitEvent()));
  engine.Frame();
  EXPECT_TRUE(engine.QuitRequested());
  EXPECT_TRUE(renderer->GetWindow()->CloseRequested());
}

TEST_F(GlScene, FullscreenToggleAndVsync) {
  Window* w = renderer->GetWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->Fullscreen());
  EXPECT_TRUE(w->ToggleFullscreen());
  EXPECT_TRUE(w->Fullscreen());
  EXPECT_TRUE(w->ToggleFullscreen());
  EXPECT_FALSE(w->Fullscreen());
  w->SetVSync(true);
  EXPECT_TRUE(w->VSync());
  w->SetVSync(false);
  EXPECT_FALSE(w->VSync());
  EXPECT_EQ(renderer->ScreenWidth(), w->DrawableWidth());
  EXPECT_GT(renderer->ScreenDpi(), 0.0f);
}

}  // namespace
