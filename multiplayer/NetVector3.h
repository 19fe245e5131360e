#pragma once
// Quantised positions: the value type NetVector3 (three signed integers and the width they were
// quantised to), its difference NetVector3Delta, and NetVector3Encoder, which replicates one
// position as a full state or as a delta against the receiver's base state.
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/math/Vector3.h"
#include "multiplayer/NetFloat.h"
#include "multiplayer/NetStream.h"
#include "multiplayer/NetStreamWriter.h"

namespace Multiplayer {

struct NetVector3Delta;

struct NetVector3 {
  using DeltaType = NetVector3Delta;

  int32_t x = 0, y = 0, z = 0;
  uint16_t bits = 0;

  NetVector3() = default;
  NetVector3(int32_t x, int32_t y, int32_t z, uint16_t bits) : x(x), y(y), z(z), bits(bits) {}

  /// Equality compares the quantised components only.
  bool operator==(const NetVector3& o) const { return x == o.x && y == o.y && z == o.z; }

  static NetVector3 Quantize(const engine::Vector3& vec, float range, uint16_t bits);
  static NetVector3 Quantize(const engine::Vector3& vec, const engine::Vector3& range, uint16_t bits);
  engine::Vector3 Dequantize(float range) const;
  engine::Vector3 Dequantize(const engine::Vector3& range) const;

  /// The full state of `vec` quantised over `range` at `bits` as one field for
  /// NetStreamWriter::WriteHigh: its bits from the top of `high` (the rest zero), and their
  /// count as the result; 0 (and `high` unset) for widths above NetFloatDetail::kPackedFieldBits
  /// (and 0).
  [[gnu::always_inline]] static int PackFull(const engine::Vector3& vec, float range, uint16_t bits, uint64_t& high);
  /// Quantize(vec, range, bits) written through a frame writer: the bits Write(NetStream&) of
  /// that value appends.
  [[gnu::always_inline]] static void QuantizeInto(NetStreamWriter& out, const engine::Vector3& vec, float range, uint16_t bits);

  /// x, y, z each signed in `bits` bits.
  void Write(NetStream& stream) const;
  static NetVector3 Read(NetStream& stream, uint16_t bits);
  /// x, y, z each signed two-tier (bitsShort, bits).
  void Write(NetStream& stream, uint16_t bitsShort) const;
  static NetVector3 Read(NetStream& stream, uint16_t bitsShort, uint16_t bits);

  /// Relative when every difference to - from fits `bitlarge` signed bits, else absolute.
  static NetVector3Delta Delta(const NetVector3& from, const NetVector3& to, uint16_t bitlarge);
  static NetVector3Delta WorstCaseDelta(const NetVector3& from, const NetVector3& to);
  static NetVector3 AddDelta(const NetVector3& from, const NetVector3Delta& delta);

  /// "(x,y,z) (dx,dy, dz)" with the values dequantised over 500 units.
  std::string ToString() const;
};

struct NetVector3Delta {
  bool isRelative = false;
  int32_t x = 0, y = 0, z = 0;

  /// isRelative, then relative: each two-tier (bitsmall, bitlarge); absolute: each in bitfull.
  void Write(NetStream& stream, uint16_t bitsmall, uint16_t bitlarge, uint16_t bitfull) const;
  static NetVector3Delta Read(NetStream& stream, uint16_t bitsmall, uint16_t bitlarge, uint16_t bitfull);
  static int CalculateMaxDeltaSizeInBits(uint16_t bitsmall, uint16_t bitlarge, uint16_t bitfull);
  std::string ToString() const;
};

class NetVector3Encoder {
 public:
  engine::Vector3 startPos = engine::Vector3::zero();  ///< what a missing base state stands for
  float range;
  uint16_t fullBits, deltaSmall, deltaLarge;

  NetVector3Encoder(float range, uint16_t fullBits, uint16_t deltaSmall, uint16_t deltaLarge)
      : range(range), fullBits(fullBits), deltaSmall(deltaSmall), deltaLarge(deltaLarge) {}

  NetVector3 Quantize(const engine::Vector3& value) const { return NetVector3::Quantize(value, range, fullBits); }
  engine::Vector3 Dequantize(const NetVector3& value) const { return value.Dequantize(range); }

