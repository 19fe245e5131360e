/*
 * Brings the application up from the title scene. The controller first makes sure a game root
 * exists, then a coroutine starts App through the registry and hands control to it. App can call
 * back for the title sequence, which currently reports straight back that it has finished.
 */
#include "core/app/StartupExperience.h"

#include "core/Dependencies.h"
#include "core/app/App.h"
#include "core/app/Game.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/SceneFile.h"
#include "menus/MenuSystem.h"

StartupExperienceUI* StartupExperienceUI::instance = nullptr;
StartupExperienceController* StartupExperienceController::instance = nullptr;

void StartupExperienceUI::Initialize() {
  instance = this;
  Dependencies::OnInitialized(this);
}

void StartupExperienceUI::OnDestroyed() {
  if (instance == this) instance = nullptr;
}

void StartupExperienceController::OnBuilt() {
  instance = this;
  auto& engine = engine::Engine::Instance();
  // The search also catches a Game that exists but has not run Initialize, which is where its
  // instance is set; a second root would duplicate the services.
  if (Game::instance || engine.FindObjectOfType<Game>(true)) return;
  engine::Object* root = engine::SceneFile::Instantiate(gamePrefab);
  if (!root) {
    engine::Log::Error("the game root template \"" + gamePrefab + "\" could not be made");
    return;
  }
  // The root has to outlive this scene, since Game itself replaces scenes when it loads a level.
  engine.DontDestroyOnLoad(*root);
}

void StartupExperienceController::OnFirstFrame() { StartRoutine(StartApp()); }

void StartupExperienceController::OnDestroyed() {
  if (instance == this) instance = nullptr;
}

engine::Routine StartupExperienceController::StartApp() {
  co_await engine::Frames(3);
  // App must be initialized before its instance is read on the next line.
  Dependencies::Initialize<App>();
  if (App::instance) App::instance->BeginStartup();
  // The camera is removed last, and also when no App instance came up.
  if (engine::Object* cam = backgroundCamera.Get()) engine::Engine::Instance().Destroy(*cam);
}

void StartupExperienceController::PlayStartupExperience() {
  // The logos and the falling figure come with the title sequence; until then the title ends at
  // once and the main menu follows.
  if (App::instance) App::instance->StartupFinished();
}

void StartupExperienceController::SkipStartupExperience(const std::string& /*invitation*/) {
  MenuSystem::ShowMainMenu(true, false);
}

void StartupExperienceController::RegisterType() {
  auto& r = engine::TypeRegistry::Instance();
  r.Register<StartupExperienceController>("StartupExperienceController")
      .Field("gamePrefab", &StartupExperienceController::gamePrefab)
      .Field("backgroundCamera", &StartupExperienceController::backgroundCamera);
  r.Register<StartupExperienceUI>("StartupExperienceUI");
}
