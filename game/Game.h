#pragma once
// The level runner on the game root: loads a level scene (built-in, or a user level from its
// asset bundle), starts it at a checkpoint, tracks the checkpoint players respawn at, respawns
// fallen figures, passes a level and starts the next, restarts a level or a checkpoint, unloads
// a level and pauses. The objects of a level report to it through IGame.
//
// Every start and restart runs inside the signal graph's reset bracket, opened and closed
// exactly once on every path. Main thread only; its routines run on the game root.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/level/IGame.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "menus/MenuGame.h"

class Floppet;
class WorkshopLevelMetadata;
namespace engine {
class AssetBundle;
class Light;
class Material;
}  // namespace engine
namespace Multiplayer {
class NetHost;
}

enum class GameState { Inactive = 0, Paused = 1, LoadingLevel = 2, PlayingLevel = 3 };

class Game : public engine::Component, public IGame, public IMenuGame {
 public:
  using DependencyBases = std::tuple<IGame>;
  static constexpr int kMaxBuiltInLevels = 16;
  static constexpr int kMaxBuiltInLobbies = 128;

  static Game* instance;
  /// The Level of the loaded level scene, or null.
  static engine::Ref<Level> currentLevel;

  /// Scene names: the campaign levels in order, then the scene after the last one.
  std::vector<std::string> levels;
  int levelCount = 0;
  int currentLevelNumber = -1;
  int currentCheckpointNumber = 0;
  std::vector<int> currentSolvedCheckpoints;
  /// The game root's own light: it lights the scenes between levels (the menus' empty world
  /// after a level) and is off while a level runs and while the scene brings a light of its own.
  engine::Ref<engine::Light> defaultLight;
  GameState state = GameState::Inactive;
  bool passedLevel = false;
  /// A campaign run from the very start, not left or cheated since.
  bool singleRun = false;
  bool HasSceneLoaded = false;
  /// The record of the running user level (null for a built-in one).
  std::shared_ptr<WorkshopLevelMetadata> workshopLevel;
  bool workshopLevelIsCustom = false;

  // --- IMenuGame ---
  const std::vector<std::string>& Levels() const override { return levels; }
  int LevelCount() const override { return levelCount; }
  int CurrentLevelNumber() const override { return currentLevelNumber; }
  int CurrentCheckpointNumber() const override { return currentCheckpointNumber; }
  const std::shared_ptr<WorkshopLevelMetadata>& WorkshopLevel() const override { return workshopLevel; }
  bool WorkshopLevelIsCustom() const override { return workshopLevelIsCustom; }
  void SetWorkshopLevelIsCustom(bool custom) override { workshopLevelIsCustom = custom; }

  // --- life cycle ---
  /// Starts the translations from the resource catalogue's table when none is loaded yet and
  /// fixes the screen to landscape.
  void OnBuilt() override;
  void Initialize() override;
  void OnActivated() override;
  void OnDeactivated() override;
  void OnDestroyed() override;
  void PhysicsTick() override;

  // --- IGame ---
  bool LevelLoaded(Level& level) override;
  void EnterCheckpoint(int checkpoint) override;
  void EnterPassZone() override;
  void Fall(FloppetAPI::FloppetBase* floppet, bool drown) override;

  /// Starts loading a level: `levelId` names a user level's storage path (empty: built-in or
  /// the repository's record of the number). onComplete runs once play is set up.
  void BeginLoadLevel(const std::string& levelId, uint64_t levelNumber, int checkpointNumber, std::function<void()> onComplete);
  /// Opens / closes the reset bracket of a level start.
  void BeforeLoad() override;
  void AfterLoad(int checkpointNumber) override;

  void Drown(Floppet* floppet);
  /// Puts one figure at the current checkpoint, `offset` away in world axes.
  void Respawn(Floppet* floppet, const engine::Vector3& offset);
  /// Every figure at the current checkpoint: three abreast, 2 apart, rows 2 behind.
  void RespawnAllPlayers();
  /// The figures of one peer's players at the current checkpoint, laid out the same way (the
  /// host's answer to a client's respawn request).
  void RespawnAllPlayers(Multiplayer::NetHost& host);
  /// Every figure lets go of this one, it lets go with both hands and its managers reset.
  void ResetPlayer(Floppet* floppet);
  void ResetAllPLayers();
  void RestartLevel(bool reset = true) override;
  void RestartCheckpoint() override { RestartCheckpoint(currentCheckpointNumber); }
  void RestartCheckpoint(int checkpointNumber);
  void CheckpointLoaded(int checkpoint);
  void CheckpointRespawned(int checkpoint);
  /// Leaves the level (App then replaces its scene).
  void UnloadLevel();
  void AfterUnload() override;
  /// Switches the default light as the rule above says for the scene loaded now.
  void RefreshDefaultLight();
  /// Reloads the running user level's bundle in place.
  void ReloadBundle() override;
  void ShowPause() override;
  void Resume() override;
  void GameOver();
  void SolvePuzzle(int puzzle);
  bool IsCheckpointSolved(int puzzle) const;

  /// Built-in level `number` can be opened: its entry in `levels` names a scene this build ships
  /// (an empty entry is a campaign level still to come). Passing a level goes on to the next one
  /// that opens; with none left before the scene after the campaign, back to the menu (a host's
  /// players to the lobby).
  bool LevelOpens(uint64_t number) const;
  /// The first campaign level after `number` that opens; levelCount when none is left.
  int NextOpenLevel(int number) const;
  /// A built-in level: an empty id and a number of at most kMaxBuiltInLevels.
  static bool IsBuiltIn(const std::string& levelId, uint64_t levelNumber);
  /// The level that runs is this one (the id and all 64 bits of the number).
  bool IsSameLevel(const std::string& levelId, uint64_t levelNumber) const;
  /// A level scene opened directly runs as built-in level `number` (its load then starts it in
  /// place). A scene the level list does not hold (-1) runs unnumbered, as it stands, until
  /// another scene replaces it.
  void AdoptOpenLevel(int number);
  const std::string& LoadedLevelId() const { return loadedLevelId_; }
  uint64_t LoadedLevelNumber() const { return loadedLevelNumber_; }
  engine::AssetBundle* Bundle() const { return bundle_.get(); }

 private:
  engine::Routine LoadLevel(std::string levelId, uint64_t levelNumber, int checkpointNumber, std::function<void()> onComplete);
  engine::Routine PassLevel();
  engine::Routine UnloadBundle(std::shared_ptr<engine::AssetBundle> bundle);
  engine::Routine ReloadBundleRoutine();
  void FailLoad();
  std::string SceneOf(bool builtIn, uint64_t levelNumber);

  void FixupLoadedBundle();

  std::shared_ptr<engine::AssetBundle> bundle_;
  // The sky of the scene before a load, given to user levels that do not keep their own.
  std::shared_ptr<engine::Material> skyboxMaterial_;
  engine::Color skyColor_;
  std::string loadedLevelId_;
  uint64_t loadedLevelNumber_ = UINT64_MAX;
  bool hasLoadedLevel_ = false;
  bool openSceneUnlisted_ = false;  // an adopted scene outside the level list is what runs
  uint64_t loadedToken_ = 0, unloadedToken_ = 0;
};
