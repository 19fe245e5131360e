/*
 * Ties the game's top layer to the modules beneath it, in one pass at start-up. It enters
 * component types and their editable fields in the engine's type registry under fixed text names.
 * It also fills function hooks declared by the figure, menu, save, content, network and credits
 * code, so that code can call the level runner, statistics and cheats without naming them. The
 * hooks look up their targets when called, not when installed, so they can be set before a Game or
 * App exists. Where a hook tests for a missing instance, it falls back to a neutral answer or does
 * nothing.
 */
#include "game/AppTypes.h"

#include "core/LocalizationManager.h"
#include "core/save/GameSave.h"
#include "core/save/MobileAchievements.h"
#include "menus/SubtitleManager.h"

#include "audio/AudioOverlayShortcut.h"
#include "character/CharacterTypes.h"
#include "character/Floppet.h"
#include "character/FloppetHooks.h"
#include "character/GrabManager.h"
#include "character/MenuCameraEffects.h"
#include "content/WorkshopRepository.h"
#include "core/RespawnRoot.h"
#include "core/level/IgnoreCollision.h"
#include "core/level/LevelPhysicsInfo.h"
#include "core/level/RestartableRigid.h"
#include "core/level/SleepingBody.h"
#include "customization/CustomizationController.h"
#include "customization/RagdollTemplate.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Light.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/App.h"
#include "game/AudioOverlayKey.h"
#include "game/BuiltinLevel.h"
#include "game/CheatCodes.h"
#include "game/CreditsRoad.h"
#include "game/Game.h"
#include "game/LoadStartupScene.h"
#include "game/ReplayRecorder.h"
#include "game/ReplayUI.h"
#include "game/ResetOnSignal.h"
#include "game/Shell.h"
#include "game/StartupExperience.h"
#include "game/StatsAndAchievements.h"
#include "game/level/LevelObjects.h"
#include "game/level/Respawning.h"
#include "menus/MenuTypes.h"
#include "menus/ScreenServices.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetLevelHooks.h"
#include "multiplayer/NetSessionHooks.h"
#include "power/PowerAchievements.h"
#include "levels/Hint.h"
#include "levels/LevelTypes.h"
#include "levels/TutorialRepository.h"
#include "menus/VideoRepository.h"

