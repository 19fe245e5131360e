/*
 * Carries the player through levels: loads a scene by number or from a workshop bundle, places the
 * figures, tracks checkpoints, and passes, restarts or unloads the level. A load runs as a routine
 * over many frames and ends in AfterLoad, which starts play; from then on EnterCheckpoint,
 * EnterPassZone and Fall drive progress, and a fall after the pass zone is what finishes a level.
 * These steps share the state value, currentLevel, the current checkpoint number and the
 * passedLevel flag. Scene events feed back through HasSceneLoaded, which the load routine waits
 * on. Resets of the signal graph are bracketed, so a path that opens the bracket has to close it.
 */
#include "game/Game.h"

#include <algorithm>
#include <exception>

#include "character/Floppet.h"
#include "character/GrabManager.h"
#include "character/GroundManager.h"
#include "character/MenuCameraEffects.h"
#include "content/FileTools.h"
#include "content/WorkshopItemMetadata.h"
#include "content/WorkshopRepository.h"
#include "core/Dependencies.h"
#include "core/FloppetAnalytics.h"
#include "core/LocalizationManager.h"
#include "core/QovResources.h"
#include "core/save/GameSave.h"
#include "core/save/Options.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/AssetBundle.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/Transform.h"
#include "engine/scene/UnusedAssets.h"
#include "game/App.h"
#include "game/FreeRoamCam.h"
#include "game/LevelCollisionSounds.h"
#include "game/RagdollExport.h"
#include "game/RecordingManager.h"
#include "game/ReplayRecorder.h"
#include "game/ReplayUI.h"
#include "game/StatsAndAchievements.h"
#include "game/level/Level.h"
#include "game/level/LevelObjects.h"
#include "levelkit/SignalManager.h"
#include "menus/MenuSystem.h"
#include "menus/SubtitleManager.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetHost.h"
#include "multiplayer/NetPlayer.h"
#include "multiplayer/NetSceneManager.h"

using Multiplayer::NetGame;

Game* Game::instance = nullptr;
engine::Ref<Level> Game::currentLevel;

namespace {

// The reset bracket of the signal graph: opened once and closed once on every path.
class ResetBracket {
 public:
  ResetBracket() { FloppetAPI::SignalManager::BeginReset(); }
  ~ResetBracket() { FloppetAPI::SignalManager::EndReset(); }
  // A copy would run the destructor a second time and end the reset twice.
  ResetBracket(const ResetBracket&) = delete;
  ResetBracket& operator=(const ResetBracket&) = delete;
};

std::string Loading() { return ScriptLocalization::Get("TUTORIAL/LOADING"); }

}  // namespace

// ---------------------------------------------------------------- life cycle

void Game::OnBuilt() {
  // The language starts here only if nothing has started it before; without the catalogue file
  // this step is skipped.
  if (!LocalizationManager::IsInitialized()) {
    auto& catalogue = QovResources::EnsureInstance();
    if (catalogue.QovMasterLocalisationFile) LocalizationManager::StartupLanguage(catalogue.QovMasterLocalisationFile->Text());
  }
  if (engine::RenderSystem::HasInstance()) engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
}

void Game::Initialize() {
  instance = this;
  // Level code moves bodies through their transforms many times a step; queries read the poses
  // of the last step instead of syncing each time.
  engine::PhysicsWorld::Get().SetAutoSyncTransforms(false);
  Dependencies::Initialize<MenuCameraEffects>();
  Dependencies::OnInitialized(this);
  defaultLight = GetObject().GetComponentInChildren<engine::Light>(true);
  // The developer's replay recorder and its overlay ride on the game root in every level (without
  // the overlay's template the recorder still works, unseen).
  if (!GetObject().GetComponent<ReplayRecorder>()) GetObject().AddComponent<ReplayRecorder>();
  if (!GetObject().GetComponentInChildren<ReplayUI>(true)) ReplayUI::Create(GetObject());
  if (!GetObject().GetComponentInChildren<FreeRoamCam>(true))
    engine::Engine::Instance().CreateObject("FreeRoamCam", &GetObject()).AddComponent<FreeRoamCam>();
  if (!GetObject().GetComponentInChildren<RecordingManager>(true)) {
    engine::Object& capture = engine::Engine::Instance().CreateObject("CaptureTools", &GetObject());
    capture.AddComponent<RecordingManager>();
    capture.AddComponent<RagdollExport>();
  }
  state = GameState::Inactive;
  // The last entry of the list is the scene that follows the campaign, so it is not counted: with
  // 10 entries levelCount is 9, the campaign runs from 0 to 8, and index 9 is still a loadable
  // scene.
  levelCount = static_cast<int>(levels.size()) - 1;
  RefreshDefaultLight();
}

