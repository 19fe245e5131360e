// Frame cost of the game loop as apps/floppet runs it, measured in one run against two
// references, one line per case ("name ratio N.NN"):
//   first_level_headless_vs_simulated wall time of 1000 headless frames of the campaign's first
//                                     level, played alone under the game root as the menu
//                                     starts it (App, Game, NetGame, the menus; one physics step
//                                     a frame, as scripted runs do) over the 20 s they simulate;
//                                     goal <= 0.025. Printed only when the level was playing
//                                     throughout and every frame took its step.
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
#include <thread>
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
#include "game/App.h"
#include "game/Game.h"
#include "tests/support/LeakCheckPause.h"

namespace {

using Clock = std::chrono::steady_clock;

/// The engine systems of the game executable, headless or windowed.
struct GameLoop {
  engine::Engine engine;
  ServicePump servicePump;
  std::unique_ptr<engine::RenderSystem> renderer;
  std::unique_ptr<engine::AudioSystem> audio;
  std::unique_ptr<engine::Input> input;
  std::unique_ptr<engine::InputSystem> inputSystem;

  explicit GameLoop(std::unique_ptr<engine::RenderSystem> r) : renderer(std::move(r)) {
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
  ~GameLoop() {
    engine.Quit();
    inputSystem.reset();
    input.reset();
    audio.reset();
    renderer.reset();
  }

  /// Makes the game root as the title controller does and starts the campaign's first level from
  /// the menu, as a player does; false (and why in `why`) when it never gets to play.
  bool PlayFirstLevel(std::string& why) {
    engine::Object* root = engine::SceneFile::Instantiate("GameRoot");
    why = "templates/GameRoot.json does not load";
    if (!root) return false;
    engine.DontDestroyOnLoad(*root);
    App* app = root->GetComponent<App>();
    Game* game = root->GetComponent<Game>();
    why = "the game root has no App, Game or levels";
    if (!app || !game || game->levels.empty()) return false;
    why = "the first level never played (state " + std::to_string(static_cast<int>(App::State())) + ")";
    app->Initialize();
    App::SetState(AppSate::Menu);
    app->LaunchSinglePlayer(0, 0);
    // The level loads in the background: frames until it plays.
    for (int i = 0; i < 5000 && App::State() != AppSate::PlayLevel; ++i) {
      engine.Frame(engine.fixedDeltaTime);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (App::State() != AppSate::PlayLevel) {
      why = "the first level never played (state " + std::to_string(static_cast<int>(App::State())) + ")";
      return false;
    }
    return true;
  }

  /// Seconds of wall time for `frames` frames of what is loaded now, after a few untimed ones;
  /// false in `same` when a frame did not take exactly one step or the level stopped playing.
  double TimeLevel(int frames, bool& same) {
    for (int i = 0; i < 10; ++i) engine.Frame(engine.fixedDeltaTime);
    const long long steps = engine.StepCount();
    auto start = Clock::now();
    for (int i = 0; i < frames; ++i) engine.Frame(engine.fixedDeltaTime);
    double t = std::chrono::duration<double>(Clock::now() - start).count();
    same = same && engine.StepCount() - steps == frames && App::State() == AppSate::PlayLevel;
    return t;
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
  engine::Log::SetEcho(std::getenv("FLOPPET_ECHO") != nullptr);
  RegisterGameTypes();

  constexpr int kFrames = 1000;
  std::vector<double> level, levelFrame, headlessEmpty, windowedEmpty;
  // The empty scenes first: the level's game root leaves its singletons behind with its engine.
  {
    GameLoop game(engine::RenderSystem::CreateHeadless());
    for (int r = 0; r < runs; ++r) headlessEmpty.push_back(game.Time(engine::SceneFile::kEmptyScene, kFrames) / kFrames);
  }
  std::string windowed;
  try {
    std::unique_ptr<engine::RenderSystem> window;
    {
      LeakCheckPause pause;  // the GL driver keeps what it allocates when first loaded
      window = engine::RenderSystem::CreateWindowed({.title = "bench_game", .vsync = false});
    }
    auto game = std::make_unique<GameLoop>(std::move(window));
    for (int r = 0; r < runs; ++r) windowedEmpty.push_back(game->Time(engine::SceneFile::kEmptyScene, kFrames) / kFrames);
    LeakCheckPause pause;  // closing the display connection goes through the libraries too
    game.reset();
  } catch (const std::exception& e) {
    windowed = e.what();
  }
  {
    GameLoop game(engine::RenderSystem::CreateHeadless());
    std::string why;
    bool playing = game.PlayFirstLevel(why);
    bool same = playing;
    for (int r = 0; r < runs && playing; ++r) {
      double t = game.TimeLevel(kFrames, same);
      level.push_back(t / (kFrames * game.engine.fixedDeltaTime));
      levelFrame.push_back(t / kFrames);
    }
    if (!same)
      std::printf("first_level_headless_vs_simulated differs (%s)\n",
                  playing ? "a frame did not take one step, or the level stopped" : why.c_str());
    else
      std::printf("first_level_headless_vs_simulated ratio %.4f\n", Median(level));
  }
  if (windowedEmpty.empty())
    std::printf("empty_headless_vs_windowed skipped (%s)\n", windowed.c_str());
  else
    std::printf("empty_headless_vs_windowed ratio %.4f\n", Median(headlessEmpty) / Median(windowedEmpty));
  std::fprintf(stderr, "per frame: headless Empty %.4f ms, windowed Empty %.4f ms, headless first level %.4f ms\n",
               Median(headlessEmpty) * 1e3, windowedEmpty.empty() ? 0.0 : Median(windowedEmpty) * 1e3,
               levelFrame.empty() ? 0.0 : Median(levelFrame) * 1e3);
  return 0;
}
