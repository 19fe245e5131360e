#pragma once
// The Level of a built-in level scene. Opened on its own (no game root yet, as when a level maker
// runs the scene directly), it makes the game root, starts App and asks it to begin this level,
// whose load finds the level present and starts it in place.
#include <string>

#include "game/level/Level.h"

class BuiltinLevel : public Level {
 public:
  /// Template of the game root made when the scene runs without one.
  std::string gamePrefab = "GameRoot";
  /// Template of the level's shared resources, made under the level when set.
  std::string resourcesPrefab;

  void OnBuilt() override;
  void OnActivated() override;
  void CompleteLevel() override;
};
