// render-demo: opens a window and shows the showcase scene until the window is closed.
//   render-demo [--headless] [--frames N] [--fullscreen] [--screenshot FILE.png]
// Without a display it says so and runs headless.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "apps/render-demo/ShowcaseScene.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
  bool headless = false, fullscreen = false;
  // A negative count means no limit: the loop then runs until the engine is asked to quit.
  long long frames = -1;
  std::string shot;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--headless")) headless = true;
    else if (!std::strcmp(argv[i], "--fullscreen")) fullscreen = true;
    else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::atoll(argv[++i]);
    else if (!std::strcmp(argv[i], "--screenshot") && i + 1 < argc) shot = argv[++i];
    else {
      // Also reached when --frames or --screenshot is the last argument, since both need a value
      // after them.
      std::fprintf(stderr, "usage: render-demo [--headless] [--frames N] [--fullscreen] [--screenshot FILE.png]\n");
      return 2;
    }
  }
  engine::Engine engine;
  std::unique_ptr<engine::RenderSystem> renderer;
  if (!headless) {
    try {
      renderer = engine::RenderSystem::CreateWindowed({.title = "Floppet render demo", .fullscreen = fullscreen});
    } catch (const std::exception& e) {
      std::fprintf(stderr, "render-demo: %s; running headless\n", e.what());
    }
  }
  // Covers both the --headless switch and a window that could not be created.
  if (!renderer) renderer = engine::RenderSystem::CreateHeadless();
  // The engine is handed a plain pointer while this function keeps the ownership, so the renderer
  // has to stay alive for as long as frames run.
  engine.AddSystem(renderer.get());
  demo::BuildShowcaseScene(engine, renderer->Settings());

  auto last = std::chrono::steady_clock::now();
  for (long long n = 0; (frames < 0 || n < frames) && !engine.QuitRequested(); ++n) {
    // Requested before the last frame is run: with --frames 10 that is at n = 9. Without --frames
    // the count stays -1 and this never matches.
    if (!shot.empty() && n + 1 == frames) renderer->CaptureScreenshot(shot);
    auto now = std::chrono::steady_clock::now();
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    // Headless frames advance by the fixed step, whatever the machine's speed. In a window the cap
    // keeps a stall from becoming one huge step: after a 2 s pause the scene moves on by 0.1 s.
    engine.Frame(renderer->IsHeadless() ? engine.fixedDeltaTime : std::min(dt, 0.1f));
  }
  engine.Quit();
  const auto& rec = renderer->LastFrame();
  engine::Log::Info("render-demo: " + std::to_string(renderer->LastFrame().frame) + " frames, last one drew " +
                    std::to_string(rec.draws.size()) + " objects");
  return 0;
}
