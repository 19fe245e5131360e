#pragma once
// Level objects that return to their spawn pose when the level respawns them (a reset node, a
// restart, a fall), moved by `offset` in world axes.
#include "engine/math/Vector3.h"

namespace engine {
class Object;
}

class IRespawnable {
 public:
  virtual ~IRespawnable() = default;
  virtual void Respawn(const engine::Vector3& offset) = 0;
};

/// The respawn walk: every IRespawnable component of `object`, in component order, gets
/// Respawn(offset); then each child, in child order, is walked the same way (depth first,
/// parent before children, inactive objects included).
void RespawnWalk(engine::Object& object, const engine::Vector3& offset);
