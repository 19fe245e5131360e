// Frame cost of the game loop as apps/floppet runs it, measured in one run against two
// references, one line per case ("name ratio N.NN"):
//   playground_headless_vs_simulated  wall time of 1000 headless Playground frames (one physics
//                                     step each, as scripted runs do) over the 20 s they
//                                     simulate; goal <= 0.025
//   empty_headless_vs_windowed        a headless Empty frame over a windowed Empty frame (vsync
//                                     off) under the same display; goal <= 0.1, "skipped" when
//                                     there is no display
// Each figure is the median of several timed runs; the times per frame go to stderr. Options:
// --runs N (default 5). Ratios are printed to four places: the goals are far below 0.01.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "apps/floppet/GameTypes.h"
#include "apps/floppet/ServicePump.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneFile.h"
#include "tests/support/LeakCheckPause.h"

namespace {

using Clock = std::chrono::steady_clock;

/// The engine systems of the game executable, headless or windowed.
struct Game {
  engine::Engine engine;
  ServicePump servicePump;
  std::unique_ptr<engine::RenderSystem> renderer;
  std::unique_ptr<engine::AudioSystem> audio;
  std::unique_ptr<engine::Input> input;
  std::unique_ptr<engine::InputSystem> inputSystem;

  explicit Game(std::unique_ptr<engine::RenderSystem> r) : renderer(std::move(r)) {
    engine.AddSystem(&servicePump);
    engine.AddSystem(renderer.get());
    engine::AudioEngineOptions audioOptions;
    audioOptions.driver = "dummy";  // the same mixer work in both, and no sound device needed
    audio = std::make_unique<engine::AudioSystem>(audioOptions, &engine);
    audio->Audio().Mixer().BuildDefaultLayout();
    input = std::make_unique<engine::Input>(!renderer->IsHeadless());
    inputSystem = std::make_unique<engine::InputSystem>(engine, *input);
    renderer->SdlEvents().Subscribe([this](const void* e) { input->ProcessEvent(e); });
  }
  ~Game() {
    engine.Quit();
    inputSystem.reset();
    input.reset();
    audio.reset();
    renderer.reset();
  }

  /// Seconds of wall time for `frames` frames of `scene`, loaded afresh, after a few untimed ones.
  double Time(const char* scene, int frames) {
    if (!engine::SceneFile::LoadScene(scene)) {
      std::fprintf(stderr, "bench_game: scene %s does not load\n", scene);
      std::exit(1);
    }
    for (int i = 0; i < 10; ++i) engine.Frame(engine.fixedDeltaTime);
    auto start = Clock::now();
    for (int i = 0; i < frames; ++i) engine.Frame(engine.fixedDeltaTime);
    return std::chrono::duration<double>(Clock::now() - start).count();
  }
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 5;
  for (int i = 1; i < argc; ++i)
    if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
  engine::Log::SetEcho(false);
  RegisterGameTypes();

  constexpr int kFrames = 1000;
  std::vector<double> playground, playgroundFrame, headlessEmpty, windowedEmpty;
  {
    Game game(engine::RenderSystem::CreateHeadless());
    for (int r = 0; r < runs; ++r) {
      double t = game.Time("Playground", kFrames);
      playground.push_back(t / (kFrames * game.engine.fixedDeltaTime));
      playgroundFrame.push_back(t / kFrames);
      headlessEmpty.push_back(game.Time(engine::SceneFile::kEmptyScene, kFrames) / kFrames);
    }
  }
  std::printf("playground_headless_vs_simulated ratio %.4f\n", Median(playground));

  std::unique_ptr<engine::RenderSystem> window;
  try {
    LeakCheckPause pause;  // the GL driver keeps what it allocates when first loaded
    window = engine::RenderSystem::CreateWindowed({.title = "bench_game", .vsync = false});
  } catch (const std::exception& e) {
    std::printf("empty_headless_vs_windowed skipped (%s)\n", e.what());
    return 0;
  }
  {
    auto game = std::make_unique<Game>(std::move(window));
    for (int r = 0; r < runs; ++r) windowedEmpty.push_back(game->Time(engine::SceneFile::kEmptyScene, kFrames) / kFrames);
    LeakCheckPause pause;  // closing the display connection goes through the libraries too
    game.reset();
  }
  std::printf("empty_headless_vs_windowed ratio %.4f\n", Median(headlessEmpty) / Median(windowedEmpty));
  std::fprintf(stderr, "per frame: headless Empty %.4f ms, windowed Empty %.4f ms, headless Playground %.4f ms\n",
               Median(headlessEmpty) * 1e3, Median(windowedEmpty) * 1e3, Median(playgroundFrame) * 1e3);
  return 0;
}
