/*
 * Ties the application layer together at start-up by filling the engine's type registry and the
 * figure's hooks. Each registration pairs a type with a text name, and a type with settings also
 * lists its named fields, through which its members can be reached without knowing the class. The
 * hooks run the other way: the figure calls plain function slots, and the lambdas put here forward
 * to the game, the statistics and the cheats, so the figure's code needs none of those headers.
 */
#include "core/app/AppTypes.h"

#include "character/MenuCameraEffects.h"
#include "content/WorkshopRepository.h"
#include "character/CharacterTypes.h"
#include "character/FloppetHooks.h"
#include "core/app/App.h"
#include "core/app/CheatCodes.h"
#include "core/app/StatsAndAchievements.h"
#include "character/Floppet.h"
#include "core/app/LoadStartupScene.h"
#include "core/app/Shell.h"
#include "core/app/BuiltinLevel.h"
#include "core/app/ResetOnSignal.h"
#include "core/level/LevelObjects.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Light.h"
#include "core/app/Game.h"
#include "core/app/ReplayRecorder.h"
#include "core/app/StartupExperience.h"
#include "customization/CustomizationController.h"
#include "customization/RagdollTemplate.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "multiplayer/NetGame.h"

void RegisterAppTypes() {
  auto& reg = engine::TypeRegistry::Instance();
  reg.Register<App>("App");
  reg.Register<Game>("Game").Field("levels", &Game::levels).Field("defaultLight", &Game::defaultLight);
  // Character types are registered by their own function, before the hooks that serve the figure
  // are filled in below.
  RegisterCharacterTypes();
  // What the figure reads of the level runner and the replay recorder.
  FloppetHooks::isPlayingLevel = [] { return Game::instance && Game::instance->state == GameState::PlayingLevel; };
  FloppetHooks::isReplayPlaying = [] { return ReplayRecorder::IsPlaying(); };
  FloppetHooks::isReplayRecording = [] { return ReplayRecorder::IsRecording(); };
  // The statistics of carrying and riding, and the console's grab cheats.
  FloppetHooks::addCarry = [](Floppet& f, float m) { StatsAndAchievements::AddCarry(&f, m); };
  FloppetHooks::addShip = [](float m) { StatsAndAchievements::AddShip(m); };
  FloppetHooks::addDrive = [](float m) { StatsAndAchievements::AddDrive(m); };
  // The lambda reads the flag on every call, so a cheat toggled later takes effect without setting
  // the hook again.
  FloppetHooks::climbCheat = [] { return CheatCodes::climbCheat; };
  FloppetHooks::throwCheat = [] { return CheatCodes::throwCheat; };
  // The hash is exposed as a signed int but stored through an unsigned cast. A large value
  // therefore shows as negative and still survives the round trip: 4294967295 reads as -1, and
  // writing -1 stores 4294967295.
  reg.Register<Level>("Level")
      .Property<int>("netHash", [](const Level& l) { return static_cast<int>(l.netHash); },
                     [](Level& l, const int& v) { l.netHash = static_cast<uint32_t>(v); })
      .Field("keepSkybox", &Level::keepSkybox)
      .Field("noClouds", &Level::noClouds)
      .Field("spawnPoint", &Level::spawnPoint)
      .Field("nonLinearCheckpoints", &Level::nonLinearCheckpoints)
      .Field("respawnLocked", &Level::respawnLocked);
  // Naming Level as the base ties this type to the level fields registered just above, so only the
  // two prefab settings are listed here.
  reg.Register<BuiltinLevel>("BuiltinLevel")
      .Base<Level>()
      .Field("gamePrefab", &BuiltinLevel::gamePrefab)
      .Field("resourcesPrefab", &BuiltinLevel::resourcesPrefab);
  reg.Register<LevelObject>("LevelObject");
  reg.Register<Checkpoint>("Checkpoint").Base<LevelObject>().Field("number", &Checkpoint::number);
  reg.Register<FallTrigger>("FallTrigger").Base<LevelObject>();
  reg.Register<LevelPassTrigger>("LevelPassTrigger").Base<LevelObject>();
  // Its base is Checkpoint, not LevelObject directly, so the chain runs through the type that
  // registers "number".
  reg.Register<DeliverCheckpoint>("DeliverCheckpoint")
      .Base<Checkpoint>()
      .Field("requiredBodies", &DeliverCheckpoint::requiredBodies)
      .Field("requiredCount", &DeliverCheckpoint::requiredCount);
  reg.Register<SetStateOnReset>("SetStateOnReset").Field("activeOnReset", &SetStateOnReset::activeOnReset);
  reg.Register<DisableOnExit>("DisableOnExit");
  reg.Register<TargetHelper>("TargetHelper");
  // These two fields are what Process works with: it compares input with 0.5 and uses height as
  // the upward lift.
  reg.Register<ResetOnSignal>("ResetOnSignal")
      .Base<FloppetAPI::Node>()
      .Field("height", &ResetOnSignal::height)
      .Field("input", &ResetOnSignal::input);
  // The only registration written out in this function that sets an execution order; its text name
  // keeps the namespace prefix.
  reg.Register<Multiplayer::NetGame>("Multiplayer::NetGame").ExecutionOrder(-1000000);
  MenuCameraEffects::RegisterType();
  reg.Register<WorkshopRepository>("WorkshopRepository");
  reg.Register<RagdollTemplate>("RagdollTemplate");
  reg.Register<CustomizationController>("CustomizationController");
  // One call covers two types, the title controller and StartupExperienceUI.
  StartupExperienceController::RegisterType();
  reg.Register<LoadStartupScene>("LoadStartupScene")
      .Field("noReadPermissionCanvas", &LoadStartupScene::noReadPermissionCanvas)
      .Field("noReadPermissionText", &LoadStartupScene::noReadPermissionText)
      .Field("allowAccessButton", &LoadStartupScene::allowAccessButton)
      .Field("allowAccessText", &LoadStartupScene::allowAccessText)
      .Field("localizationFile", &LoadStartupScene::localizationFile)
      .Field("permission", &LoadStartupScene::permission)
      .Field("tapToExit", &LoadStartupScene::tapToExit);
  Shell::RegisterType();
}
