#pragma once
// Quantised rotations, smallest-three: the index of the largest component (`sel`, 0 x .. 3 w) is
// sent in 2 bits and the other three, made to go with a positive dropped component, as signed
// integers over +-0.707107. NetQuaternionDelta is the difference of two, NetQuaternionEncoder
// replicates one rotation as a full state or a delta against the receiver's base state.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/math/Quaternion.h"
#include "multiplayer/NetFloat.h"
#include "multiplayer/NetStream.h"
#include "multiplayer/NetStreamWriter.h"

namespace Multiplayer {

struct NetQuaternionDelta;

struct NetQuaternion {
  using DeltaType = NetQuaternionDelta;

  /// Range of the kept components: the decimal 0.707107 in single precision.
  static constexpr float quatrange = 0.707107f;

  uint8_t sel = 3;
  int32_t x = 0, y = 0, z = 0;
  uint16_t bits = 0;

  NetQuaternion() = default;
  NetQuaternion(uint8_t sel, int32_t a, int32_t b, int32_t c, uint16_t bits) : sel(sel), x(a), y(b), z(c), bits(bits) {}
  /// Quantises a, b, c over quatrange, negated first when the dropped component is negative.
  NetQuaternion(uint8_t sel, float a, float b, float c, float drop, uint16_t bits);

  /// Equality compares sel and the three quantised components.
  bool operator==(const NetQuaternion& o) const { return sel == o.sel && x == o.x && y == o.y && z == o.z; }

  static NetQuaternion Quantize(const engine::Quaternion& q, uint16_t bits);
  /// What Quantize sends before quantising: the selector and the three kept components in
  /// order, negated when the dropped one is negative.
  struct Kept {
    uint8_t sel;
    float a, b, c;
  };
  static Kept SmallestThree(const engine::Quaternion& q);
  /// The rotation rebuilt; always finite and of unit length, also from corrupt components.
  engine::Quaternion Dequantize() const;

  /// The full state of `q` at `bits` as one field for NetStreamWriter::WriteHigh: its bits
  /// from the top of `high` (the rest zero), and their count as the result, with the quantised
  /// value in `quantised`; 0 (and both unset) for widths above NetFloatDetail::kPackedFieldBits
  /// (and 0).
  [[gnu::always_inline]] static int PackFull(const engine::Quaternion& q, uint16_t bits, uint64_t& high, NetQuaternion& quantised);
  /// Quantize(q, bits) written through a frame writer (the bits Write(NetStream&) of that value
  /// appends); returns that value.
  [[gnu::always_inline]] static NetQuaternion QuantizeInto(NetStreamWriter& out, const engine::Quaternion& q, uint16_t bits);

  /// sel in 2 bits, then x, y, z each signed in `bits` bits.
  void Write(NetStream& stream) const;
  static NetQuaternion Read(NetStream& stream, uint16_t bits);

  /// Relative when all three differences fit `bitlarge` signed bits; sel is always `to`'s.
  static NetQuaternionDelta Delta(const NetQuaternion& from, const NetQuaternion& to, uint16_t bitlarge);
  static NetQuaternionDelta WorstCaseDelta(const NetQuaternion& from, const NetQuaternion& to);
  /// sel comes from the delta; bits from `from`.
  static NetQuaternion AddDelta(const NetQuaternion& from, const NetQuaternionDelta& delta);

  std::string ToString() const;
};

struct NetQuaternionDelta {
  bool isRelative = false;
  uint8_t sel = 3;
  int32_t x = 0, y = 0, z = 0;

  /// isRelative, sel in 2 bits, then relative: each two-tier (bitsmall, bitlarge); absolute: bitfull.
  void Write(NetStream& stream, uint16_t bitsmall, uint16_t bitlarge, uint16_t bitfull) const;
  static NetQuaternionDelta Read(NetStream& stream, uint16_t bitsmall, uint16_t bitlarge, uint16_t bitfull);
  static int CalculateMaxDeltaSizeInBits(uint16_t bitsmall, uint16_t bitlarge, uint16_t bitfull);
  std::string ToString() const;
};

class NetQuaternionEncoder {
 public:
  engine::Quaternion startRot = engine::Quaternion::identity();  ///< what a missing base stands for
  uint16_t fullBits, deltaSmall, deltaLarge;

