#pragma once
// What the position and rotation encoders share: the three delta components, relative (signed
// two-tier) or absolute (full width), and the changed-bit protocol around a value type's delta.
// Used by NetVector3.cpp and NetQuaternion.cpp only.
#include <cstdint>

#include "multiplayer/NetBits.h"
#include "multiplayer/NetStream.h"

namespace Multiplayer::NetDeltaCodec {

/// The differences to - from of x, y, z, when each fits `bitlarge` signed bits.
template <typename V>
bool RelativeDifferences(const V& from, const V& to, uint16_t bitlarge, int32_t (&d)[3]) {
  const int64_t dx = int64_t{to.x} - from.x, dy = int64_t{to.y} - from.y, dz = int64_t{to.z} - from.z;
  if (!NetBits::FitsSigned(dx, bitlarge) || !NetBits::FitsSigned(dy, bitlarge) || !NetBits::FitsSigned(dz, bitlarge))
    return false;
  d[0] = static_cast<int32_t>(dx);
  d[1] = static_cast<int32_t>(dy);
  d[2] = static_cast<int32_t>(dz);
  return true;
}

template <typename D>
void WriteComponents(const D& d, NetStream& stream, uint16_t bitsmall, uint16_t bitlarge, uint16_t bitfull) {
  for (int32_t v : {d.x, d.y, d.z}) {
    if (d.isRelative) {
      stream.Write(v, bitsmall, bitlarge);
    } else {
      stream.Write(v, bitfull);
    }
  }
}

template <typename D>
void ReadComponents(D& d, NetStream& stream, uint16_t bitsmall, uint16_t bitlarge, uint16_t bitfull) {
  for (int32_t* v : {&d.x, &d.y, &d.z}) *v = d.isRelative ? stream.ReadInt32(bitsmall, bitlarge) : stream.ReadInt32(bitfull);
}

/// Bit 0 (when `writeChanged`) for an unchanged value; else bit 1 (when `writeChanged`) and the delta.
template <typename V>
bool WriteChange(const V& from, const V& to, NetStream& delta, bool writeChanged, uint16_t bitsmall, uint16_t bitlarge,
                 uint16_t bitfull) {
  if (from == to) {
    if (writeChanged) delta.Write(false);
    return false;
  }
  if (writeChanged) delta.Write(true);
  V::Delta(from, to, bitlarge).Write(delta, bitsmall, bitlarge, bitfull);
  return true;
}

template <typename V>
bool WriteWorstCase(const V& from, const V& to, NetStream& delta, bool writeChanged, uint16_t bitsmall,
                    uint16_t bitlarge, uint16_t bitfull) {
  if (writeChanged) delta.Write(true);
  V::WorstCaseDelta(from, to).Write(delta, bitsmall, bitlarge, bitfull);
  return true;
}

/// `from` with the delta added; a missing delta, or a changed bit of 0, keeps `from`.
template <typename V>
V ReadChange(V from, NetStream* delta, bool readChanged, uint16_t bitsmall, uint16_t bitlarge, uint16_t bitfull) {
  if (delta && (!readChanged || delta->ReadBool()))
    from = V::AddDelta(from, V::DeltaType::Read(*delta, bitsmall, bitlarge, bitfull));
  from.bits = bitfull;
  return from;
}

}  // namespace Multiplayer::NetDeltaCodec
