#pragma once
// The root of a level scene's objects: collects the numbered checkpoints, carries the level's
// network hash, respawn lock and pre-respawn notice, switches its triggers on and off, and resets
// every resettable object under it when play starts or restarts at a checkpoint.
//
// Checkpoints under a level carry the numbers 0 .. N-1, each once; a gap (or a number outside
// that range) makes activation throw "Checkpoint n missing" for the first missing number.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class RigidBody;
class Transform;
}  // namespace engine

class Level : public engine::Component {
 public:
  /// (checkpoint, startingLevel): -1 for a whole-level restart; true right after loading.
  using PreRespawnDelegate = std::function<void(int checkpoint, bool startingLevel)>;
  static constexpr uint32_t kNotNetworkReady = 0xDEAD;

  uint32_t netHash = kNotNetworkReady;
  bool keepSkybox = false;
  bool noClouds = false;
  engine::Ref<engine::Object> spawnPoint;
  engine::Color fogColor;
  float fogDensity = 0;
  bool nonLinearCheckpoints = false;
  /// Index = checkpoint number; filled at every activation.
  std::vector<engine::Ref<engine::Object>> checkpoints;
  PreRespawnDelegate prerespawn;
  bool respawnLocked = false;
  bool isActive = false;
  bool isClient = false;

  void OnBuilt() override;
  void OnActivated() override;
  void AfterFrameTick() override;

  /// Every IReset under the level (inactive included), then every IPostReset, depth first.
  virtual void Reset(int checkpoint);
  /// The triggers start acting.
  virtual void BeginLevel();
  /// The triggers stop acting and every active trigger collider under the level is disabled.
  virtual void CompleteLevel();
  bool Active() const { return isActive; }
  int CheckpointCount() const { return static_cast<int>(checkpoints.size()); }
  /// The checkpoint's object (null when out of range).
  engine::Object* GetCheckpoint(int checkpoint) const;

 private:
  void BuildChains();
  void CollectCheckpoints();
  struct Chain {
    std::vector<engine::Ref<engine::RigidBody>> bodies;  // the body, then its ancestors' bodies
    engine::Vector3 cachedPos;
    engine::Quaternion cachedRot;
  };
  std::vector<Chain> chains_;
};
