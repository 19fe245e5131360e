#include "multiplayer/NetSmoothing.h"

namespace Multiplayer {

using engine::Quaternion;
using engine::Vector3;

namespace {

// The ring logic both filters share: drop the oldest when full, then drop everything up to the
// newest entry that is too far from the target, average what is left, append the target.
template <typename T, typename FarFn, typename BlendFn>
T NextInRing(T (&ring)[10], int& start, int& count, const T& target, FarFn far, BlendFn blend) {
  constexpr int kSize = 10;
  if (count == kSize) {
    start = (start + 1) % kSize;
    --count;
  }
  for (int k = count - 1; k >= 1; --k) {
    if (far(ring[(start + k) % kSize], target)) {
      start = (start + k + 1) % kSize;
      count -= k + 1;
      break;
    }
  }
  T result = target;
  for (int i = 0; i < count; ++i) {
    const T& entry = ring[(start + i) % kSize];
    result = i == 0 ? entry : blend(result, entry, 1.0f / static_cast<float>(i + 1));
  }
  ring[(start + count) % kSize] = target;
  ++count;
  return result;
}

}  // namespace

Vector3 SmoothVector3::Next(const Vector3& target) {
  return NextInRing(
      buffer, smoothingStart, smoothingCount, target,
      [](const Vector3& a, const Vector3& b) { return (a - b).SqrMagnitude() > tolerance * tolerance; },
      [](const Vector3& a, const Vector3& b, float t) { return Vector3::LerpUnclamped(a, b, t); });
}

Quaternion SmoothQuaternion::Next(const Quaternion& target) {
  return NextInRing(
      buffer, smoothingStart, smoothingCount, target,
      [](const Quaternion& a, const Quaternion& b) { return Quaternion::Angle(a, b) > tolerance; },
      [](const Quaternion& a, const Quaternion& b, float t) { return Quaternion::SlerpUnclamped(a, b, t); });
}

}  // namespace Multiplayer