void Game::RefreshDefaultLight() {
  engine::Light* light = defaultLight.Get();
  if (!light) return;
  bool sceneLit = false;
  // The default light is left out of the search. Counted in, it would see itself burning and
  // switch itself off on the next call.
  for (engine::Light* l : engine::Engine::Instance().FindObjectsOfType<engine::Light>())
    if (l != light && l->Enabled()) sceneLit = true;
  // Lit only where nothing else lights the figure: a second sun would light a scene that has one
  // twice as brightly as its maker meant.
  light->SetEnabled(state != GameState::PlayingLevel && state != GameState::Paused && !sceneLit);
}

void Game::OnActivated() {
  HasSceneLoaded = false;
  auto& engine = engine::Engine::Instance();
  // The token is kept so that OnDeactivated can unsubscribe; the handler captures this and must
  // not outlive the object.
  loadedToken_ = engine.sceneLoaded.Subscribe([this](engine::Scene& s) {
    // Any scene raises this flag, the empty one between levels included, so LoadLevel clears it
    // again before it waits for the level's own scene.
    HasSceneLoaded = true;
    if (Game::instance == this) RefreshDefaultLight();
    if (NetGame::isServer && NetGame::nextLevelInstanceID != NetGame::currentLevelInstanceID) NetGame::currentLevelInstanceID = 0;
    engine::Log::Info("OnSceneLoaded: " + s.Name() + "  mode=Single");
  });
  unloadedToken_ = engine.sceneUnloaded.Subscribe([](engine::Scene& s) {
    engine::Log::Info("OnSceneUnloaded: " + s.Name());
    GroundManager::ResetOnSceneUnload();  // rides of the scene's boats and vehicles end unbooked
    // The flag describes the scene that has just gone. LoadLevel therefore reads it before it
    // starts to swap scenes.
    if (Game::instance) Game::instance->openSceneUnlisted_ = false;
    if (NetGame::isServer && NetGame::nextLevelInstanceID != NetGame::currentLevelInstanceID) NetGame::currentLevelInstanceID = 0;
  });
}

void Game::OnDeactivated() {
  HasSceneLoaded = false;
  // At shutdown the engine can be gone before this object, and then there is nothing left to
  // unsubscribe from.
  if (!engine::Engine::HasInstance()) return;
  auto& engine = engine::Engine::Instance();
  engine.sceneLoaded.Unsubscribe(loadedToken_);
  engine.sceneUnloaded.Unsubscribe(unloadedToken_);
}

void Game::OnDestroyed() {
  // Another Game may have taken the place already; only the current holder clears it.
  if (instance == this) instance = nullptr;
}

// ---------------------------------------------------------------- level numbering

bool Game::IsBuiltIn(const std::string& levelId, uint64_t levelNumber) {
  // Both conditions must hold: a small number together with a non-empty id is still a workshop
  // level.
  return levelId.empty() && levelNumber <= static_cast<uint64_t>(kMaxBuiltInLevels);
}

bool Game::LevelOpens(uint64_t number) const {
  // Checked against the whole list rather than levelCount, so that PassLevel can also ask about
  // the scene after the campaign.
  if (number >= levels.size()) return false;
  const std::string& scene = levels[static_cast<size_t>(number)];
  return !scene.empty() && engine::SceneFile::Exists(scene);
}

