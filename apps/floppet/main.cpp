// The game executable: sets up the engine and runs the frame loop, in a window or headless.
#include <cxxabi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "ConsoleInput.h"
#include "DeepLinkStartup.h"
#include "EffectsQualityWatch.h"
#include "GameOptions.h"
#include "GameTypes.h"
#include "ScriptedRun.h"
#include "ServicePump.h"
#include "SessionStart.h"
#include "SettingsHooks.h"
#include "core/QovResources.h"
#include "core/save/Options.h"
#include "core/save/SavePrefs.h"
#include "core/save/SaveSystem.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/StackTrace.h"
#include "engine/core/FrameLockstep.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/GameServices.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/QuitSignals.h"
#include "engine/platform/ShareSheet.h"
#include "engine/platform/StorageFolders.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneFile.h"
#include "game/IntroDrones.h"
#include "game/StatsAndAchievements.h"
#include "menus/ScreenServices.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetTransport.h"

namespace {

// The saved game: the save system, and the statistics service, whose activation reads the
// stored statistics back and starts the sign-in to the game services, after which the cloud saved
// game is loaded.
void StartSaves(engine::Engine& engine, std::vector<std::pair<std::string, std::string>> settings) {
  if (!engine.FindObjectOfType<SaveSystem>()) engine.CreateObject("SaveSystem").AddComponent<SaveSystem>();
  SaveSystem::Manager().SetLoadFinishedListener([settings = std::move(settings)](bool) mutable {
    for (const auto& [key, value] : settings) SavePrefs::SetString(key, value);
    if (!settings.empty()) Options::Load();
    settings.clear();
  });
  if (!engine.FindObjectOfType<StatsAndAchievements>()) {
    engine::Object& stats = engine.CreateObject("StatsAndAchievements");
    engine.DontDestroyOnLoad(stats);
    stats.AddComponent<StatsAndAchievements>();
  }
}

// On quit: let a running sign-in, load or save end, store what changed, and wait for it.
void FlushSaves() {
  auto& services = engine::GameServices::Instance();
  auto& manager = SaveSystem::Manager();
  auto settled = [&] {
    manager.Update(0.0);
    return !services.IsAuthenticating() && manager.IsIdle();
  };
  engine::MainThreadQueue::Instance().PollUntil(settled, 10.0);
  manager.Save();
  if (!engine::MainThreadQueue::Instance().PollUntil(settled, 10.0))
    engine::Log::Warning("the saved game was still being written at quit");
}

// On quit, once the session was left or stopped (OnAppQuit): the transport is pumped until it
// has stopped, so the goodbye reaches the other peers (a client's seat is free at once, the
// clients see their host go) instead of their timing this peer out seconds later. A second at
// most: a peer that does not answer is not waited for.
void SayGoodbye() {
  Multiplayer::NetTransport* transport = Multiplayer::NetGame::instance ? Multiplayer::NetGame::instance->transport : nullptr;
  if (!transport) return;
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::seconds(1);
  while (!transport->IsStopped() && Clock::now() < deadline) {
    transport->OnUpdate();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (!transport->IsStopped()) engine::Log::Warning("the session had not stopped a second after the quit");
}

// Something a frame or a scene load threw that nothing below caught: said with its type, message
// and the stack where it was caught, and the run ends with status 4 instead of a terminate. The
// settings are still written; the saved game is left as the last save made it.
int UncaughtExit(const char* type, const char* what) {
  engine::Log::Error(std::string("floppet: uncaught ") + type + ": " + what + "\n" + engine::StackTrace::Current(1));
  engine::PreferenceStore::CloseInstance();
  std::fprintf(stderr, "floppet: the run ended on an uncaught %s: %s\n", type, what);
  return 4;
}

int UncaughtExit(const std::exception& e) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status), std::free);
  return UncaughtExit(status == 0 && name ? name.get() : typeid(e).name(), e.what());
}

// The touch HUD for the whole run: the screen service and the on-screen controls, which show
// themselves whenever a level or a lobby is played with no menu open.
void StartTouchHud(engine::Engine& engine) {
  engine::Object* hud = engine::SceneFile::Instantiate("TouchHUD");
  if (!hud) {
    engine::Log::Error("the touch HUD template is missing");
    return;
  }
  engine.DontDestroyOnLoad(*hud);
}

}  // namespace

