#pragma once
// The scene "Startup": the title controller creates the game root when there is none, starts
// App through the registry three frames after its first frame and hands over to
// App::BeginStartup. StartupExperienceUI is the title's screen, a registry service that App
// starts first and hides when the developer shortcut skips the title.
#include <string>

#include "core/IDependency.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class StartupExperienceUI : public engine::Component, public IDependency {
 public:
  static StartupExperienceUI* instance;
  void Initialize() override;
  void OnDestroyed() override;
};

class StartupExperienceController : public engine::Component {
 public:
  static StartupExperienceController* instance;

  /// Template of the game root (App, Game, NetGame and the registry services).
  std::string gamePrefab = "GameRoot";
  /// Destroyed once App has started.
  engine::Ref<engine::Object> backgroundCamera;

  /// Sets the instance; makes the game root when no Game exists yet.
  void OnBuilt() override;
  /// Three frames later: start App through the registry, App::BeginStartup, drop the camera.
  void OnFirstFrame() override;
  void OnDestroyed() override;

  /// The title sequence: logos and title while the figure falls into the menu; ends in
  /// App::StartupFinished.
  void PlayStartupExperience();
  /// Launched by an invitation: the main menu at once (the deep-link handler joins).
  void SkipStartupExperience(const std::string& invitation);

  static void RegisterType();

 private:
  engine::Routine StartApp();
};
