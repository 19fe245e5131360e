/*
 * Turns quantised rotations back into quaternions and moves them, or the differences between them,
 * through bit streams. A rotation travels as a 2-bit selector naming the dropped component and
 * three signed integers for the others. The encoder reads states at fullBits, leaves the choice
 * and layout of a delta to NetDeltaCodec, and rebuilds a state from a baseline plus a delta. No
 * width is sent along, so both ends must be set up with the same ones.
 */
#include "multiplayer/NetQuaternion.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "multiplayer/NetBits.h"
#include "multiplayer/NetDeltaCodec.h"
#include "multiplayer/NetFloat.h"
#include "multiplayer/NetText.h"

namespace Multiplayer {

using engine::Quaternion;


Quaternion NetQuaternion::Dequantize() const {
  float a = NetFloat::Dequantize(x, quatrange, bits);
  float b = NetFloat::Dequantize(y, quatrange, bits);
  float c = NetFloat::Dequantize(z, quatrange, bits);
  // A unit quaternion's squares sum to 1, which gives the dropped component: kept values 0.6, 0, 0
  // leave 0.64, so it is 0.8. The positive root is enough, since q and -q are the same rotation
  // and the kept values are negated when the dropped one was negative.
  float rest = 1.0f - a * a - b * b - c * c;
  float drop;
  if (rest >= 0.0f) {
    drop = std::sqrt(rest);
  } else {
    // The encoder never sends three components whose squares sum above 1; such bits are corrupt.
    // Keep their direction with a dropped component of 0, so the result is still a rotation.
    float m = std::sqrt(a * a + b * b + c * c);
    a /= m;
    b /= m;
    c /= m;
    drop = 0.0f;
  }
  const int s = sel & 3;
  Quaternion q;
  const float kept[3] = {a, b, c};
  // The kept values fill the slots around the dropped one in order: with s = 1 the result is a,
  // drop, b, c.
  for (int i = 0, k = 0; i < 4; ++i) q[i] = i == s ? drop : kept[k++];
  return q;
}

NetQuaternion NetQuaternion::Read(NetStream& stream, uint16_t bits) {
  NetQuaternion q;
  // One wide read replaces four when all fields fit. With bits = 9 it takes 29 bits: the selector
  // in bits 27 and 28, x from bit 18, y from bit 9, z from bit 0. Both branches must consume the
  // same bits in the same order.
  if (bits > 0 && 2 + 3 * bits <= NetStream::kWideBits) {
    const uint64_t w = stream.ReadWide(2 + 3 * bits);
    q.sel = static_cast<uint8_t>((w >> (3 * bits)) & 3u);
    q.x = NetBits::SignExtend(w >> (2 * bits), bits);
    q.y = NetBits::SignExtend(w >> bits, bits);
    q.z = NetBits::SignExtend(w, bits);
  } else {
    q.sel = static_cast<uint8_t>(stream.ReadUInt32(2));
    q.x = stream.ReadInt32(bits);
    q.y = stream.ReadInt32(bits);
    q.z = stream.ReadInt32(bits);
  }
  q.bits = bits;
  return q;
}

NetQuaternionDelta NetQuaternion::Delta(const NetQuaternion& from, const NetQuaternion& to, uint16_t bitlarge) {
  int32_t d[3];
  if (NetDeltaCodec::RelativeDifferences(from, to, bitlarge, d)) return {true, to.sel, d[0], d[1], d[2]};
  return WorstCaseDelta(from, to);
}

NetQuaternionDelta NetQuaternion::WorstCaseDelta(const NetQuaternion&, const NetQuaternion& to) {
  return {false, to.sel, to.x, to.y, to.z};
}

// A delta has no width of its own, so the result takes from.bits even when the delta holds the
// whole value. The selector comes from the delta in both cases.
NetQuaternion NetQuaternion::AddDelta(const NetQuaternion& from, const NetQuaternionDelta& delta) {
  if (!delta.isRelative) return {delta.sel, delta.x, delta.y, delta.z, from.bits};
  return {delta.sel, NetBits::WrappingAdd(from.x, delta.x), NetBits::WrappingAdd(from.y, delta.y),
          NetBits::WrappingAdd(from.z, delta.z), from.bits};
}

std::string NetQuaternion::ToString() const {
  Quaternion q = Dequantize();
  engine::Vector3 e = q.EulerAngles();
  char euler[96];
  std::snprintf(euler, sizeof euler, "(%.1f, %.1f, %.1f)", e.x, e.y, e.z);
  return "(" + std::to_string(sel) + "," + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z) +
         ") (" + NetText::Float(q.x) + "," + NetText::Float(q.y) + "," + NetText::Float(q.z) + "," +
         NetText::Float(q.w) + ") " + euler;
}

