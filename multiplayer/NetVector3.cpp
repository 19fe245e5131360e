/*
 * Turns positions into signed integers and back, and codes them in a bit stream either whole or as
 * a change from a base. The encoder builds on the value types: it reads the base and target
 * states, lets NetDeltaCodec write the change, and on the other end adds that change to the same
 * base to get a full state again. Ranges, widths and startPos are not written to the stream, so
 * both ends must be set up alike. Components go in the order x, y, z throughout.
 */
#include "multiplayer/NetVector3.h"

#include <algorithm>

#include "multiplayer/NetBits.h"
#include "multiplayer/NetDeltaCodec.h"
#include "multiplayer/NetFloat.h"
#include "multiplayer/NetText.h"

namespace Multiplayer {

using engine::Vector3;

// Each axis has its own range but all share one width, so the step size differs between axes.
// Dequantize needs the same range vector to undo it.
NetVector3 NetVector3::Quantize(const Vector3& vec, const Vector3& range, uint16_t bits) {
  return {NetFloat::Quantize(vec.x, range.x, bits), NetFloat::Quantize(vec.y, range.y, bits),
          NetFloat::Quantize(vec.z, range.z, bits), bits};
}

Vector3 NetVector3::Dequantize(float range) const {
  return {NetFloat::Dequantize(x, range, bits), NetFloat::Dequantize(y, range, bits),
          NetFloat::Dequantize(z, range, bits)};
}

Vector3 NetVector3::Dequantize(const Vector3& range) const {
  return {NetFloat::Dequantize(x, range.x, bits), NetFloat::Dequantize(y, range.y, bits),
          NetFloat::Dequantize(z, range.z, bits)};
}

NetVector3 NetVector3::Read(NetStream& stream, uint16_t bits) {
  NetVector3 v;
  // Narrow fields are fetched in one read, with x in the top bits. At 10 bits, 30 bits are read
  // and x, y and z start at bits 20, 10 and 0. The test mirrors the one in Write; a width of 0
  // takes the other branch.
  if (bits > 0 && 3 * bits <= NetStream::kWideBits) {
    const uint64_t w = stream.ReadWide(3 * bits);
    v.x = NetBits::SignExtend(w >> (2 * bits), bits);
    // The shifted word still holds x above y, so this relies on SignExtend looking at the low bits
    // alone.
    v.y = NetBits::SignExtend(w >> bits, bits);
    v.z = NetBits::SignExtend(w, bits);
  } else {
    v.x = stream.ReadInt32(bits);
    v.y = stream.ReadInt32(bits);
    v.z = stream.ReadInt32(bits);
  }
  // The width comes from the argument, and must be kept because Write and Dequantize depend on it.
  v.bits = bits;
  return v;
}

void NetVector3::Write(NetStream& stream, uint16_t bitsShort) const {
  stream.Write(x, bitsShort, bits);
  stream.Write(y, bitsShort, bits);
  stream.Write(z, bitsShort, bits);
}

NetVector3 NetVector3::Read(NetStream& stream, uint16_t bitsShort, uint16_t bits) {
  NetVector3 v;
  v.x = stream.ReadInt32(bitsShort, bits);
  v.y = stream.ReadInt32(bitsShort, bits);
  v.z = stream.ReadInt32(bitsShort, bits);
  v.bits = bits;
  return v;
}

// One axis decides for all three: with a bitlarge of 8, a difference of 200 on x makes y and z
// absolute too.
NetVector3Delta NetVector3::Delta(const NetVector3& from, const NetVector3& to, uint16_t bitlarge) {
  int32_t d[3];
  if (NetDeltaCodec::RelativeDifferences(from, to, bitlarge, d)) return {true, d[0], d[1], d[2]};
  return WorstCaseDelta(from, to);
}

// Ignores the base, so even equal states give the absolute form.
NetVector3Delta NetVector3::WorstCaseDelta(const NetVector3&, const NetVector3& to) { return {false, to.x, to.y, to.z}; }

// An absolute delta replaces the base, a relative one is added: from x = 100, a delta of -30 gives
// -30 or 70 respectively. The width is taken from the base in both cases, since a delta holds
// none.
NetVector3 NetVector3::AddDelta(const NetVector3& from, const NetVector3Delta& delta) {
  if (!delta.isRelative) return {delta.x, delta.y, delta.z, from.bits};
  return {NetBits::WrappingAdd(from.x, delta.x), NetBits::WrappingAdd(from.y, delta.y),
          NetBits::WrappingAdd(from.z, delta.z), from.bits};
}

std::string NetVector3::ToString() const {
  Vector3 v = Dequantize(500.0f);
  return "(" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z) + ") (" + NetText::Float(v.x) +
         "," + NetText::Float(v.y) + ", " + NetText::Float(v.z) + ")";
}

