#pragma once
// A small test component for the delta encoding of one transform: the standard pattern of a
// changed flag, a position delta and a rotation delta, each followed by the full state.
//
// Layout of a delta: 0 when the pose equals the reference; else 1, the position delta
// (NetVector3Delta with 5/9/18 bits, relative when every component differs from the reference by
// -256..255) and the rotation delta (NetQuaternionDelta against the reference with 8 bits,
// written with 5/8/9 bits). A full state is the position in 18 bits of range 500 per component
// and the rotation in 9 bits (smallest three). A missing reference is the zero position and
// the rotation whose quantised components are all zero.
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "multiplayer/NetQuaternion.h"
#include "multiplayer/NetVector3.h"

namespace Multiplayer {

class NetStream;

class NetObject : public engine::Component {
 public:
  static constexpr float posRange = 500.0f;
  static constexpr uint16_t possmall = 5, poslarge = 9, posfull = 18;
  static constexpr uint16_t rotsmall = 5, rotlarge = 8, rotfull = 9;

  /// The local pose when the object was built.
  engine::Vector3 startPos;
  engine::Quaternion startRot = engine::Quaternion::identity();
  /// The last pose written or applied.
  engine::Vector3 netPos;
  engine::Quaternion netRot = engine::Quaternion::identity();

  void OnBuilt() override;
  /// Space pressed this frame: back to the start pose.
  void FrameTick() override;
  void ResetPose();

  /// Writes this object's local pose as a delta against `reference` (null: none) into `stream`
  /// and the full pose into `fullStream`; keeps the quantised pose in netPos / netRot.
  void WriteDelta(NetStream& stream, NetStream* reference, NetStream& fullStream);
  /// Reads a delta against `reference` (null: none) and writes the resulting full pose into
  /// `fullStream`.
  static void ReadDelta(NetStream& stream, NetStream* reference, NetStream& fullStream);
  /// Reads a full pose, keeps it in netPos / netRot and sets the local pose.
  void ApplySnapshot(NetStream& stream);

 private:
  static void ReadReference(NetStream* reference, NetVector3& pos, NetQuaternion& rot);
};

}  // namespace Multiplayer
