#pragma once
// A water volume answering, for any point in the world, how far below its surface the point
// lies and how the water moves there. Every water body is also its own trigger volume. The
// kinds (a flat plane, a height grid) live with the level kit's water; the figure's head, the
// camera's sensor and floating hulls read them through this. Main thread only.
#include "character/WaterBodyCollider.h"
#include "engine/math/Vector3.h"

class WaterBody : public WaterBodyCollider {
 public:
  /// A figure's head in this body may drown.
  bool canDrown = false;

  /// Depth of `pos` (world) below the surface: positive under water, negative above; and the
  /// water's velocity there (world, m/s).
  virtual float SampleDepth(const engine::Vector3& pos, engine::Vector3& velocity) = 0;
};