int main(int argc, char** argv) {
  GameOptions options = ParseGameOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (options.help) {
    std::fputs(GameUsage(), stdout);
    return 0;
  }
  if (!options.error.empty()) {
    std::fprintf(stderr, "floppet: %s\n%s", options.error.c_str(), GameUsage());
    return 2;
  }
  // A run of a fixed number of frames goes as fast as the machine does: its background loads
  // are waited for, so the same script lands on the same frames however busy the machine is.
  engine::FrameLockstep::Set(options.frames.has_value());
  std::optional<std::vector<KeyScriptEvent>> keyEvents;
  if (!options.keyScript.empty()) {
    std::ifstream file(options.keyScript);
    std::stringstream text;
    text << file.rdbuf();
    std::string error = file ? "" : "cannot read " + options.keyScript;
    auto events = error.empty() ? ParseKeyScript(text.str(), error) : std::nullopt;
    if (!events) {
      std::fprintf(stderr, "floppet: %s\n", error.c_str());
      return 2;
    }
    keyEvents = std::move(events);
  }
  if (!StartDeepLinks(options)) return 0;
  engine::FileStorage::RemoveStaleTempFiles(engine::StorageFolders::DataRoot());
  RegisterGameTypes();
  InstallTransport(options);
  if (!options.shareFile.empty()) engine::ShareSheet::Instance().SetShareFile(options.shareFile);
  engine::Engine engine;
  // Made before the first scene loads: a script's "level" lines count from a scene's load.
  std::optional<KeyScriptPlayer> keys;
  if (keyEvents) keys.emplace(std::move(*keyEvents), engine);
  ServicePump servicePump;
  engine.AddSystem(&servicePump);
  CommandLineSession commandLineSession(options);
  engine.AddSystem(&commandLineSession);
  InvitationJoin invitationJoin;
  engine.AddSystem(&invitationJoin);

  // The window when there is a display; otherwise the null renderer runs the same game.
  std::unique_ptr<engine::RenderSystem> renderer;
  if (!options.headless) {
    try {
      renderer = engine::RenderSystem::CreateWindowed({.title = "Floppet"});
    } catch (const std::exception& e) {
      engine::Log::Warning(std::string(e.what()) + ": running headless");
    }
  }
  if (!renderer) renderer = engine::RenderSystem::CreateHeadless();
  // Without a window the console is typed on standard input.
  ConsoleInput consoleInput;
  if (renderer->IsHeadless()) engine.AddSystem(&consoleInput);
  VideoSettingsSystem videoSettings;  // before the renderer: the cameras get the settings first
  engine.AddSystem(&videoSettings);
  // Headless nothing draws the effects; a forced frame clock plays a slow machine on purpose, and
  // a scripted run must draw the same whatever the machine's speed.
  EffectsQualityWatch effectsWatch;
  if (!renderer->IsHeadless() && !options.frameTime && !options.frames) engine.AddSystem(&effectsWatch);
  engine.AddSystem(renderer.get());
  // Sound on the device in the window build; the headless game mixes into SDL's dummy driver.
  engine::AudioEngineOptions audioOptions;
  if (renderer->IsHeadless()) {
    audioOptions.driver = "dummy";
    audioOptions.reverb = false;  // nobody hears it; the reverb was the mixing thread's largest cost
  }
  engine::AudioSystem audio(audioOptions, &engine);
  audio.Audio().Mixer().BuildDefaultLayout();
  engine::Input input(!renderer->IsHeadless());
  if (keys) keys->Start(input);
  engine::InputSystem inputSystem(engine, input);
  if (options.touch) {
    // The mouse is a pointer, never the keyboard-and-mouse controller, so its button is a finger.
    // A finger has no look axes: the pointer's motion does not turn the camera.
    input.keyboardMouseFeed.enabled = false;
    input.SetMouseAxisScale(0.0f);
    input.SetMouseAsTouch(true);
  }
  renderer->SdlEvents().Subscribe([&input](const void* e) { input.ProcessEvent(e); });
  input.onFocusChanged.Subscribe([&engine](bool focused) { engine.SendAppFocus(focused); });
  // After the window, the sound and the input layer: SDL's start-up sets signal handlers of its own.
  engine::QuitSignals::Install();
  // A signal also stops a long load and a frame's remaining physics steps.
  engine.quitSignal = [] { return engine::QuitSignals::Received(); };
  // A run that writes a dump also records the level's mechanisms step by step for it, unless it
  // asked for the poses only.
  engine::Ref<MechanismTrace> trace;
  if (!options.dumpFile.empty() && options.traceMechanisms) {
    engine.SetExecutionOrder<MechanismTrace>(MechanismTrace::kExecutionOrder);
    engine::Object& o = engine.CreateObject("MechanismTrace");
    engine.DontDestroyOnLoad(o);
    trace = &o.AddComponent<MechanismTrace>();
  }
  try {
    if (!engine::SceneFile::LoadScene(options.scene)) return 1;
  } catch (const std::exception& e) {
    return UncaughtExit(e);
  }
  engine::Log::Info("scene " + options.scene + " loaded");
  if (options.screenDpi) engine::Screen::SetReportedDpi(static_cast<float>(*options.screenDpi));
  if (options.touch) StartTouchHud(engine);
  // The resource catalogue lasts the run (unless the scene brought one); the translations start
  // from its master table until the level runner does that itself.
  StartLanguage(QovResources::EnsureInstance());
  HookSettings(audio.Audio().Mixer(), videoSettings);
  Options::Load();
  StartSaves(engine, options.settings);

  // Scripted runs step one physics step per frame, far faster than the sound plays: the title
  // keeps to their frames instead of the drones' sample.
  IntroDrones::followFrameClock = options.frames.has_value();
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  try {
    for (long long frame = 0; !options.frames || frame < *options.frames; ++frame) {
      if (engine.QuitRequested()) break;
      if (engine::QuitSignals::Received()) {
        engine::Log::Info("quit on signal " + std::to_string(engine::QuitSignals::LastSignal()));
        break;
      }
      if (options.frameTime) {
        // A forced frame clock: the frame loop owes the steps of that much time, and the step cap
        // applies as on a machine that slow. A scripted run goes as fast as it can; a played one
        // shows each frame for that long.
        const auto start = Clock::now();
        engine.Frame(static_cast<float>(*options.frameTime));
        if (!options.frames) std::this_thread::sleep_until(start + std::chrono::duration<double>(*options.frameTime));
        continue;
      }
      if (options.frames) {
        // Scripted runs (tests) advance by exactly one physics step per frame.
        engine.Frame(engine.fixedDeltaTime);
        continue;
      }
      auto now = Clock::now();
      float dt = std::chrono::duration<float>(now - last).count();
      last = now;
      engine.Frame(dt);
      std::this_thread::sleep_until(now + std::chrono::milliseconds(16));
    }
  } catch (const std::exception& e) {
    return UncaughtExit(e);
  } catch (...) {
    return UncaughtExit("exception of an unknown type", "(no message)");
  }
  if (!options.screenshot.empty()) SaveScreenshot(*renderer, options.screenshot);
  if (!options.dumpFile.empty())
    std::ofstream(options.dumpFile) << DumpPoses(engine) << DumpSession() << (trace ? trace->Text() : std::string{});
  // The quit path runs whole: its own loads and steps are not cut short by the signal.
  engine.quitSignal = nullptr;
  engine.Quit();
  SayGoodbye();
  FlushSaves();
  UnhookSettings();
  // The settings are written now, while the log can still tell of a failure, and not by the
  // store's teardown after main.
  const bool settingsSaved = engine::PreferenceStore::CloseInstance();
  engine::Log::Info("ran " + std::to_string(engine.FrameCount()) + " frames");
  int status = 0;
  if (!settingsSaved) {
    std::fprintf(stderr, "floppet: the settings were not saved to %s\n",
                 (engine::StorageFolders::PersistentDataPath() / engine::PreferenceStore::kFileName).string().c_str());
    status = 3;
  }
  // A headless run (the dedicated host, scripted runs) has nobody to show a failed save to: its
  // exit says so instead.
  if (renderer->IsHeadless()) {
    auto& saves = SaveSystem::Manager();
    if (saves.LastSaveFailed() || saves.HasDataChangedSinceLastSave()) {
      std::string why = saves.LastSaveFailed() ? saves.LastSaveError() : "it was still being written at quit";
      std::fprintf(stderr, "floppet: this run's changes were not saved: %s\n", why.c_str());
      status = 3;
    }
  }
  return status;
}
