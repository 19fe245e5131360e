#pragma once
// What a level builds around the replicated body's respawn: the checkpoint that respawns chosen
// bodies when a single player respawns there, the respawn-place override that moves a group's
// respawn place once a checkpoint has been reached, and the level-data components RespawningBody
// and Respawnable, which carry settings only.
#include <vector>

#include "core/IReset.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/level/LevelObjects.h"
#include "multiplayer/NetBody.h"

class RestartableRigid;

/// Once `checkpoint` has been reached, the bodies of `netBody`'s hierarchy respawn in the same
/// arrangement carried rigidly from where `netBody` stood at build time to where this object
/// stands.
class RespawningBodyOverride : public engine::Component, public Multiplayer::INetBodyOverride {
 public:
  engine::Ref<Multiplayer::NetBody> netBody;
  engine::Ref<Checkpoint> checkpoint;
  engine::Matrix4x4 initialToNewLocationMatrtix;
  engine::Quaternion initialToNewLocationRotation;

  /// Takes the mapping and registers with every active NetBody on netBody's object and under it.
  void OnBuilt() override;

  /// The checkpoint's number (an override whose checkpoint is gone never applies).
  int OverrideCheckpoint() const override;
  engine::Matrix4x4 InitialToNewLocationMatrix() const override { return initialToNewLocationMatrtix; }
  engine::Quaternion InitialToNewLocationRotation() const override { return initialToNewLocationRotation; }
};

/// A checkpoint that puts chosen bodies back when a single player respawns at it.
class RespawnRigidsCheckpoint : public Checkpoint {
 public:
  std::vector<engine::Ref<RestartableRigid>> restartList;
  std::vector<engine::Ref<Multiplayer::NetBody>> bodies;
  /// Each restartable gets Reset(zero); each body respawns through the respawn root above it
  /// (its whole group), or by itself when there is none.
  void RespawnHere() override;
};

/// Level data of an older respawn design: settings only, no behaviour.
class RespawningBody : public engine::Component, public IReset {
 public:
  struct RigidState {
    engine::Ref<engine::RigidBody> rigid;
    engine::Vector3 position;
    engine::Quaternion rotation;
  };
  float despawnHeight = -50.0f;
  float respawnHeight = 5.0f;
  std::vector<engine::Ref<RespawningBodyOverride>> overrides;
  std::vector<RigidState> initialState;
  void AddOverride(RespawningBodyOverride& o) { overrides.emplace_back(&o); }
  void ResetState(int) override {}
};

/// A falling object that could be returned by a global check; nothing registers one (level data).
class Respawnable : public engine::Component {
 public:
  engine::Vector3 startPos;
  engine::Quaternion startRot;
  float despawnHeight = -50.0f;
  float respawnHeight = 0.0f;
  static inline std::vector<Respawnable*> all;
  /// Leaves `all`.
  void OnDeactivated() override;
};
