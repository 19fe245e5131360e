#pragma once
// The level runner on the game root: loads a level scene, knows which level runs and whether
// the run started at the very beginning. Checkpoints, falls, passing and resets build on this.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/IDependency.h"
#include "engine/scene/Component.h"

enum class GameState { Inactive = 0, Paused = 1, LoadingLevel = 2, PlayingLevel = 3 };

class Game : public engine::Component, public IDependency {
 public:
  static constexpr int kMaxBuiltInLevels = 16;
  static Game* instance;

  /// Scene names of the built-in levels, by level number.
  std::vector<std::string> levels;
  GameState state = GameState::Inactive;
  int currentLevelNumber = -1;
  int currentCheckpointNumber = 0;
  /// A campaign run from the very start (set by App, cleared by cheats and leaving).
  bool singleRun = false;
  /// A scene finished loading since the game root became active.
  bool HasSceneLoaded = false;
  /// Storage path of the running user level; empty for a built-in one.
  std::string workshopLevel;

  /// Registry start: starts the screen-effects director, then registers itself.
  void Initialize() override;
  void OnActivated() override;
  void OnDeactivated() override;
  void OnDestroyed() override;

  /// Unloads to "Empty" and loads the level's scene in the background (the path's scene for a
  /// user level, else levels[level]); when it is set up, runs onComplete. A level that cannot be
  /// loaded runs App::ServerFailedToLoad instead. Called by App's launch routine under its lock.
  void BeginLoadLevel(const std::string& levelPath, uint64_t level, int checkpoint, std::function<void()> onComplete);
  /// Forgets the running level (App then replaces its scene).
  void UnloadLevel();
  /// Restarts the running level at currentCheckpointNumber.
  void RestartCheckpoint();

 private:
  engine::Routine LoadLevel(std::string sceneName, uint64_t level, int checkpoint, std::function<void()> onComplete);
  uint64_t loadedToken_ = 0, unloadedToken_ = 0;
};
