#pragma once
// The objects of a level that report to the running game: the base that finds its level, the
// numbered checkpoint, the fall and pass triggers, the delivery checkpoint, and the small reset
// and exit components.
#include <vector>

#include "core/IReset.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Level;
namespace engine {
class Collider;
class RigidBody;
}  // namespace engine

/// A component of a level: finds its Level among its parents and acts only while that level is.
class LevelObject : public engine::Component {
 public:
  engine::Ref<Level> level;
  void OnActivated() override;
  /// Enabled, active in the hierarchy, and its level active. Never without a level.
  bool Active();
};

class Checkpoint : public LevelObject {
 public:
  int number = 0;
  void OnZoneEnter(engine::Collider& other) override;
  /// Play starts at this checkpoint (number >= 1); level scripts override it.
  virtual void LoadHere() {}
  /// A single player respawns here; level scripts override it.
  virtual void RespawnHere() {}
  /// When active: the game enters this checkpoint.
  void Pass();
};

class FallTrigger : public LevelObject {
 public:
  void OnZoneEnter(engine::Collider& other) override;
};

class LevelPassTrigger : public LevelObject {
 public:
  void OnZoneEnter(engine::Collider& other) override;
};

/// Passed when enough of its required bodies have entered it (each counts once, for good).
class DeliverCheckpoint : public Checkpoint {
 public:
  std::vector<engine::Ref<engine::RigidBody>> requiredBodies;
  /// > 0: that many; 0: any one; < 0: never.
  int requiredCount = 0;
  std::vector<bool> delivered;
  void OnBuilt() override;
  void OnZoneEnter(engine::Collider& other) override;
};

/// Shows or hides its object at every reset.
class SetStateOnReset : public engine::Component, public IReset {
 public:
  bool activeOnReset = true;
  void ResetState(int checkpoint) override;
};

/// Deactivates its object when the level is left or completed.
class DisableOnExit : public engine::Component {
 public:
  static void ExitingLevel(Level& level);
};

/// Marks a spot the figure's hand is drawn to; no behaviour of its own.
class TargetHelper : public engine::Component {};