int Game::NextOpenLevel(int number) const {
  // With levelCount 9 and level 3 missing, a call with 2 returns 4; if 3 to 8 are all missing it
  // returns 9, which callers read as "none left". A negative number starts the search at 0.
  for (int n = std::max(number + 1, 0); n < levelCount; ++n)
    if (LevelOpens(static_cast<uint64_t>(n))) return n;
  return levelCount;
}

bool Game::IsSameLevel(const std::string& levelId, uint64_t levelNumber) const {
  // An unlisted scene has the number -1, which becomes UINT64_MAX as an unsigned value. The second
  // test cannot match it because it demands a number other than -1.
  if (openSceneUnlisted_ && levelId.empty() && levelNumber == UINT64_MAX) return true;
  return hasLoadedLevel_ && currentLevelNumber != -1 && levelId == loadedLevelId_ && levelNumber == loadedLevelNumber_;
}

// Records a scene that is already open as if LoadLevel had brought it in, so that a later request
// for the same number skips the scene swap and only restarts play in it.
void Game::AdoptOpenLevel(int number) {
  currentLevelNumber = number;
  loadedLevelId_.clear();
  loadedLevelNumber_ = static_cast<uint64_t>(number);
  hasLoadedLevel_ = number >= 0;
  // Blockouts and test scenes opened by name play where they are; reloading them by a number
  // they do not have could only fail.
  openSceneUnlisted_ = number < 0;
}

// ---------------------------------------------------------------- loading

void Game::BeginLoadLevel(const std::string& levelId, uint64_t levelNumber, int checkpointNumber, std::function<void()> onComplete) {
  // Cleared at once, not when the routine gets there, so that a pass of the old level does not
  // carry over into the new one.
  passedLevel = false;
  StartRoutine(LoadLevel(levelId, levelNumber, checkpointNumber, std::move(onComplete)));
}

// The bracket opened here stays open across frames until FailLoad, AfterLoad or the branch for a
// scene without a Level closes it. A new early exit from LoadLevel has to close it as well.
void Game::BeforeLoad() { FloppetAPI::SignalManager::BeginReset(); }

// Ends a load that cannot go on. Callers return straight afterwards, so onComplete is not called
// on this path; the App hears of the failure instead.
void Game::FailLoad() {
  SubtitleManager::ClearProgress();
  engine::Log::Error("Level load failed.");
  if (App::instance) App::instance->ServerFailedToLoad();
  FloppetAPI::SignalManager::EndReset();
}

