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

/// The bits of positionEncoder.CollectState(out, position) followed by those of
/// rotationEncoder.CollectState(out, rotation). Widths that do not pack into single fields are
/// written by the encoders themselves.
[[gnu::always_inline]] inline void CollectPoseState(NetStreamWriter& out, const NetVector3Encoder& positionEncoder, const engine::Vector3& position,
                                                    const NetQuaternionEncoder& rotationEncoder, const engine::Quaternion& rotation) {
  uint64_t positionBits, rotationBits;
  const int n0 = positionEncoder.PackFull(position, positionBits);
  const int n1 = n0 ? rotationEncoder.PackFull(rotation, rotationBits) : 0;
  if (n1) [[likely]] {
    out.WriteHighPair(positionBits, n0, rotationBits, n1);
    return;
  }
  positionEncoder.CollectState(out, position);
  rotationEncoder.CollectState(out, rotation);
}

}  // namespace Multiplayer
