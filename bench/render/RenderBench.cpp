// What the screen effects cost in the first level, drawn in a window by the GL renderer at
// 1280 x 720, one line:
//   effects  frame time of the first level with the stored default video settings over the same
//            frames with every screen effect off (depth of field, bloom, chromatic aberration,
//            exposure, HDR, anti-aliasing); goal <= 1.3
// Each setting is timed in alternating runs (the level loaded afresh each time, so both draw
// the same frames); the figure is the median of the runs. Before printing, the program checks
// that both settings loaded the same level, ran the same number of frames and drew the same
// number of objects, and that only the default runs drew an effects pass. Options: --runs N
// (default 5), --frames N (default 120). Run it under a virtual display:
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench/render/bench_render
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
#include "apps/floppet/SettingsHooks.h"
#include "core/save/Options.h"
#include "core/save/SaveSystem.h"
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
constexpr const char* kLevel = "Intro";

/// What one timed run did, to check that both settings drew the same thing.
struct Run {
  double seconds = 0;
  int frames = 0;
  long long draws = 0;          // objects drawn over the timed frames
  long long effectsPasses = 0;  // effects passes the device drew over them
  std::string level;
};

/// The engine systems of the game executable in a window, with its video settings.
struct Game {
  engine::Engine engine;
  ServicePump servicePump;
  VideoSettingsSystem video;
  std::unique_ptr<engine::RenderSystem> renderer;
  std::unique_ptr<engine::AudioSystem> audio;
  std::unique_ptr<engine::Input> input;
  std::unique_ptr<engine::InputSystem> inputSystem;

  explicit Game(std::unique_ptr<engine::RenderSystem> r) : renderer(std::move(r)) {
    engine.AddSystem(&servicePump);
    engine.AddSystem(&video);
    engine.AddSystem(renderer.get());
    engine::AudioEngineOptions audioOptions;
    audioOptions.driver = "dummy";
    audio = std::make_unique<engine::AudioSystem>(audioOptions, &engine);
    audio->Audio().Mixer().BuildDefaultLayout();
    input = std::make_unique<engine::Input>(true);
    inputSystem = std::make_unique<engine::InputSystem>(engine, *input);
    renderer->SdlEvents().Subscribe([this](const void* e) { input->ProcessEvent(e); });
    HookSettings(audio->Audio().Mixer(), video);
  }
  ~Game() {
    UnhookSettings();
    engine.Quit();
    inputSystem.reset();
    input.reset();
    audio.reset();
    renderer.reset();
  }

  Run Time(int frames) {
    if (!engine::SceneFile::LoadScene(kLevel)) {
      std::fprintf(stderr, "bench_render: scene %s does not load\n", kLevel);
      std::exit(1);
    }
    // The level's own start (spawn, fade in) before timing.
    for (int i = 0; i < 30; ++i) engine.Frame(engine.fixedDeltaTime);
    Run run;
    run.level = engine.ActiveScene().Name();
    const long long passes = renderer->Device().EffectsPassCount();
    const auto start = Clock::now();
    for (int i = 0; i < frames; ++i) {
      engine.Frame(engine.fixedDeltaTime);
      run.draws += static_cast<long long>(renderer->LastFrame().draws.size());
      ++run.frames;
    }
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.effectsPasses = renderer->Device().EffectsPassCount() - passes;
    return run;
  }
};

void DefaultVideo() {
  SaveSystem::ResetManager();
  Options::Load();
}

void EveryEffectOff() {
  Options::SetAdvancedVideoAA(0);
  Options::SetAdvancedVideoHDR(0);
  Options::SetAdvancedVideoExposure(0);
  Options::SetAdvancedVideoBloom(0);
  Options::SetAdvancedVideoDOF(0);
  Options::SetAdvancedVideoChromatic(0);
  Options::ApplyAdvancedVideo();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 5, frames = 120;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
    else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::max(1, std::atoi(argv[++i]));
  }
  engine::Log::SetEcho(false);
  RegisterGameTypes();
  std::unique_ptr<engine::RenderSystem> window;
  try {
    LeakCheckPause pause;  // the GL driver keeps what it allocates when first loaded
    window = engine::RenderSystem::CreateWindowed({.title = "bench_render", .vsync = false});
  } catch (const std::exception& e) {
    std::printf("effects skipped (%s)\n", e.what());
    return 0;
  }
  std::vector<double> on, off;
  std::vector<Run> onRuns, offRuns;
  {
    auto game = std::make_unique<Game>(std::move(window));
    for (int r = 0; r < runs; ++r) {
      DefaultVideo();
      onRuns.push_back(game->Time(frames));
      EveryEffectOff();
      offRuns.push_back(game->Time(frames));
      on.push_back(onRuns.back().seconds / frames);
      off.push_back(offRuns.back().seconds / frames);
      std::fprintf(stderr, "run %d: default %.2f ms (%lld passes), off %.2f ms (%lld passes)\n", r, on.back() * 1e3,
                   onRuns.back().effectsPasses, off.back() * 1e3, offRuns.back().effectsPasses);
    }
    LeakCheckPause pause;
    game.reset();
  }
  for (size_t i = 0; i < onRuns.size(); ++i) {
    const Run& a = onRuns[i];
    const Run& b = offRuns[i];
    if (a.level != kLevel || b.level != kLevel || a.frames != b.frames || a.draws != b.draws) {
      std::fprintf(stderr, "bench_render: run %zu drew different scenes (%s %d frames %lld draws, %s %d frames %lld draws)\n",
                   i, a.level.c_str(), a.frames, a.draws, b.level.c_str(), b.frames, b.draws);
      return 1;
    }
    if (a.effectsPasses == 0 || b.effectsPasses != 0) {
      std::fprintf(stderr, "bench_render: run %zu: %lld effects passes with the defaults, %lld with every effect off\n", i,
                   a.effectsPasses, b.effectsPasses);
      return 1;
    }
  }
  std::printf("effects ratio %.2f\n", Median(on) / Median(off));
  std::fprintf(stderr, "per frame: default %.2f ms (%.1f frames/s), every effect off %.2f ms (%.1f frames/s)\n",
               Median(on) * 1e3, 1.0 / Median(on), Median(off) * 1e3, 1.0 / Median(off));
  return 0;
}