// The arguments are taken by value because the routine runs on for many frames after its caller
// has returned. If the wanted level is already open, the whole scene swap is skipped and only the
// part from the currentLevel check onwards runs.
engine::Routine Game::LoadLevel(std::string levelId, uint64_t levelNumber, int checkpointNumber, std::function<void()> onComplete) {
  Multiplayer::NetSceneManager::ClearAllButPlayers();
  BeforeLoad();
  if (engine::RenderSystem::HasInstance()) {
    const auto& render = engine::RenderSettings::Current();
    // Saved before the scene changes, as FixupLoadedBundle gives these values back to workshop
    // levels that do not keep their own sky.
    skyColor_ = render.ambientLight;
    skyboxMaterial_ = render.skybox;
  }
  state = GameState::LoadingLevel;
  // Decided once, up front: unloading the old scene clears openSceneUnlisted_, and the same
  // question asked later could get another answer.
  const bool builtIn = IsBuiltIn(levelId, levelNumber) || (openSceneUnlisted_ && IsSameLevel(levelId, levelNumber));
  if (!builtIn && levelNumber != UINT64_MAX) {
    if (WorkshopRepository::instance) {
      if (!levelId.empty()) {
        workshopLevel = WorkshopRepository::instance->levelRepo.FindOrReadLevel(levelId);
      } else {
        // The callback writes to this local by reference. That holds because the routine does not
        // move past the loop below until the answer is in; an answer given at once costs no frame.
        bool answered = false;
        WorkshopRepository::instance->levelRepo.GetLevel(levelNumber, [this, &answered](std::shared_ptr<WorkshopLevelMetadata> item) {
          workshopLevel = std::move(item);
          answered = true;
        });
        while (!answered) co_await engine::NextFrame();
      }
    }
  }
  if (!IsSameLevel(levelId, levelNumber)) {
    SubtitleManager::SetProgress(Loading(), 0, 0);
    std::string scene;
    if (builtIn) {
      // A built-in number that indexes no level is a failed load, not a read past the list.
      if (levelNumber < levels.size()) scene = levels[static_cast<size_t>(levelNumber)];
      if (scene.empty()) {
        FailLoad();
        co_return;
      }
    } else {
      bundle_.reset();
      if (workshopLevel) {
        // A file that cannot be read is logged and leaves bundle_ empty, so it ends in the same
        // failure as a level without metadata.
        try {
          if (auto file = FileTools::LoadBundle(workshopLevel->DataPath())) bundle_ = engine::AssetBundle::Open(*file);
        } catch (const std::exception& e) {
          engine::Log::Error(e.what());
        }
      }
      if (!bundle_ || bundle_->GetAllScenePaths().empty()) {
        bundle_.reset();
        FailLoad();
        co_return;
      }
      // Only the first scene of a bundle is played.
      scene = engine::AssetBundle::SceneNameOf(bundle_->GetAllScenePaths().front());
    }
    HasSceneLoaded = false;
    // Going through an empty scene lets go of the old level first, so the sweep for unused assets
    // can free what it used before the new level takes up memory.
    auto empty = engine::SceneFile::LoadSceneAsync(engine::SceneFile::kEmptyScene);
    std::function<bool()> emptyDone = [empty] { return empty->isDone.load(); };
    co_await engine::Until(emptyDone);
    auto unused = engine::UnusedAssets::Unload();
    std::function<bool()> unusedDone = [unused] { return unused->isDone.load(); };
    co_await engine::Until(unusedDone);
    // The empty scene's own load event may have set the flag. Without this line the wait further
    // down could end before the level's scene has arrived.
    HasSceneLoaded = false;
    if (builtIn) {
      auto op = engine::SceneFile::LoadSceneAsync(scene);
      std::function<bool()> done = [op] { return op->isDone.load(); };
      co_await engine::Until(done);
      // Done does not mean loaded: a failed operation finishes too.
      if (!op->succeeded) {
        FailLoad();
        co_return;
      }
    } else if (!bundle_->LoadScene(scene)) {
      FailLoad();
      co_return;
    }
    std::function<bool()> loaded = [this] { return HasSceneLoaded; };
    co_await engine::Until(loaded);
    SubtitleManager::SetProgress(Loading(), 1, 1);
    // Keeps the low 32 bits: 7 stays 7 and UINT64_MAX becomes -1. The full number is kept in
    // loadedLevelNumber_, which is what IsSameLevel compares.
    currentLevelNumber = static_cast<int>(static_cast<uint32_t>(levelNumber));
    loadedLevelId_ = levelId;
    loadedLevelNumber_ = levelNumber;
    hasLoadedLevel_ = true;
  }
  // A Level announces itself through LevelLoaded while its scene comes in. A scene without one has
  // nothing to start, so the load completes here.
  if (!currentLevel) {
    FloppetAPI::SignalManager::EndReset();
    if (onComplete) onComplete();
    co_return;
  }
  if (!builtIn) {
    FixupLoadedBundle();
  } else if (currentLevelNumber >= 0 && FloppetAnalytics::instance) {
    FloppetAnalytics::instance->LoadLevel(levels[static_cast<size_t>(currentLevelNumber)], currentLevelNumber, checkpointNumber, 0);
  }
  AfterLoad(checkpointNumber);
  if (onComplete) onComplete();
}

