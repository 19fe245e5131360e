// The Playground scene file, as the game loads it, plays and reaches the screen: the crates fall
// onto the ground and are drawn where the camera should see them, with the sky behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "apps/floppet/GameTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneFile.h"
#include "tests/support/LeakCheckPause.h"

using namespace engine;

namespace {

Color PixelAt(const Texture2D& shot, const Camera& cam, const Vector3& world) {
  Vector3 vp = cam.WorldToViewportPoint(world);
  return shot.GetPixel(static_cast<int>(vp.x * shot.Width()), static_cast<int>(vp.y * shot.Height()));
}

void ExpectColour(const Color& got, const Color& base, const char* what) {
  // Lighting scales the colour; its hue stays: compare the channel ratios of the lit colour.
  SCOPED_TRACE(what);
  float gotMax = std::max({got.r, got.g, got.b}), baseMax = std::max({base.r, base.g, base.b});
  ASSERT_GT(gotMax, 0.05f);
  EXPECT_NEAR(got.r / gotMax, base.r / baseMax, 0.2f);
  EXPECT_NEAR(got.g / gotMax, base.g / baseMax, 0.2f);
  EXPECT_NEAR(got.b / gotMax, base.b / baseMax, 0.2f);
}

}  // namespace

TEST(PlaygroundScene, LoadsAndShowsSkyGroundAndCrates) {
  RegisterGameTypes();
  Engine engine;
  std::unique_ptr<RenderSystem> renderer;
  {
    // Opening the window and the first draws (the driver compiles the scene's programs then).
    LeakCheckPause pause;
    renderer = RenderSystem::CreateWindowed({.title = "Playground test", .width = 640, .height = 360, .hidden = true});
    engine.AddSystem(renderer.get());
    ASSERT_TRUE(SceneFile::LoadScene("Playground"));
    engine.Frame();
  }
  // Two and a half seconds: the crates and the ball have dropped onto the ground and rest there.
  for (int i = 0; i < 124; ++i) engine.Frame();
  std::shared_ptr<Texture2D> shot = renderer->RenderAndCapture();
  ASSERT_TRUE(shot);
  if (const char* out = std::getenv("FLOPPET_SHOT")) {
    auto png = shot->EncodeToPNG();
    std::ofstream(out, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }

  Camera* cam = engine.FindObjectOfType<Camera>();
  ASSERT_NE(cam, nullptr);
  ExpectColour(shot->GetPixel(shot->Width() / 2, shot->Height() - 5), {0.45f, 0.62f, 0.85f}, "sky");
  ExpectColour(PixelAt(*shot, *cam, {-2, 0.5f, 1}), {0.85f, 0.51f, 0.17f}, "orange crate");
  ExpectColour(PixelAt(*shot, *cam, {0, 0.5f, 2}), {0.24f, 0.55f, 0.85f}, "blue crate");
  ExpectColour(PixelAt(*shot, *cam, {2, 0.5f, 1}), {0.85f, 0.24f, 0.37f}, "red ball");
  ExpectColour(PixelAt(*shot, *cam, {0, 0, -3}), {0.55f, 0.6f, 0.5f}, "ground");
  engine.RemoveSystem(renderer.get());
  LeakCheckPause pause;  // closing the display connection goes through the driver too
  renderer.reset();
}
