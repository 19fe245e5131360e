#pragma once
// The on-screen test fixture: a 320 x 240 window with the GL renderer (the test is skipped
// without a display), a camera at z = -10 looking along +z, and colour checks with a tolerance.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"
#include "tests/engine/render/SampleScene.h"
#include "tests/support/LeakCheckPause.h"

namespace gltest {

using namespace engine;

constexpr int kW = 320, kH = 240;
const Color kSky{0.1f, 0.2f, 0.3f, 1.0f};  // as the sample scene sets it

class GlScene : public testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    try {
      // The GL driver and loader keep what they allocate when they are first loaded (libraries
      // opened for the life of the process); the leak checker is told to look away meanwhile.
      LeakCheckPause pause;
      renderer = RenderSystem::CreateWindowed({.title = "test", .width = kW, .height = kH, .resizable = false, .vsync = false});
      WarmUpDriver();
    } catch (const std::exception& e) {
      GTEST_SKIP() << "no display: " << e.what();
    }
    engine.AddSystem(renderer.get());
    renderer->Settings().skyColor = kSky;
    renderer->Settings().ambientLight = Color(0.2f, 0.2f, 0.2f);
    Object& co = engine.CreateObject("Main Camera");
    co.GetTransform().SetPosition({0, 0, -10});
    camera = &co.AddComponent<Camera>();
    camera->SetFieldOfView(60);
  }
  void TearDown() override {
    LeakCheckPause pause;  // closing the display connection also goes through the libraries
    renderer.reset();
  }

  Object& Box(const char* name, Vector3 pos, const char* shader, Color c, float size = 2.0f) {
    return sample::AddBox(engine, name, pos, shader, c, size);
  }

  /// One frame of every kind of draw, so the driver has compiled and loaded what it needs.
  void WarmUpDriver() {
    Object& c = engine.CreateObject("Warm");
    c.AddComponent<Camera>().Effects().fade = 0.5f;
    Object& b = sample::AddBox(engine, "B", {0, 0, 5}, "Standard", Color::white());
    renderer->RenderAndCapture();
    engine.DestroyImmediate(c);
    engine.DestroyImmediate(b);
  }

  /// Colour on screen where a world point projects.
  Color At(const Texture2D& shot, Vector3 world) {
    Vector3 s = camera->WorldToScreenPoint(world);
    return shot.GetPixel(static_cast<int>(s.x), static_cast<int>(s.y));
  }

  Engine engine;
  std::unique_ptr<RenderSystem> renderer;
  Camera* camera = nullptr;
};

inline void ExpectColor(const Color& got, const Color& want, float tol = 0.04f) {
  EXPECT_NEAR(got.r, want.r, tol) << "r";
  EXPECT_NEAR(got.g, want.g, tol) << "g";
  EXPECT_NEAR(got.b, want.b, tol) << "b";
}

}  // namespace gltest
