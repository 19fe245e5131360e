/*
 * Wraps values into a period; Wrap and WrapSigned count whole periods with floor, so negative
 * input lands in range too: Wrap(-1, 4) gives 3.
 */
#include "core/MathUtils.h"

#include <cmath>

float MathUtils::Wrap(float value, float size) { return value - std::floor(value / size) * size; }

engine::Vector3 MathUtils::Wrap(const engine::Vector3& value, const engine::Vector3& size) {
  return {Wrap(value.x, size.x), Wrap(value.y, size.y), Wrap(value.z, size.z)};
}

// Adding half a period centres the range on zero: WrapSigned(3, 4) gives -1.
float MathUtils::WrapSigned(float value, float size) { return value - std::floor(value / size + 0.5f) * size; }

engine::Vector3 MathUtils::WrapSigned(const engine::Vector3& value, const engine::Vector3& size) {
  return {WrapSigned(value.x, size.x), WrapSigned(value.y, size.y), WrapSigned(value.z, size.z)};
}

float MathUtils::WrapAngle(float angle) { return std::fmod(angle + 180.0f, 360.0f) - 180.0f; }
