#pragma once
// Level objects that return to their spawn pose when the level respawns them (a reset node, a
// restart), lifted by `offset` in world axes.
#include "engine/math/Vector3.h"

class IRespawnable {
 public:
  virtual ~IRespawnable() = default;
  virtual void Respawn(const engine::Vector3& offset) = 0;
};
