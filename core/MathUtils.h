#pragma once
// Wrapping of values and angles into a period (torso idle animation, level scripts).
#include "engine/math/Vector3.h"

class MathUtils {
 public:
  /// value - floor(value / size) * size: in [0, size) for a positive size.
  static float Wrap(float value, float size);
  static engine::Vector3 Wrap(const engine::Vector3& value, const engine::Vector3& size);
  /// value - floor(value / size + 0.5) * size: in [-size/2, size/2).
  static float WrapSigned(float value, float size);
  static engine::Vector3 WrapSigned(const engine::Vector3& value, const engine::Vector3& size);
  /// Degrees: fmod(angle + 180, 360) - 180. From -180 up this is [-180, 180); below -180 the
  /// remainder keeps its sign, so -270 stays -270.
  static float WrapAngle(float angle);
};