// The quoted names are the keys under which types and fields are registered, separate from the C++
// identifiers beside them. Renaming a member while keeping its string leaves the registered name
// unchanged, whereas changing the string changes what data has to say. A new member that scene
// data should fill needs its own Field line here.
void RegisterAppTypes() {
  auto& reg = engine::TypeRegistry::Instance();
  reg.Register<App>("App");
  reg.Register<StatsAndAchievements>("StatsAndAchievements");
  // AudioOverlayKey::FrameTick sends the key press to this reference, and with the field unset the
  // press has no effect.
  reg.Register<AudioOverlayKey>("AudioOverlayKey").Field("shortcut", &AudioOverlayKey::shortcut);
  reg.Register<ReplayUI>("ReplayUI")
      .Field("progress", &ReplayUI::progress)
      .Field("cameraIndicators", &ReplayUI::cameraIndicators)
      .Field("cameraLabels", &ReplayUI::cameraLabels)
      .Field("group", &ReplayUI::group);
  // The levels list holds scene names by level number. BuiltinLevel::OnActivated searches it to
  // learn which number an already open scene has.
  reg.Register<Game>("Game").Field("levels", &Game::levels).Field("defaultLight", &Game::defaultLight);
  // These calls let other modules add their own types. ConnectCredits differs from them in that it
  // installs hooks and registers no type.
  RegisterCharacterTypes();
  RegisterMenuTypes();
  FloppetAPI::RegisterLevelTypes();
  ConnectCredits();
  // A hint's countdown runs while a level plays and holds while it is paused.
  FloppetAPI::Hint::gameState = [] {
    using P = FloppetAPI::Hint::Play;
    // A missing game counts as Other, not as Paused. Only PlayingLevel maps to Playing and only
    // Paused maps to Paused; each remaining state also ends up as Other.
    if (!Game::instance) return P::Other;
    if (Game::instance->state == GameState::PlayingLevel) return P::Playing;
    return Game::instance->state == GameState::Paused ? P::Paused : P::Other;
  };
  // What the menus ask of the application, its level runner and the title sequence.
  MenuGame::app = []() -> IMenuApp* { return App::instance; };
  // The declared return type turns the concrete pointer into the menu's interface. A null instance
  // comes through as a null interface pointer, so callers have to test the result.
  MenuGame::game = []() -> IMenuGame* { return Game::instance; };
  // The browsers list the campaign levels this build can open (without a level runner, as in a
  // menu shown on its own, there is nothing to open them with or to tell them apart: all).
  WorkshopRepository::builtinLevelOpens = [](uint64_t number) { return !Game::instance || Game::instance->LevelOpens(number); };
  // Gives the menus the scene object that carries the overlay rather than the component itself, or
  // null while no overlay exists.
  MenuGame::startupOverlay = []() -> engine::Object* {
    return StartupExperienceUI::instance ? &StartupExperienceUI::instance->GetObject() : nullptr;
  };
  // What the figure reads of the level runner and the replay recorder.
  FloppetHooks::isPlayingLevel = [] { return Game::instance && Game::instance->state == GameState::PlayingLevel; };
  // Both recorder queries are static calls, so unlike the query above they need no instance test
  // here.
  FloppetHooks::isReplayPlaying = [] { return ReplayRecorder::IsPlaying(); };
  FloppetHooks::isReplayRecording = [] { return ReplayRecorder::IsRecording(); };
  // The statistics of carrying and riding, and the console's grab cheats.
  FloppetHooks::drown = [](Floppet& f) {
    // The figure arrives by reference and goes on as a pointer, so it is non-null. Without a level
    // runner the request is dropped.
    if (Game::instance) Game::instance->Drown(&f);
  };
  // The fixed false and -1 fill the places that the power handler below passes as inc and player,
  // so an unlock requested by the figure code carries no increment flag and no specific player
  // number.
  FloppetHooks::unlockAchievement = [](const std::string& id) { StatsAndAchievements::UnlockAchievement(id, false, -1); };
  FloppetHooks::addCarry = [](Floppet& f, float m) { StatsAndAchievements::AddCarry(&f, m); };
  FloppetHooks::addShip = [](float m) { StatsAndAchievements::AddShip(m); };
  FloppetHooks::addDrive = [](float m) { StatsAndAchievements::AddDrive(m); };
  FloppetHooks::addTravel = [](Floppet& f, float m) { StatsAndAchievements::AddTravel(&f, m); };
  FloppetHooks::addClimb = [](Floppet& f, float m) { StatsAndAchievements::AddClimb(&f, m); };
  FloppetHooks::increaseJumpCount = [](Floppet& f) { StatsAndAchievements::IncreaseJumpCount(&f); };
  // The cast carries the number across unchanged, so PowerAchievement and Achievement must give
  // the same achievement the same value. Inserting an entry in the middle of one enum without the
  // other would make this handler unlock a different achievement.
  PowerAchievements::SetUnlockHandler([](PowerAchievement a, bool inc, int player) {
    StatsAndAchievements::UnlockAchievement(static_cast<Achievement>(a), inc, player);
  });
  // The host's forwards of achievements and of this device's share of the statistics.
  Multiplayer::NetSessionHooks::notifyUnlockAchievement = [](uint32_t a, float amount) {
    // The achievement stays a raw number here, and the amount that came with it is passed on
    // untouched.
    StatsAndAchievements::OnNotifyUnlockAchievement(a, amount);
  };
  // The menus' sign-in: its state, the retry and the platform's achievements screen.
  ScreenServices::isAuthenticated = [] { return MobileAchievements::IsAuthenticated(); };
  // IsAuthenticating is a variable, unlike IsAuthenticated above. The lambda reads it at each
  // call, so a menu that polls the hook sees the state change.
  ScreenServices::isAuthenticating = [] { return MobileAchievements::IsAuthenticating; };
  ScreenServices::retryAuthentication = [] { MobileAchievements::RetryAuthentication(); };
  ScreenServices::showAchievementsOverview = [] { MobileAchievements::ShowSystemAchievementsOverview(); };
  // The tutorial and video logs read the run's catalogues on the game root.
  ScreenServices::tutorialShownItems = [](int level, int checkpoint) {
    // Without a repository the log gets an empty list, which callers can loop over without a
    // special case.
    return FloppetAPI::TutorialRepository::instance ? FloppetAPI::TutorialRepository::instance->ListShownItems(level, checkpoint)
                                                    : std::vector<std::string>{};
  };
  // This is a static query and needs no instance, while the video query below goes through the
  // instance and answers false when there is none.
  ScreenServices::tutorialHasItems = [] { return FloppetAPI::TutorialRepository::HasAvailableItems(); };
  ScreenServices::videoHasItems = [] { return VideoRepository::instance && VideoRepository::instance->HasAvailableItems(); };
  GameSave::saveStatistics = [] { StatsAndAchievements::Save(false); };
  // The text is looked up when a save is shown, not when the hook is installed, so it comes from
  // the localization state at that moment. The first 1 is the display time in seconds.
  GameSave::showSaving = [] { SubtitleManager::SetProgress(ScriptLocalization::Get("TUTORIAL/SAVING"), 1, 1); };
  // Both cheat hooks return the current value of the switch, so a cheat toggled during play is
  // seen at the next query.
  FloppetHooks::climbCheat = [] { return CheatCodes::climbCheat; };
  FloppetHooks::throwCheat = [] { return CheatCodes::throwCheat; };
  // The hash is unsigned in Level but is exposed as a signed int. The two casts keep all 32 bits:
  // a stored 0xFFFFFFFF reads as -1, and writing -1 gives 0xFFFFFFFF again. Replacing them with a
  // range check would reject the upper half of the hashes.
  reg.Register<Level>("Level")
      .Property<int>("netHash", [](const Level& l) { return static_cast<int>(l.netHash); },
                     [](Level& l, const int& v) { l.netHash = static_cast<uint32_t>(v); })
      .Field("keepSkybox", &Level::keepSkybox)
      .Field("noClouds", &Level::noClouds)
      .Field("spawnPoint", &Level::spawnPoint)
      .Field("nonLinearCheckpoints", &Level::nonLinearCheckpoints)
      .Field("respawnLocked", &Level::respawnLocked);
  // Base links this entry to Level, registered just above, so only the two fields that
  // BuiltinLevel adds are listed here.
  reg.Register<BuiltinLevel>("BuiltinLevel")
      .Base<Level>()
      .Field("gamePrefab", &BuiltinLevel::gamePrefab)
      .Field("resourcesPrefab", &BuiltinLevel::resourcesPrefab);
  reg.Register<LevelObject>("LevelObject");
  reg.Register<Checkpoint>("Checkpoint").Base<LevelObject>().Field("number", &Checkpoint::number);
  reg.Register<FallTrigger>("FallTrigger").Base<LevelObject>();
  reg.Register<LevelPassTrigger>("LevelPassTrigger").Base<LevelObject>();
  // The bases form a chain from DeliverCheckpoint through Checkpoint to LevelObject. The
  // checkpoint number is therefore registered once, on Checkpoint, and is not repeated here.
  reg.Register<DeliverCheckpoint>("DeliverCheckpoint")
      .Base<Checkpoint>()
      .Field("requiredBodies", &DeliverCheckpoint::requiredBodies)
      .Field("requiredCount", &DeliverCheckpoint::requiredCount);
  reg.Register<SetStateOnReset>("SetStateOnReset").Field("activeOnReset", &SetStateOnReset::activeOnReset);
  reg.Register<DisableOnExit>("DisableOnExit");
  reg.Register<TargetHelper>("TargetHelper");
  reg.Register<ResetOnSignal>("ResetOnSignal")
      .Base<FloppetAPI::Node>()
      .Field("height", &ResetOnSignal::height)
      .Field("input", &ResetOnSignal::input);
  // What the replicated level objects ask of the level runner and the hands.
  Multiplayer::NetLevelHooks::currentCheckpoint = [] { return Game::instance ? Game::instance->currentCheckpointNumber : 0; };
  // The network code passes an object by reference and GrabManager takes its address, so this hook
  // needs no level runner and works on the object alone.
  Multiplayer::NetLevelHooks::releaseGrabs = [](engine::Object& o) { GrabManager::Release(&o, 0.0f); };
  // Entering a checkpoint goes through Game, which keeps the current checkpoint number. A reset
  // goes straight to the current Level instead. Each hook tests its own target, and the call is
  // dropped when that target is missing.
  Multiplayer::NetLevelHooks::enterCheckpoint = [](int checkpoint) {
    if (Game::instance) Game::instance->EnterCheckpoint(checkpoint);
  };
  Multiplayer::NetLevelHooks::resetLevel = [](int checkpoint) {
    if (Level* level = Game::currentLevel.Get()) level->Reset(checkpoint);
  };
  reg.Register<RespawnRoot>("RespawnRoot");
  reg.Register<RespawningBodyOverride>("RespawningBodyOverride")
      .Field("netBody", &RespawningBodyOverride::netBody)
      .Field("checkpoint", &RespawningBodyOverride::checkpoint);
  reg.Register<RespawnRigidsCheckpoint>("RespawnRigidsCheckpoint")
      .Base<Checkpoint>()
      .Field("restartList", &RespawnRigidsCheckpoint::restartList)
      .Field("bodies", &RespawnRigidsCheckpoint::bodies);
  reg.Register<RespawningBody>("RespawningBody")
      .Field("despawnHeight", &RespawningBody::despawnHeight)
      .Field("respawnHeight", &RespawningBody::respawnHeight);
  // Respawnable has the same two height fields as RespawningBody, but neither entry names a base,
  // so a field added to one is not picked up by the other.
  reg.Register<Respawnable>("Respawnable")
      .Field("despawnHeight", &Respawnable::despawnHeight)
      .Field("respawnHeight", &Respawnable::respawnHeight);
  reg.Register<RestartableRigid>("RestartableRigid").Field("initialState", &RestartableRigid::initialState);
  reg.Register<SleepingBody>("SleepingBody")
      .Field("bodyParents", &SleepingBody::bodyParents)
      .Field("angularFriction", &SleepingBody::angularFriction)
      .Field("linearFriction", &SleepingBody::linearFriction)
      .Field("angularTreshold", &SleepingBody::angularTreshold)
      .Field("linearTreshold", &SleepingBody::linearTreshold)
      .Field("sleepOnAwake", &SleepingBody::sleepOnAwake)
      .Field("skipFrames", &SleepingBody::skipFrames);
  // Repeats the four friction and threshold fields of SleepingBody under the same names. The
  // parents list, sleepOnAwake and skipFrames are not offered for overriding.
  reg.Register<SleepingBodyParameterOverride>("SleepingBodyParameterOverride")
      .Field("angularFriction", &SleepingBodyParameterOverride::angularFriction)
      .Field("linearFriction", &SleepingBodyParameterOverride::linearFriction)
      .Field("angularTreshold", &SleepingBodyParameterOverride::angularTreshold)
      .Field("linearTreshold", &SleepingBodyParameterOverride::linearTreshold);
  reg.Register<IgnoreCollision>("IgnoreCollision")
      .Field("collidersToIgnore", &IgnoreCollision::collidersToIgnore)
      .Field("recursive", &IgnoreCollision::recursive)
      .Field("showDebug", &IgnoreCollision::showDebug);
  reg.Register<LevelPhysicsInfo>("LevelPhysicsInfo").Field("levels", &LevelPhysicsInfo::levels);
  // This is the one registration in this function with an explicit execution order. Its place
  // among the other components rests on that number, not on where the line stands.
  reg.Register<Multiplayer::NetGame>("Multiplayer::NetGame").ExecutionOrder(-1000000);
  MenuCameraEffects::RegisterType();
  reg.Register<WorkshopRepository>("WorkshopRepository");
  reg.Register<RagdollTemplate>("RagdollTemplate");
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