void Game::FixupLoadedBundle() {
  Level* level = currentLevel.Get();
  if (level && !level->keepSkybox && engine::RenderSystem::HasInstance()) {
    auto& render = engine::RenderSettings::Current();
    render.skybox = skyboxMaterial_;
    render.ambientLight = skyColor_;  // the renderer's ambient light is always flat
  }
  // Rebinding a bundle's scene to the game's shared assets has nothing to do: bundles carry data
  // only and name the game's shaders and meshes directly.
}

void Game::AfterLoad(int checkpointNumber) {
  // Both bounds are tested because the number indexes the list; an unlisted scene has -1.
  if (MenuCameraEffects::instance && currentLevelNumber >= 0 && currentLevelNumber < static_cast<int>(levels.size()))
    MenuCameraEffects::ForceDisableOcclusion(levels[static_cast<size_t>(currentLevelNumber)] == "Halloween");
  state = GameState::PlayingLevel;
  if (defaultLight) defaultLight->SetEnabled(false);
  Level* level = currentLevel.Get();
  if (!level) {
    FloppetAPI::SignalManager::EndReset();
    return;
  }
  // With 4 checkpoints a request for 9 gives 3 and a negative one gives 0. The inner max keeps the
  // upper bound at 0 for a level without checkpoints, since std::clamp needs it to be no lower
  // than the lower one.
  currentCheckpointNumber = std::clamp(checkpointNumber, 0, std::max(0, level->CheckpointCount() - 1));
  LevelCollisionSounds::Give(level->GetObject());
  // Here the level begins before the figures are placed, while both restarts call BeginLevel last.
  // The true passed to prerespawn tells a fresh load from a restart.
  level->BeginLevel();
  if (level->prerespawn) level->prerespawn(currentCheckpointNumber, true);
  RespawnAllPlayers();
  level->Reset(currentCheckpointNumber);
  CheckpointLoaded(currentCheckpointNumber);
  FloppetAPI::SignalManager::EndReset();
}

// ---------------------------------------------------------------- IGame

bool Game::LevelLoaded(Level& level) {
  currentLevel = &level;
  return NetGame::isClient;
}

void Game::EnterCheckpoint(int checkpoint) {
  if (state != GameState::PlayingLevel) return;
  Level* level = currentLevel.Get();
  const bool nonLinear = level && level->nonLinearCheckpoints;
  // Normally progress only goes forward: at checkpoint 3, entering 2 changes nothing. A non-linear
  // level accepts 2 as well, but entering 3 again is ignored in both cases.
  if (!(checkpoint > currentCheckpointNumber || (nonLinear && checkpoint != currentCheckpointNumber))) return;
  currentCheckpointNumber = checkpoint;
  // A workshop level's checkpoint lives only in currentCheckpointNumber and is not written to the
  // save.
  if (workshopLevel) return;
  GameSave::PassCheckpoint(currentLevelNumber, checkpoint);
  StatsAndAchievements::Save(true);
  if (NetGame::isServer) Multiplayer::NetSceneManager::EnterCheckpoint(checkpoint);
}

// Only raises the flag; the level ends when a figure then falls, in Fall. A respawn in between
// takes the flag back.
void Game::EnterPassZone() {
  // A host whose lobby locks the level keeps everybody in it.
  if (state == GameState::PlayingLevel && !(NetGame::isServer && Options::lobbyLockLevel() != 0)) passedLevel = true;
}

