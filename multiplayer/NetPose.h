#pragma once
// A body's full state as most bodies send it, a position and then a rotation, through a frame
// writer: both fields quantised and packed first, then written by one wide store instead of one
// store each.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "multiplayer/NetQuaternion.h"
#include "multiplayer/NetStreamWriter.h"
#include "multiplayer/NetVector3.h"

namespace Multiplayer {

/// The bits of NetVector3::QuantizeInto(out, position, range, positionBits) followed by those of
/// NetQuaternion::QuantizeInto(out, rotation, rotationBits); returns the rotation as quantised.
/// Widths that do not pack into single fields are written field by field, as those write them.
[[gnu::always_inline]] inline NetQuaternion CollectPoseState(NetStreamWriter& out, const engine::Vector3& position, float range,
                                                             uint16_t positionBits, const engine::Quaternion& rotation,
                                                             uint16_t rotationBits) {
  uint64_t positionHigh, rotationHigh;
  NetQuaternion quantised;
  const int n0 = NetVector3::PackFull(position, range, positionBits, positionHigh);
  const int n1 = n0 ? NetQuaternion::PackFull(rotation, rotationBits, rotationHigh, quantised) : 0;
  if (n1) [[likely]] {
    out.WriteHighPair(positionHigh, n0, rotationHigh, n1);
    return quantised;
  }
  NetVector3::QuantizeInto(out, position, range, positionBits);
  return NetQuaternion::QuantizeInto(out, rotation, rotationBits);
}

/// The same by two encoders' full-state settings: positionEncoder.CollectState(out, position)
/// then rotationEncoder.CollectState(out, rotation).
[[gnu::always_inline]] inline void CollectPoseState(NetStreamWriter& out, const NetVector3Encoder& positionEncoder, const engine::Vector3& position,
                                                    const NetQuaternionEncoder& rotationEncoder, const engine::Quaternion& rotation) {
  CollectPoseState(out, position, positionEncoder.range, positionEncoder.fullBits, rotation, rotationEncoder.fullBits);
}

}  // namespace Multiplayer