  NetQuaternionEncoder(uint16_t fullBits, uint16_t deltaSmall, uint16_t deltaLarge)
      : fullBits(fullBits), deltaSmall(deltaSmall), deltaLarge(deltaLarge) {}

  void CollectState(NetStream& stream, const engine::Quaternion& value) const;
  /// The same bits through a writer that holds the cursor across a frame.
  [[gnu::always_inline]] void CollectState(NetStreamWriter& writer, const engine::Quaternion& value) const { CollectFull(writer, value); }
  engine::Quaternion ApplyState(NetStream& state) const;
  /// Spherical blend, mix clamped to 0..1.
  engine::Quaternion ApplyLerpedState(NetStream& state0, NetStream& state1, float mix) const;
  bool CalculateDelta(NetStream* state0, NetStream& state1, NetStream& delta, bool writeChanged) const;
  bool CalculateWorstCaseDelta(NetStream* state0, NetStream* state1, NetStream& delta, bool writeChanged) const;
  void AddDelta(NetStream* state0, NetStream* delta, NetStream& result, bool readChanged) const;
  /// Without the changed bit.
  int CalculateMaxDeltaSizeInBits() const;
  /// The full state of `value` as one field for NetStreamWriter::WriteHigh: its bits from the
  /// top of `high` (the rest zero), and their count as the result; 0 (and `high` unset) for
  /// widths above NetFloatDetail::kPackedFieldBits (and 0), which CollectState writes field by
  /// field.
  [[gnu::always_inline]] int PackFull(const engine::Quaternion& value, uint64_t& high) const;