// Either finishes the level or puts the figure back at the checkpoint, depending on passedLevel.
// Clients and running replays do neither.
void Game::Fall(FloppetAPI::FloppetBase* floppet, bool drown) {
  Floppet* figure = dynamic_cast<Floppet*>(floppet);
  if (ReplayRecorder::IsPlaying() || NetGame::isClient) return;
  const bool indexes = currentLevelNumber >= 0 && currentLevelNumber < static_cast<int>(levels.size());
  if (passedLevel && indexes) {
    // While recording, the fall ends the recording instead of the level. passedLevel stays set, so
    // a further fall can still pass it.
    if (ReplayRecorder::IsRecording()) {
      ReplayRecorder::Stop();
      return;
    }
    if (workshopLevel) {
      passedLevel = false;
      RestartLevel(true);
      return;
    }
    try {
      StatsAndAchievements::PassLevel(levels[static_cast<size_t>(currentLevelNumber)], figure);
    } catch (const std::exception& e) {
      // A level without an achievement entry still passes.
      engine::Log::Error(std::string("[Game] PassLevel: ") + e.what());
    }
    for (const auto& f : Floppet::all)
      if (f) f->ReleaseGrab(0.0f);
    StartRoutine(PassLevel());
    return;
  }
  if (drown) StatsAndAchievements::IncreaseDrownCount(figure);
  else StatsAndAchievements::IncreaseFallCount(figure);
  Respawn(figure, engine::Vector3::zero());
  CheckpointRespawned(currentCheckpointNumber);
}

void Game::Drown(Floppet* floppet) { Fall(floppet, true); }

engine::Routine Game::PassLevel() {
  if (Level* level = currentLevel.Get()) level->CompleteLevel();
  int next = currentLevelNumber + 1;
  // The campaign levels after this one may all be still to come: then there is nothing to go on
  // to (the scene after the campaign follows its real end only).
  bool nothingLeft = false;
  // After the last campaign level, say 8 of 9, the game is complete and next is the list entry
  // behind the campaign.
  if (currentLevelNumber + 1 == levelCount) {
    if (singleRun) StatsAndAchievements::UnlockAchievement(Achievement::ACH_SINGLE_RUN, false, -1);
    GameSave::CompleteGame(levelCount);
    next = levelCount;
  } else {
    // Campaign levels still to come are skipped; the progress names the level that comes next.
    next = NextOpenLevel(currentLevelNumber);
    // The search ran to the end without finding a scene, so no progress is saved for a level that
    // cannot be opened.
    nothingLeft = next >= levelCount;
    if (!nothingLeft) GameSave::PassCheckpoint(next, 0);
  }
  co_await engine::NextFrame();
  // The second test also covers the end of the campaign, where next was set without checking that
  // its scene exists.
  if (!nothingLeft && LevelOpens(static_cast<uint64_t>(next))) {
    if (App::instance) App::instance->StartNextLevel(static_cast<uint64_t>(next), 0);
  } else {
    // Nothing after this level in this build: back to the menu (a host's players to the lobby),
    // rather than a load that can only fail.
    engine::Log::Info("[Game] no level after " + std::to_string(currentLevelNumber) + " in this build");
    if (App::instance) App::instance->PauseLeave(false);
  }
  StatsAndAchievements::Save(true);
}

// ---------------------------------------------------------------- respawns and restarts

void Game::Respawn(Floppet* floppet, const engine::Vector3& offset) {
  Level* level = currentLevel.Get();
  if (!level || !floppet) return;
  // Whoever is put back at a checkpoint has to reach the pass zone again.
  passedLevel = false;
  engine::Object* spawn = level->GetCheckpoint(currentCheckpointNumber);
  ResetPlayer(floppet);
  // Without a checkpoint object the level's own transform serves as the spawn point.
  floppet->SpawnAt(spawn ? spawn->GetTransform() : level->GetTransform(), offset);
}

void Game::RespawnAllPlayers() {
  // Copied: a respawn may change the list.
  const std::vector<engine::Ref<Floppet>> all = Floppet::all;
  for (size_t i = 0; i < all.size(); ++i) {
    // Rows of three, 2 units apart, so that figures do not spawn inside each other: index 0 stands
    // on the spawn point, index 4 gets left 2 and back 2, an offset of (-2, 0, -2).
    const float left = static_cast<float>(i % 3) * 2.0f, back = static_cast<float>(i / 3) * 2.0f;
    Respawn(all[i].Get(), engine::Vector3{-left, 0, -back});
  }
}

