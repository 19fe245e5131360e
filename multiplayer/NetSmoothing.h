#pragma once
// Jitter filters a replicated rigid body may apply to received poses: a ring of the last 10
// targets; a target close to the recent ones yields their mean (a body at rest stops trembling),
// a target that moved away restarts the ring (a moving body lags one step at most).
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Multiplayer {

class SmoothVector3 {
 public:
  static constexpr int kSize = 10;
  /// Distance beyond which an older entry no longer counts as the same pose.
  static constexpr float tolerance = 0.01f;

  /// Pushes a received position and returns the filtered one.
  engine::Vector3 Next(const engine::Vector3& target);

  engine::Vector3 buffer[kSize] = {};
  int smoothingStart = 0;  ///< ring index of the oldest entry
  int smoothingCount = 0;  ///< entries held
};

class SmoothQuaternion {
 public:
  static constexpr int kSize = 10;
  /// Angle in degrees beyond which an older entry no longer counts as the same pose.
  static constexpr float tolerance = 0.5f;

  engine::Quaternion Next(const engine::Quaternion& target);

  engine::Quaternion buffer[kSize] = {};
  int smoothingStart = 0;
  int smoothingCount = 0;
};

}  // namespace Multiplayer