 private:
  NetQuaternion ReadBase(NetStream* state0) const;
  /// The full state through a frame writer.
  [[gnu::always_inline]] void CollectFull(NetStreamWriter& out, const engine::Quaternion& value) const;
};

// ---- Inline hot path ------------------------------------------------------------------------

namespace NetQuaternionDetail {
/// q and -q are the same rotation; sending the one with a positive dropped component lets the
/// receiver rebuild it with a plain square root. Selects rather than a branch: the sign of a
/// rotation's component is not predictable.
inline void MakeDropPositive(float drop, float& a, float& b, float& c) {
  const bool flip = drop < 0;
  a = flip ? -a : a;
  b = flip ? -b : b;
  c = flip ? -c : c;
}
/// Bit i set where lane i (0..3) of a comparison result is set.
inline unsigned LaneBits(NetFloatDetail::IntLanes m) {
#if defined(__SSE__)
  return static_cast<unsigned>(__builtin_ia32_movmskps(reinterpret_cast<NetFloatDetail::Lanes>(m)));
#else
  return (m[0] & 1u) | (m[1] & 2u) | (m[2] & 4u) | (m[3] & 8u);
#endif
}
/// For each selector, the lanes at or after it (where a kept component is the next one).
inline constexpr NetFloatDetail::IntLanes kFromSelector[4] = {{-1, -1, -1, -1}, {0, -1, -1, -1}, {0, 0, -1, -1}, {0, 0, 0, -1}};

/// The four components as lanes.
inline NetFloatDetail::Lanes RotationLanes(const engine::Quaternion& q) {
  static_assert(sizeof(engine::Quaternion) == sizeof(NetFloatDetail::Lanes), "a rotation is four packed floats");
  NetFloatDetail::Lanes v;
  std::memcpy(&v, &q, sizeof v);
  return v;
}

/// The smallest-three choice of a rotation's lanes: the selector; which lanes hold the next
/// component rather than their own (from the selector on); and whether the kept components
/// change sign (every lane set when the dropped one is below zero).
struct Choice {
  unsigned sel;
  NetFloatDetail::IntLanes next, flip;
};
inline Choice Choose(NetFloatDetail::Lanes v) {
  using NetFloatDetail::IntLanes;
  using NetFloatDetail::Lanes;
  const IntLanes magnitudeBits = {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF};
  const Lanes a = reinterpret_cast<Lanes>(reinterpret_cast<IntLanes>(v) & magnitudeBits);
  // Lane i: whether component i is strictly larger than every later one (lane 3: never). Strict
  // comparisons: on equal magnitudes the later component is dropped, and one that is not a
  // number is never larger. The selector is the first such lane, 3 when there is none. Which
  // component is largest changes from body to body and defeats a branch predictor: nothing
  // here branches on it. (The shuffles are of integer lanes: those do not overwrite their
  // source.)
  const IntLanes ai = reinterpret_cast<IntLanes>(a);
  const IntLanes larger = (a > reinterpret_cast<Lanes>(__builtin_shufflevector(ai, ai, 1, 2, 3, 3))) &
                          (a > reinterpret_cast<Lanes>(__builtin_shufflevector(ai, ai, 2, 3, 3, 3))) &
                          (a > reinterpret_cast<Lanes>(__builtin_shufflevector(ai, ai, 3, 3, 3, 3)));
  const unsigned sel = static_cast<unsigned>(__builtin_ctz(LaneBits(larger) | 8u));
  // q and -q are the same rotation; the one with a positive dropped component goes on the wire,
  // so that the receiver rebuilds it with a plain square root. Below zero, not -0 or not a
  // number.
  const Lanes zero = {0.0f, 0.0f, 0.0f, 0.0f};
  const int32_t flip = -static_cast<int32_t>((LaneBits(v < zero) >> sel) & 1u);
  return {sel, kFromSelector[sel], IntLanes{flip, flip, flip, flip}};
}

/// What NetQuaternion::SmallestThree gives, the kept components in lanes 0..2 (lane 3 unused).
struct KeptLanes {
  unsigned sel;
  NetFloatDetail::Lanes kept;
};
/// The kept lanes of `v` by choice `c`: lane i holds lane i before the selector and lane i + 1
/// from it on, its sign bit flipped with the dropped component's. `v` may be the rotation's own
/// lanes or those lanes scaled lane by lane (a scaled lane of -x is minus that of x).
inline NetFloatDetail::Lanes KeepLanes(NetFloatDetail::Lanes v, const Choice& c) {
  using NetFloatDetail::IntLanes;
  const IntLanes vi = reinterpret_cast<IntLanes>(v);
  const IntLanes kept = (__builtin_shufflevector(vi, vi, 1, 2, 3, 3) & c.next) | (vi & ~c.next);
  const IntLanes signBits = {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN};
  return reinterpret_cast<NetFloatDetail::Lanes>(kept ^ (c.flip & signBits));
}
inline KeptLanes SmallestThreeLanes(const engine::Quaternion& q) {
  const NetFloatDetail::Lanes v = RotationLanes(q);
  const Choice c = Choose(v);
  return {c.sel, KeepLanes(v, c)};
}
}  // namespace NetQuaternionDetail

inline NetQuaternion::NetQuaternion(uint8_t sel, float a, float b, float c, float drop, uint16_t bits) : sel(sel), bits(bits) {
  NetQuaternionDetail::MakeDropPositive(drop, a, b, c);
  const NetFloat::Quantized3 q = NetFloat::Quantize3(a, b, c, quatrange, bits);
  x = q.x;
  y = q.y;
  z = q.z;
}

inline NetQuaternion::Kept NetQuaternion::SmallestThree(const engine::Quaternion& q) {
  const NetQuaternionDetail::KeptLanes k = NetQuaternionDetail::SmallestThreeLanes(q);
  return {static_cast<uint8_t>(k.sel), k.kept[0], k.kept[1], k.kept[2]};
}

inline NetQuaternion NetQuaternion::Quantize(const engine::Quaternion& q, uint16_t bits) {
  const Kept k = SmallestThree(q);
  const NetFloat::Quantized3 v = NetFloat::Quantize3(k.a, k.b, k.c, quatrange, bits);
  return NetQuaternion(k.sel, v.x, v.y, v.z, bits);
}

inline void NetQuaternion::Write(NetStream& stream) const {
  if (bits > 0 && 2 + 3 * bits <= NetStream::kWideBits) {
    // Selector and the three fields packed into one value: the same bits, one insert.
    const uint64_t m = (uint64_t{1} << bits) - 1;
    stream.WriteWide((uint64_t{sel & 3u} << (3 * bits)) | ((static_cast<uint32_t>(x) & m) << (2 * bits)) |
                         ((static_cast<uint32_t>(y) & m) << bits) | (static_cast<uint32_t>(z) & m),
                     2 + 3 * bits);
    return;
  }
  stream.Write(static_cast<uint32_t>(sel), 2);
  stream.Write(x, bits);
  stream.Write(y, bits);
  stream.Write(z, bits);
}

// Always inline, as a position's: the selection, quantising and writing of one rotation.
// Narrow fields are quantised, masked and packed in one go, after the selector: the bits of
// Quantize(value) written by NetQuaternion::Write.
// Straight to a stream: the packed fields of the quantised value. Through the stream's own
// window writer, which keeps its cursor in memory, this is quicker than packing from the top.
[[gnu::flatten, gnu::always_inline]] inline void NetQuaternionEncoder::CollectState(NetStream& stream, const engine::Quaternion& value) const {
  NetQuaternion::Quantize(value, fullBits).Write(stream);
}

[[gnu::always_inline]] inline int NetQuaternion::PackFull(const engine::Quaternion& q, uint16_t bits, uint64_t& high, NetQuaternion& quantised) {
  if (!NetFloatDetail::PacksIntoOneField(bits)) [[unlikely]] return 0;
  const NetFloatDetail::LaneRow& row = NetFloatDetail::kScales.lanes[bits];
  // All four components are scaled before the choice is known and the kept ones picked from
  // the scaled lanes: the division then runs beside the choice instead of after it. Scaling is
  // correctly rounded and sign-symmetric, so the picked lanes are exactly the scaled kept
  // components; clamping (which is not symmetric) still comes after the sign change.
  const NetFloatDetail::Lanes v = NetQuaternionDetail::RotationLanes(q);
  const NetFloatDetail::Lanes scaled = NetFloat::ScaleLanes(v, quatrange, row);
  const NetQuaternionDetail::Choice c = NetQuaternionDetail::Choose(v);
  const NetFloatDetail::IntLanes i = NetFloat::QuantizeScaledLanes(NetQuaternionDetail::KeepLanes(scaled, c), row);
  high = (uint64_t{c.sel} << 62) | (NetFloat::PackHigh3(i, row) >> 2);
  quantised = NetQuaternion(static_cast<uint8_t>(c.sel), i[0], i[1], i[2], bits);
  return 2 + 3 * bits;
}

[[gnu::always_inline]] inline NetQuaternion NetQuaternion::QuantizeInto(NetStreamWriter& out, const engine::Quaternion& q, uint16_t bits) {
  uint64_t high;
  NetQuaternion quantised;
  if (const int n = PackFull(q, bits, high, quantised)) [[likely]] {
    out.WriteHigh(high, n);
    return quantised;
  }
  // Wider fields one by one, as Write writes them.
  quantised = Quantize(q, bits);
  out.Write(static_cast<uint32_t>(quantised.sel), 2);
  out.Write(quantised.x, bits);
  out.Write(quantised.y, bits);
  out.Write(quantised.z, bits);
  return quantised;
}

[[gnu::always_inline]] inline int NetQuaternionEncoder::PackFull(const engine::Quaternion& value, uint64_t& high) const {
  NetQuaternion unused;
  return NetQuaternion::PackFull(value, fullBits, high, unused);
}

[[gnu::always_inline]] inline void NetQuaternionEncoder::CollectFull(NetStreamWriter& out, const engine::Quaternion& value) const {
  NetQuaternion::QuantizeInto(out, value, fullBits);
}

}  // namespace Multiplayer