void Game::RespawnAllPlayers(Multiplayer::NetHost& host) {
  // Copied: a respawn may change the list.
  const std::vector<Multiplayer::NetPlayer*> players = host.players;
  for (size_t i = 0; i < players.size(); ++i) {
    // A player without a figure yields null, which Respawn ignores; its place in the grid stays
    // empty.
    Floppet* floppet = players[i] ? players[i]->GetObject().GetComponentInChildren<Floppet>(true) : nullptr;
    const float left = static_cast<float>(i % 3) * 2.0f, back = static_cast<float>(i / 3) * 2.0f;
    Respawn(floppet, engine::Vector3{-left, 0, -back});
  }
}

void Game::ResetPlayer(Floppet* floppet) {
  if (!floppet) return;
  // A figure that held this one would be dragged along to the spawn point, or hang on to a
  // joint stretched across the level: every hand on it lets go first.
  GrabManager::Release(&floppet->GetObject(), 0.0f);
  // The other direction: the figure also lets go of what it holds itself.
  floppet->ReleaseGrab(0.0f);
  floppet->Reset();
}

void Game::ResetAllPLayers() {
  for (const auto& f : Floppet::all) ResetPlayer(f.Get());
}

void Game::RestartLevel(bool reset) {
  Level* level = currentLevel.Get();
  if (!level || level->respawnLocked) return;
  // Opened only after the early return, and closed by the destructor once BeginLevel has run.
  ResetBracket bracket;
  currentCheckpointNumber = 0;
  // A restart of the whole level passes -1, where RestartCheckpoint passes a checkpoint number.
  if (level->prerespawn) level->prerespawn(-1, false);
  RespawnAllPlayers();
  // Without reset the figures go back to the start, but neither the level nor the clients are told
  // to reset.
  if (reset) {
    level->Reset(0);
    if (NetGame::isServer) Multiplayer::NetSceneManager::ResetLevel(0);
  }
  level->BeginLevel();
}

void Game::RestartCheckpoint(int checkpointNumber) {
  Level* level = currentLevel.Get();
  if (!level || level->respawnLocked) return;
  currentCheckpointNumber = std::clamp(checkpointNumber, 0, std::max(0, level->CheckpointCount() - 1));
  ResetBracket bracket;
  if (level->prerespawn) level->prerespawn(checkpointNumber, false);
  RespawnAllPlayers();
  level->Reset(currentCheckpointNumber);
  if (NetGame::isServer) Multiplayer::NetSceneManager::ResetLevel(currentCheckpointNumber);
  level->BeginLevel();
  CheckpointLoaded(currentCheckpointNumber);
}

void Game::CheckpointLoaded(int checkpoint) {
  Level* level = currentLevel.Get();
  // Checkpoint 0 is the start of the level and has no loaded state to bring about.
  if (checkpoint < 1 || !level) return;
  if (engine::Object* o = level->GetCheckpoint(checkpoint))
    if (auto* c = o->GetComponent<Checkpoint>()) c->LoadHere();
}

void Game::CheckpointRespawned(int checkpoint) {
  Level* level = currentLevel.Get();
  // With several figures about, one figure's fall must not set the checkpoint back for the others.
  if (!level || Floppet::all.size() > 1) return;
  if (engine::Object* o = level->GetCheckpoint(checkpoint))
    if (auto* c = o->GetComponent<Checkpoint>()) c->RespawnHere();
}

// ---------------------------------------------------------------- leaving

void Game::UnloadLevel() {
  StatsAndAchievements::Save(true);
  // Resume sets the state to PlayingLevel and has to come before AfterUnload, which then sets it
  // to Inactive.
  Resume();
  AfterUnload();
  if (MenuCameraEffects::instance) MenuCameraEffects::ForceDisableOcclusion(false);
}