void NetVector3Delta::Write(NetStream& stream, uint16_t bitsmall, uint16_t bitlarge, uint16_t bitfull) const {
  stream.Write(isRelative);
  NetDeltaCodec::WriteComponents(*this, stream, bitsmall, bitlarge, bitfull);
}

NetVector3Delta NetVector3Delta::Read(NetStream& stream, uint16_t bitsmall, uint16_t bitlarge, uint16_t bitfull) {
  NetVector3Delta d;
  // Must be read first, because the flag decides which widths the components were written in.
  d.isRelative = stream.ReadBool();
  NetDeltaCodec::ReadComponents(d, stream, bitsmall, bitlarge, bitfull);
  return d;
}

int NetVector3Delta::CalculateMaxDeltaSizeInBits(uint16_t, uint16_t bitlarge, uint16_t bitfull) {
  // Takes the larger of the two forms: absolute needs bitfull per component, relative needs
  // bitlarge plus one bit selecting the tier. With bitlarge 8 and bitfull 18 that is max(18, 9) *
  // 3 + 1 = 55, the last bit being isRelative.
  return std::max<int>(bitfull, bitlarge + 1) * 3 + 1;
}

std::string NetVector3Delta::ToString() const {
  // A delta has no width of its own, so the second group assumes 18 bits over 500 units; the first
  // group shows the raw integers.
  return std::string(isRelative ? "True" : "False") + " (" + std::to_string(x) + "," + std::to_string(y) + "," +
         std::to_string(z) + ") (" + NetText::Float(NetFloat::Dequantize(x, 500.0f, 18)) + "," +
         NetText::Float(NetFloat::Dequantize(y, 500.0f, 18)) + "," + NetText::Float(NetFloat::Dequantize(z, 500.0f, 18)) +
         ")";
}

// ---- Encoder ----------------------------------------------------------------------------------

NetVector3 NetVector3Encoder::ReadBase(NetStream* state0) const {
  // startPos is quantised just like a sent state, so both ends start from identical integers.
  // Reading advances state0, so a caller must do this once per field.
  return state0 ? NetVector3::Read(*state0, fullBits) : Quantize(startPos);
}

Vector3 NetVector3Encoder::ApplyState(NetStream& state) const { return Dequantize(NetVector3::Read(state, fullBits)); }

Vector3 NetVector3Encoder::ApplyLerpedState(NetStream& state0, NetStream& state1, float mix) const {
  Vector3 a = ApplyState(state0);
  Vector3 b = ApplyState(state1);
  // The limit is on the squared distance, about 3.87 units. A move of 3 units (9) is blended; one
  // of 4 (16) jumps straight to b, even when mix is 0.
  if ((b - a).SqrMagnitude() > 15.0f) return b;
  return Vector3::Lerp(a, b, mix);
}

// Both states are read in full even if nothing changed, which leaves their cursors at the next
// field. The comparison sees quantised integers, so a movement too small to alter them counts as
// no change.
bool NetVector3Encoder::CalculateDelta(NetStream* state0, NetStream& state1, NetStream& delta, bool writeChanged) const {
  NetVector3 from = ReadBase(state0);
  NetVector3 to = NetVector3::Read(state1, fullBits);
  return NetDeltaCodec::WriteChange(from, to, delta, writeChanged, deltaSmall, deltaLarge, fullBits);
}

bool NetVector3Encoder::CalculateWorstCaseDelta(NetStream* state0, NetStream* state1, NetStream& delta,
                                                bool writeChanged) const {
  NetVector3 from = ReadBase(state0);
  NetVector3 to = state1 ? NetVector3::Read(*state1, fullBits) : Quantize(startPos);
  return NetDeltaCodec::WriteWorstCase(from, to, delta, writeChanged, deltaSmall, deltaLarge, fullBits);
}

void NetVector3Encoder::AddDelta(NetStream* state0, NetStream* delta, NetStream& result, bool readChanged) const {
  // The result is written as a full state, so it can serve as the base of a later delta.
  // readChanged has to match the writeChanged used by the sender.
  NetDeltaCodec::ReadChange(ReadBase(state0), delta, readChanged, deltaSmall, deltaLarge, fullBits).Write(result);
}

int NetVector3Encoder::CalculateMaxDeltaSizeInBits() const {
  return NetVector3Delta::CalculateMaxDeltaSizeInBits(deltaSmall, deltaLarge, fullBits);
}

}  // namespace Multiplayer