void NetQuaternionDelta::Write(NetStream& stream, uint16_t bitsmall, uint16_t bitlarge, uint16_t bitfull) const {
  stream.Write(isRelative);
  stream.Write(static_cast<uint32_t>(sel), 2);
  NetDeltaCodec::WriteComponents(*this, stream, bitsmall, bitlarge, bitfull);
}

NetQuaternionDelta NetQuaternionDelta::Read(NetStream& stream, uint16_t bitsmall, uint16_t bitlarge, uint16_t bitfull) {
  NetQuaternionDelta d;
  // Set before ReadComponents, which is handed d; flag, selector and components must keep the
  // order of Write.
  d.isRelative = stream.ReadBool();
  d.sel = static_cast<uint8_t>(stream.ReadUInt32(2));
  NetDeltaCodec::ReadComponents(d, stream, bitsmall, bitlarge, bitfull);
  return d;
}

int NetQuaternionDelta::CalculateMaxDeltaSizeInBits(uint16_t, uint16_t bitlarge, uint16_t bitfull) {
  // The 3 is the relative flag plus the selector. With bitfull 9 and bitlarge 7 the result is
  // max(9, 8) * 3 + 3 = 30.
  return std::max<int>(bitfull, bitlarge + 1) * 3 + 3;
}

std::string NetQuaternionDelta::ToString() const {
  return std::string(isRelative ? "True" : "False") + " " + std::to_string(sel) + " (" + std::to_string(x) + "," +
         std::to_string(y) + "," + std::to_string(z) + ")";
}

// ---- Encoder ----------------------------------------------------------------------------------

NetQuaternion NetQuaternionEncoder::ReadBase(NetStream* state0) const {
  // Without a baseline the start rotation stands in, so sender and receiver need the same
  // startRot, or a relative delta lands on a different rotation.
  return state0 ? NetQuaternion::Read(*state0, fullBits) : NetQuaternion::Quantize(startRot, fullBits);
}

Quaternion NetQuaternionEncoder::ApplyState(NetStream& state) const {
  return NetQuaternion::Read(state, fullBits).Dequantize();
}

// Blends the rebuilt rotations, not the integers: the two states may have dropped different
// components, and then their x, y and z do not correspond.
Quaternion NetQuaternionEncoder::ApplyLerpedState(NetStream& state0, NetStream& state1, float mix) const {
  Quaternion a = ApplyState(state0);
  Quaternion b = ApplyState(state1);
  return Quaternion::Slerp(a, b, mix);
}

bool NetQuaternionEncoder::CalculateDelta(NetStream* state0, NetStream& state1, NetStream& delta,
                                          bool writeChanged) const {
  NetQuaternion from = ReadBase(state0);
  NetQuaternion to = NetQuaternion::Read(state1, fullBits);
  return NetDeltaCodec::WriteChange(from, to, delta, writeChanged, deltaSmall, deltaLarge, fullBits);
}

bool NetQuaternionEncoder::CalculateWorstCaseDelta(NetStream* state0, NetStream* state1, NetStream& delta,
                                                   bool writeChanged) const {
  NetQuaternion from = ReadBase(state0);
  // A missing state1 also falls back to the start rotation, so with both states missing the two
  // ends are equal.
  NetQuaternion to = state1 ? NetQuaternion::Read(*state1, fullBits) : NetQuaternion::Quantize(startRot, fullBits);
  return NetDeltaCodec::WriteWorstCase(from, to, delta, writeChanged, deltaSmall, deltaLarge, fullBits);
}

void NetQuaternionEncoder::AddDelta(NetStream* state0, NetStream* delta, NetStream& result, bool readChanged) const {
  // The sum is written to result still quantised, so a chain of deltas gathers no rounding error
  // from floats.
  NetDeltaCodec::ReadChange(ReadBase(state0), delta, readChanged, deltaSmall, deltaLarge, fullBits).Write(result);
}

int NetQuaternionEncoder::CalculateMaxDeltaSizeInBits() const {
  return NetQuaternionDelta::CalculateMaxDeltaSizeInBits(deltaSmall, deltaLarge, fullBits);
}

}  // namespace Multiplayer