void Game::AfterUnload() {
  workshopLevel.reset();
  workshopLevelIsCustom = false;
  state = GameState::Inactive;
  if (Level* level = currentLevel.Get()) {
    // Needs the level, so it runs before the pointer is dropped.
    DisableOnExit::ExitingLevel(*level);
    currentLevel = nullptr;
    // The routine takes over the bundle and unloads it one frame later.
    if (bundle_) StartRoutine(UnloadBundle(std::move(bundle_)));
  }
  // Also when the level's scene is gone already: the light must not stay off for the menus.
  RefreshDefaultLight();
  // Matters when there was no level and the bundle was not handed over above.
  bundle_.reset();
  currentLevelNumber = -1;
  hasLoadedLevel_ = false;
  openSceneUnlisted_ = false;
}

engine::Routine Game::UnloadBundle(std::shared_ptr<engine::AssetBundle> bundle) {
  co_await engine::NextFrame();
  if (bundle) bundle->Unload(true);
}

void Game::ReloadBundle() {
  if (bundle_) StartRoutine(ReloadBundleRoutine());
}

// Reads the workshop level again from its file and restarts it in place. Time stands still
// meanwhile, but the waits count frames and so still pass.
engine::Routine Game::ReloadBundleRoutine() {
  FloppetAPI::SignalManager::BeginReset();
  if (workshopLevel) workshopLevel->Reload();
  auto& engine = engine::Engine::Instance();
  engine.SetTimeScale(0);
  // The scene that uses the bundle's assets has to be gone before the bundle is unloaded, hence
  // the empty scene and the two frames.
  engine::SceneFile::LoadScene(engine::SceneFile::kEmptyScene);
  co_await engine::Frames(2);
  if (bundle_) bundle_->Unload(true);
  bundle_.reset();
  co_await engine::NextFrame();
  if (workshopLevel)
    if (auto file = FileTools::LoadBundle(workshopLevel->DataPath())) bundle_ = engine::AssetBundle::Open(*file);
  if (bundle_ && !bundle_->GetAllScenePaths().empty()) bundle_->LoadScene(bundle_->GetAllScenePaths().front());
  co_await engine::NextFrame();
  SubtitleManager::SetProgress(Loading(), 1, 1);
  co_await engine::NextFrame();
  if (Level* level = currentLevel.Get()) level->BeginLevel();
  ResetAllPLayers();
  engine.SetTimeScale(1);
  FloppetAPI::SignalManager::EndReset();
}

// ---------------------------------------------------------------- pause

void Game::PhysicsTick() {
  // Escape opens the pause menu only during play and with no menu up, so it does not open a second
  // one on top.
  if (MenuSystem::state != MenuSystemState::Inactive || state != GameState::PlayingLevel) return;
  if (!engine::Input::HasInstance() || !engine::Input::Instance().GetKeyDown(engine::KeyCode::Escape)) return;
  // The controller's menu button comes with the control input.
  ShowPause();
}

void Game::ShowPause() {
  if (MenuSystem::keyboardState != KeyboardState::None) return;
  MenuSystem::ShowPauseMenu();
  // Only a local game freezes. With other players connected the world runs on behind the menu and
  // the state stays PlayingLevel.
  if (NetGame::isLocal) {
    engine::Engine::Instance().SetTimeScale(0);
    state = GameState::Paused;
  }
}

void Game::Resume() {
  if (engine::Engine::HasInstance()) engine::Engine::Instance().SetTimeScale(1);
  state = GameState::PlayingLevel;
}

void Game::GameOver() {
  if (FloppetAnalytics::instance) FloppetAnalytics::instance->GameOver();
  if (App::instance) App::instance->PauseLeave(false);
}

void Game::SolvePuzzle(int puzzle) {
  // A puzzle already in the list is not added again, so each number appears there once.
  if (state != GameState::PlayingLevel || IsCheckpointSolved(puzzle)) return;
  currentSolvedCheckpoints.push_back(puzzle);
  engine::Log::Info("[Game] puzzle " + std::to_string(puzzle) + " solved");
}

bool Game::IsCheckpointSolved(int puzzle) const {
  return std::find(currentSolvedCheckpoints.begin(), currentSolvedCheckpoints.end(), puzzle) != currentSolvedCheckpoints.end();
}
