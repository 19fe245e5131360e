/*
 * Packs one step of player input into a fixed-width record, unpacks it, and folds several records
 * into one. The record has no field tags, so Write and Read must name the same fields in the same
 * order with the same widths. Quantized applies the same rounding without a stream. NetMoveMerge
 * accumulates what arrives until BeginStep resets its count.
 */
#include "multiplayer/NetMove.h"

#include <algorithm>

#include "core/Math2d.h"
#include "multiplayer/NetFloat.h"
#include "multiplayer/NetStream.h"

namespace Multiplayer {
namespace {

// For example, a walk value of 0.3 in steps of 1/128 is 38.4, truncated to 38, and Get turns it
// back into 0.296875.
void Put(NetStream& s, float v, float range, uint16_t bits) { s.Write(NetFloat::Quantize(v, range, bits), bits); }
// Wrapping comes first because quantising clamps: 270 becomes -90 and survives, whereas unwrapped
// it would stick at the top of the range.
void PutAngle(NetStream& s, float degrees) { Put(s, Math2d::NormalizeAngleDeg(degrees), NetMove::kAngleRange, NetMove::kAngleBits); }
float Get(NetStream& s, float range, uint16_t bits) { return NetFloat::Dequantize(s.ReadInt32(bits), range, bits); }

}  // namespace

void NetMove::Write(NetStream& s, uint32_t netId, const NetInputState& in) {
  s.WriteNetId(netId);
  // The widths from here on must add up to kBodyBits: 2 x 8 + 5 x 9 + 2 x 5 + 2 x 1 = 73.
  Put(s, in.walkForward, kWalkRange, kWalkBits);
  Put(s, in.walkRight, kWalkRange, kWalkBits);
  PutAngle(s, in.cameraPitch);
  PutAngle(s, in.cameraYaw);
  PutAngle(s, in.bodyPitch);
  PutAngle(s, in.leftArmPitch);
  PutAngle(s, in.rightArmPitch);
  Put(s, in.leftExtend, kExtendRange, kExtendBits);
  Put(s, in.rightExtend, kExtendRange, kExtendBits);
  s.Write(in.jump);
  s.Write(in.playDead);
}

NetInputState NetMove::Read(NetStream& s) {
  NetInputState in;
  in.walkForward = Get(s, kWalkRange, kWalkBits);
  in.walkRight = Get(s, kWalkRange, kWalkBits);
  in.cameraPitch = Get(s, kAngleRange, kAngleBits);
  in.cameraYaw = Get(s, kAngleRange, kAngleBits);
  in.bodyPitch = Get(s, kAngleRange, kAngleBits);
  in.leftArmPitch = Get(s, kAngleRange, kAngleBits);
  in.rightArmPitch = Get(s, kAngleRange, kAngleBits);
  in.leftExtend = Get(s, kExtendRange, kExtendBits);
  in.rightExtend = Get(s, kExtendRange, kExtendBits);
  in.jump = s.ReadBool();
  in.playDead = s.ReadBool();
  return in;
}

void NetMove::WriteAck(NetStream& s, uint32_t netId, bool holding) {
  s.WriteNetId(netId);
  s.Write(holding);
}

bool NetMove::ReadAck(NetStream& s) { return s.ReadBool(); }

// Must mirror Put and PutAngle, including the wrap before rounding. holding and releaseArms stay
// false as they do after Read, so an input with either one set never compares equal to its
// quantised form.
NetInputState NetMove::Quantized(const NetInputState& in) {
  auto q = [](float v, float range, uint16_t bits) { return NetFloat::Dequantize(NetFloat::Quantize(v, range, bits), range, bits); };
  auto a = [&](float d) { return q(Math2d::NormalizeAngleDeg(d), kAngleRange, kAngleBits); };
  NetInputState out;
  out.walkForward = q(in.walkForward, kWalkRange, kWalkBits);
  out.walkRight = q(in.walkRight, kWalkRange, kWalkBits);
  out.cameraPitch = a(in.cameraPitch);
  out.cameraYaw = a(in.cameraYaw);
  out.bodyPitch = a(in.bodyPitch);
  out.leftArmPitch = a(in.leftArmPitch);
  out.rightArmPitch = a(in.rightArmPitch);
  out.leftExtend = q(in.leftExtend, kExtendRange, kExtendBits);
  out.rightExtend = q(in.rightExtend, kExtendRange, kExtendBits);
  out.jump = in.jump;
  out.playDead = in.playDead;
  return out;
}

void NetMoveMerge::Merge(const NetInputState& m) {
  const int n = ++moveFrames;
  // Weighting the n-th Move by 1/n gives the mean without storing a sum: walk values 1, 0.5 and 0
  // give 1, then 0.75, then 0.5.
  const float t = 1.0f / static_cast<float>(n);
  // The running mean of this step's walk values (for the first Move, the Move's own).
  state.walkForward = n == 1 ? m.walkForward : state.walkForward + (m.walkForward - state.walkForward) * t;
  state.walkRight = n == 1 ? m.walkRight : state.walkRight + (m.walkRight - state.walkRight) * t;
  // Angles are replaced, not averaged: the mean of 179 and -179 would be 0, which points the
  // opposite way.
  state.cameraPitch = m.cameraPitch;
  state.cameraYaw = m.cameraYaw;
  state.bodyPitch = m.bodyPitch;
  state.leftArmPitch = m.leftArmPitch;
  state.rightArmPitch = m.rightArmPitch;
  // Clearing waits for the first Move instead of happening in BeginStep, so a step without one
  // still has its old input. Starting from 0 also turns a negative extend into 0.
  if (n == 1) {
    state.jump = state.playDead = false;
    state.leftExtend = state.rightExtend = 0;
  }
  state.leftExtend = std::max(state.leftExtend, m.leftExtend);
  state.rightExtend = std::max(state.rightExtend, m.rightExtend);
  state.jump = state.jump || m.jump;
  state.playDead = state.playDead || m.playDead;
}

}  // namespace Multiplayer
