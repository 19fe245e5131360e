#pragma once
// The on-screen test fixtures (the test is skipped without a display):
// - GlWindow: a window with the GL renderer on a test's engine, the driver warmed up, a
//   "Main Camera" at z = -10 looking along +z, and shots of it saved as PNG files;
// - GlScene: a 320 x 240 GlWindow over the sample scene's sky, with colour checks.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"
#include "tests/engine/render/SampleScene.h"
#include "tests/support/LeakCheckPause.h"

namespace gltest {

using namespace engine;

/// The window a test draws in.
struct WindowSetup {
  const char* title = "test";
  int width = 320, height = 240;
  /// The camera clears to this colour; without one it shows the renderer's sky.
  std::optional<Color> background = std::nullopt;
};

/// A window with the GL renderer, added to an engine as its render system. Declare it after the
/// engine, so it closes first.
class GlWindow {
 public:
  GlWindow() = default;
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;
  ~GlWindow() { Close(); }

  /// Opens the window, warms up the driver and adds the main camera. Without a display the
  /// running test is skipped (testing::Test::IsSkipped) and nothing is opened.
  void Open(Engine& engine, const WindowSetup& setup) {
    engine_ = &engine;
    try {
      // The GL driver and loader keep what they allocate when they are first loaded (libraries
      // opened for the life of the process); the leak checker is told to look away meanwhile.
      LeakCheckPause pause;
      renderer = RenderSystem::CreateWindowed(
          {.title = setup.title, .width = setup.width, .height = setup.height, .resizable = false, .vsync = false});
      engine.AddSystem(renderer.get());
      WarmUpDriver();
    } catch (const std::exception& e) {
      renderer.reset();
      GTEST_SKIP() << "no display: " << e.what();
    }
    Object& co = engine.CreateObject("Main Camera");
    co.GetTransform().SetPosition({0, 0, -10});
    camera = &co.AddComponent<Camera>();
    if (setup.background) {
      camera->SetClearFlags(CameraClearFlags::SolidColor);
      camera->SetBackgroundColor(*setup.background);
    }
  }

  /// Closes the window (also when the fixture ends).
  void Close() {
    if (!renderer) return;
    LeakCheckPause pause;  // closing the display connection also goes through the libraries
    engine_->RemoveSystem(renderer.get());
    renderer.reset();
    camera = nullptr;
  }

  /// Runs a frame without advancing time (so layouts settle), draws and reads back the screen
  /// and writes it to `file` (in the test's working folder) for a person to look at.
  std::shared_ptr<Texture2D> Shot(const char* file) {
    engine_->Frame(0);
    std::shared_ptr<Texture2D> shot = renderer->RenderAndCapture();
    if (!shot) return shot;
    std::vector<uint8_t> png = shot->EncodeToPNG();
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return shot;
  }

  std::unique_ptr<RenderSystem> renderer;
  Camera* camera = nullptr;

 private:
  /// One frame of a lit box under a screen effect, read back. The software driver keeps two
  /// blocks it allocates at the first draw after its context is made until the process ends, so
  /// that first draw is made here, with the leak checker looking away; every later draw (the
  /// test's own) is checked.
  void WarmUpDriver() {
    Object& c = engine_->CreateObject("Warm");
    c.AddComponent<Camera>().Effects().fade = 0.5f;
    Object& b = sample::AddBox(*engine_, "B", {0, 0, 5}, "Standard", Color::white());
    renderer->RenderAndCapture();
    engine_->DestroyImmediate(c);
    engine_->DestroyImmediate(b);
  }

  Engine* engine_ = nullptr;
};

constexpr int kW = 320, kH = 240;
const Color kSky{0.1f, 0.2f, 0.3f, 1.0f};  // as the sample scene sets it

class GlScene : public testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    window.Open(engine, {.width = kW, .height = kH});
    if (IsSkipped()) return;
    renderer = window.renderer.get();
    camera = window.camera;
    renderer->Settings().skyColor = kSky;
    renderer->Settings().ambientLight = Color(0.2f, 0.2f, 0.2f);
    camera->SetFieldOfView(60);
  }

  Object& Box(const char* name, Vector3 pos, const char* shader, Color c, float size = 2.0f) {
    return sample::AddBox(engine, name, pos, shader, c, size);
  }

  /// Colour on screen where a world point projects.
  Color At(const Texture2D& shot, Vector3 world) {
    Vector3 s = camera->WorldToScreenPoint(world);
    return shot.GetPixel(static_cast<int>(s.x), static_cast<int>(s.y));
  }

  Engine engine;
  GlWindow window;
  RenderSystem* renderer = nullptr;
  Camera* camera = nullptr;
};

inline void ExpectColor(const Color& got, const Color& want, float tol = 0.04f) {
  EXPECT_NEAR(got.r, want.r, tol) << "r";
  EXPECT_NEAR(got.g, want.g, tol) << "g";
  EXPECT_NEAR(got.b, want.b, tol) << "b";
}

}  // namespace gltest