  void CollectState(NetStream& stream, const engine::Vector3& value) const;
  /// The same bits through a writer that holds the cursor across a frame.
  [[gnu::always_inline]] void CollectState(NetStreamWriter& writer, const engine::Vector3& value) const { CollectFull(writer, value); }
  engine::Vector3 ApplyState(NetStream& state) const;
  /// Blend with mix clamped to 0..1; a jump (squared distance above 15) is not blended.
  engine::Vector3 ApplyLerpedState(NetStream& state0, NetStream& state1, float mix) const;
  /// Writes the change from state0 (or startPos) to state1, after a changed bit when
  /// `writeChanged`. Returns whether the value changed; unchanged without `writeChanged` writes
  /// nothing at all.
  bool CalculateDelta(NetStream* state0, NetStream& state1, NetStream& delta, bool writeChanged) const;
  /// Sizing aid: an absolute delta of state1 (or startPos), after bit 1 when `writeChanged`.
  bool CalculateWorstCaseDelta(NetStream* state0, NetStream* state1, NetStream& delta, bool writeChanged) const;
  /// Rebuilds the full state from state0 (or startPos) and the delta into `result`.
  void AddDelta(NetStream* state0, NetStream* delta, NetStream& result, bool readChanged) const;
  /// Without the changed bit.
  int CalculateMaxDeltaSizeInBits() const;
  /// The full state of `value` as one field for NetStreamWriter::WriteHigh: its bits from the
  /// top of `high` (the rest zero), and their count as the result; 0 (and `high` unset) for
  /// widths above NetFloatDetail::kPackedFieldBits (and 0), which CollectState writes field by
  /// field.
  [[gnu::always_inline]] int PackFull(const engine::Vector3& value, uint64_t& high) const;

 private:
  NetVector3 ReadBase(NetStream* state0) const;
  /// The full state through a frame writer.
  [[gnu::always_inline]] void CollectFull(NetStreamWriter& out, const engine::Vector3& value) const;
};

// ---- Inline hot path ------------------------------------------------------------------------

inline NetVector3 NetVector3::Quantize(const engine::Vector3& vec, float range, uint16_t bits) {
  const NetFloat::Quantized3 q = NetFloat::Quantize3(vec.x, vec.y, vec.z, range, bits);
  return {q.x, q.y, q.z, bits};
}

inline void NetVector3::Write(NetStream& stream) const {
  if (bits > 0 && 3 * bits <= NetStream::kWideBits) {
    // The three fields packed into one value: the same bits, one insert.
    const uint64_t m = (uint64_t{1} << bits) - 1;
    stream.WriteWide(((static_cast<uint32_t>(x) & m) << (2 * bits)) | ((static_cast<uint32_t>(y) & m) << bits) |
                         (static_cast<uint32_t>(z) & m),
                     3 * bits);
    return;
  }
  stream.Write(x, bits);
  stream.Write(y, bits);
  stream.Write(z, bits);
}

// Always inline: quantising and writing one position is the hottest path of a state frame;
// inlined into the caller's loop over bodies, the steps keep the components in registers and the
// next body's division starts while this one is still being written. Narrow fields are
// quantised, masked and packed in one go (NetFloat::QuantizeHigh3): the bits of Quantize(value)
// written by NetVector3::Write.
// Straight to a stream: the packed fields of the quantised value. Through the stream's own
// window writer, which keeps its cursor in memory, this is quicker than packing from the top.
[[gnu::flatten, gnu::always_inline]] inline void NetVector3Encoder::CollectState(NetStream& stream, const engine::Vector3& value) const {
  Quantize(value).Write(stream);
}

[[gnu::always_inline]] inline int NetVector3::PackFull(const engine::Vector3& vec, float range, uint16_t bits, uint64_t& high) {
  if (!NetFloatDetail::PacksIntoOneField(bits)) [[unlikely]] return 0;
  high = NetFloat::QuantizeHigh3(NetFloatDetail::LoadLanes(vec), range, NetFloatDetail::kScales.lanes[bits]);
  return 3 * bits;
}

[[gnu::always_inline]] inline void NetVector3::QuantizeInto(NetStreamWriter& out, const engine::Vector3& vec, float range, uint16_t bits) {
  uint64_t high;
  if (const int n = PackFull(vec, range, bits, high)) [[likely]] {
    out.WriteHigh(high, n);
    return;
  }
  // Wider fields one by one, as Write writes them.
  const NetVector3 q = Quantize(vec, range, bits);
  out.Write(q.x, bits);
  out.Write(q.y, bits);
  out.Write(q.z, bits);
}

[[gnu::always_inline]] inline int NetVector3Encoder::PackFull(const engine::Vector3& value, uint64_t& high) const {
  return NetVector3::PackFull(value, range, fullBits, high);
}

[[gnu::always_inline]] inline void NetVector3Encoder::CollectFull(NetStreamWriter& out, const engine::Vector3& value) const {
  NetVector3::QuantizeInto(out, value, range, fullBits);
}

}  // namespace Multiplayer
