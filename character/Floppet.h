#pragma once
// A player's figure as the level runner handles it: every live figure is listed, can be put at a
// spawn point, let go of what it holds and be reset. The ragdoll body, its muscles and grabbing
// build on this; until they land the figure is the object with this component and any rigid
// bodies under it, moved as one piece.
#include <vector>

#include "engine/math/Vector3.h"
#include "levelkit/FloppetBase.h"

namespace engine {
class Transform;
}

class Floppet : public FloppetAPI::FloppetBase {
 public:
  /// Every active figure, in activation order.
  static std::vector<Floppet*> all;

  void OnActivated() override;
  void OnDeactivated() override;

  /// Puts the figure at the spawn point's position plus `offset` (world axes), at rest.
  void SpawnAt(const engine::Transform& spawnPoint, const engine::Vector3& offset);
  /// Back to the standing pose, at rest.
  void Reset();
  /// Lets go with the hands given by the mask (0: both).
  void ReleaseGrab(int hands);

  int SpawnCount() const { return spawns_; }

 private:
  int spawns_ = 0;
};
