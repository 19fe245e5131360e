#pragma once
// Quantising encoders for one scalar (NetFloat) and one flag (NetBoolEncoder). A full state is the
// fixed-width quantised integer, so states compare and difference without dequantising; a delta is
// written against a base state the receiver already has (a missing base counts as 0 / false).
// Every read consumes exactly the bits the matching write produced.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "multiplayer/NetBits.h"
#include "multiplayer/NetStream.h"
#include "multiplayer/NetStreamWriter.h"

namespace Multiplayer {

namespace NetFloatDetail {

typedef float Lanes __attribute__((vector_size(16)));
typedef int32_t IntLanes __attribute__((vector_size(16)));

/// The widest field of which three and a two-bit prefix pack into one write of at most 56 bits,
/// which with a cursor inside a byte still fits a 64-bit window (2 + 3 x 18 = 56).
inline constexpr int kPackedFieldBits = 18;
/// Whether a field of `bits` bits is one of those (1..kPackedFieldBits).
constexpr bool PacksIntoOneField(unsigned bits) { return bits - 1 < unsigned{kPackedFieldBits}; }

/// What quantising three lanes at one width takes, side by side so that one index reaches it
/// all: the scale and the bounds in single precision in every lane (the bounds exact up to 24
/// bits, where the lane clamp uses them), the mask of a field's bits in every lane, and
/// 2^(64 - k * bits) for k = 1, 2, 3 (widths up to kPackedFieldBits; else 0): multiplying a
/// field by these places it k fields down from the top of a 64-bit value.
struct LaneRow {
  Lanes scale, lo, hi;
  IntLanes mask;
  uint64_t high[4];
  // Pads a row to 128 bytes: a width then finds its row by one shift instead of a multiply.
  uint64_t unused[4];
};
static_assert(sizeof(LaneRow) == 128, "a row of the table is a power of two bytes");

/// 2^(bits-1) for every width 0..32 (0.5 for width 0) and the clamp bounds of a field of that
/// width, made at compile time: quantising is on the path of every replicated value, and
/// powers of two are exact, so these are the very values ldexp gives at run time.
struct Scales {
  float scale[33] = {};
  double lo[33] = {}, hi[33] = {};
  LaneRow lanes[33] = {};
  constexpr Scales() {
    double p = 0.5;
    for (int bits = 0; bits <= 32; ++bits, p *= 2.0) {
      scale[bits] = static_cast<float>(p);
      lo[bits] = -p;
      hi[bits] = p - 1.0;
      const float s = static_cast<float>(p), l = static_cast<float>(-p), h = static_cast<float>(p - 1.0);
      const int32_t m = static_cast<int32_t>((uint64_t{1} << bits) - 1);
      LaneRow& row = lanes[bits];
      row.scale = Lanes{s, s, s, s};
      row.lo = Lanes{l, l, l, l};
      row.hi = Lanes{h, h, h, h};
      row.mask = IntLanes{m, m, m, m};
      for (int k = 0; k < 3; ++k) row.high[k] = bits >= 1 && bits <= kPackedFieldBits ? uint64_t{1} << (64 - (k + 1) * bits) : 0;
    }
  }
};

inline constexpr Scales kScales{};

typedef int64_t WideLanes __attribute__((vector_size(16)));

/// A vector's three components in lanes 0..2 and zero in lane 3, in two loads (eight bytes and
/// four) rather than one per component, both straight into vector registers (the last one is
/// not taken through an integer register and inserted, which costs more).
template <typename Vector3>
inline Lanes LoadLanes(const Vector3& v) {
  static_assert(sizeof(Vector3) == 3 * sizeof(float), "a vector is three packed floats");
  int64_t xy;
  float z;
  std::memcpy(&xy, &v, sizeof xy);
  std::memcpy(&z, reinterpret_cast<const char*>(&v) + sizeof xy, sizeof z);
  const WideLanes low = {xy, 0};
  const Lanes high = {z, 0.0f, 0.0f, 0.0f};
  return __builtin_shufflevector(reinterpret_cast<Lanes>(low), high, 0, 1, 4, 5);
}

}  // namespace NetFloatDetail

class NetFloat {
 public:
  float range;
  uint16_t fullBits, deltaSmall, deltaLarge;

  NetFloat(float range, uint16_t fullBits, uint16_t deltaSmall, uint16_t deltaLarge)
      : range(range), fullBits(fullBits), deltaSmall(deltaSmall), deltaLarge(deltaLarge) {}

  /// value / range * 2^(bits-1) in single precision, truncated toward zero and clamped to
  /// [-2^(bits-1), 2^(bits-1) - 1]; a value that is not a number gives 0.
  static int32_t Quantize(float value, float range, uint16_t bits) {
    NetBits::CheckBitCount(bits);
    const float f = value / range * NetFloatDetail::kScales.scale[bits];
    return Clamp(f, NetFloatDetail::kScales.lo[bits], NetFloatDetail::kScales.hi[bits]);
  }
  /// The quantised components of three values over one range (a position or a rotation).
  struct Quantized3 {
    int32_t x, y, z;
  };
  /// Quantize of three values at once: the same results, with the three divisions done as one
  /// vector division (IEEE division is correctly rounded lane by lane, so each lane equals the
  /// scalar quotient).
  static Quantized3 Quantize3(float a, float b, float c, float range, uint16_t bits) {
    NetBits::CheckBitCount(bits);
    if (bits <= 24) {
      const NetFloatDetail::IntLanes i = QuantizeLanes(NetFloatDetail::Lanes{a, b, c, 0.0f}, range, NetFloatDetail::kScales.lanes[bits]);
      return {i[0], i[1], i[2]};
    }
    const NetFloatDetail::Lanes f = ScaleLanes(NetFloatDetail::Lanes{a, b, c, 0.0f}, range, NetFloatDetail::kScales.lanes[bits]);
    const double lo = NetFloatDetail::kScales.lo[bits];
    const double hi = NetFloatDetail::kScales.hi[bits];
    return {Clamp(f[0], lo, hi), Clamp(f[1], lo, hi), Clamp(f[2], lo, hi)};
  }
  /// The three quantised values as three fields of `bits` (1..kPackedFieldBits) bits each,
  /// two's complement, packed from bit 63 downward in the order a, b, c; the bits below them are
  /// zero. Writing the top 3 * bits bits writes exactly what writing each value of Quantize3 in
  /// `bits` bits does.
  static uint64_t QuantizeHigh3(float a, float b, float c, float range, uint16_t bits) {
    return QuantizeHigh3(NetFloatDetail::Lanes{a, b, c, 0.0f}, range, bits);
  }
  /// The same of the values in lanes 0..2 of `v` (lane 3 is not used).
  static uint64_t QuantizeHigh3(NetFloatDetail::Lanes v, float range, uint16_t bits) {
    if (bits < 1 || bits > NetFloatDetail::kPackedFieldBits) throw std::logic_error("Bit count out of range");
    return QuantizeHigh3(v, range, NetFloatDetail::kScales.lanes[bits]);
  }
  /// The same at the width of `row`, a row of kScales.lanes of a width 1..kPackedFieldBits,
  /// which encoders that checked the width once look up once.
  static uint64_t QuantizeHigh3(NetFloatDetail::Lanes v, float range, const NetFloatDetail::LaneRow& row) {
    return PackHigh3(QuantizeLanes(v, range, row), row);
  }
  /// Lanes 0..2 of `quantised` (values of the row's width) packed from the top as QuantizeHigh3
  /// packs them.
  static uint64_t PackHigh3(NetFloatDetail::IntLanes quantised, const NetFloatDetail::LaneRow& row) {
    const NetFloatDetail::IntLanes i = quantised & row.mask;
    // Fields of up to 18 bits times powers of two that place them: no product overflows, and
    // a multiplication by a table entry is cheaper than a shift by a computed count.
    return static_cast<uint32_t>(i[0]) * row.high[0] + static_cast<uint32_t>(i[1]) * row.high[1] +
           static_cast<uint32_t>(i[2]) * row.high[2];
  }
  /// value / range * 2^(bits-1) in every lane at the width of `row` (the first step of
  /// quantising; correctly rounded, so a lane of -x gives exactly minus that of x).
  static NetFloatDetail::Lanes ScaleLanes(NetFloatDetail::Lanes v, float range, const NetFloatDetail::LaneRow& row) {
    const NetFloatDetail::Lanes r = {range, range, range, range};
    return v / r * row.scale;
  }
  /// The rest of quantising lanes that ScaleLanes gave (widths up to 24 bits), as QuantizeLanes.
  static NetFloatDetail::IntLanes QuantizeScaledLanes(NetFloatDetail::Lanes scaled, const NetFloatDetail::LaneRow& row) {
    return ClampAndTruncate(NumberOrZero(scaled), row);
  }
  /// value * range / 2^(bits-1).
  static float Dequantize(int32_t value, float range, uint16_t bits) {
    NetBits::CheckBitCount(bits);
    return static_cast<float>(value) * range / NetFloatDetail::kScales.scale[bits];
  }

  void CollectState(NetStream& stream, float value) const;
  /// The same bits through a writer that holds the cursor across a frame.
  void CollectState(NetStreamWriter& writer, float value) const { writer.Write(Quantize(value, range, fullBits), fullBits); }
  float ApplyState(NetStream& state) const;
  /// Both states dequantised and blended, mix clamped to 0..1.
  float ApplyLerpedState(NetStream& state0, NetStream& state1, float mix) const;
  /// Bit 0 when unchanged; else bit 1 and either the full value (deltaSmall == fullBits) or a
  /// relative bit with the difference (deltaSmall, or two-tier deltaSmall/deltaLarge) or the full
  /// value when the difference does not fit deltaLarge.
  void CalculateDelta(NetStream* state0, NetStream& state1, NetStream& delta) const;
  /// Reads the delta against state0 (a missing delta keeps the base) and writes the full result.
  void AddDelta(NetStream* state0, NetStream* delta, NetStream& result) const;
  int CalculateMaxDeltaSizeInBits() const;

 private:
  /// The quantised values in three lanes, bits 0..24. Both bounds are exact floats up to 24
  /// bits, so comparing in float orders exactly as in double, and the three clamps run as lanes
  /// too, without a branch: not a number becomes 0, then the bounds (whole numbers, so
  /// truncating a clamped lane equals clamping the truncated value), then one truncating
  /// conversion. Every clamped lane fits an int32.
  static NetFloatDetail::IntLanes QuantizeLanes(NetFloatDetail::Lanes v, float range, const NetFloatDetail::LaneRow& row) {
    return QuantizeScaledLanes(ScaleLanes(v, range, row), row);
  }
  static NetFloatDetail::Lanes NumberOrZero(NetFloatDetail::Lanes f) {
    const NetFloatDetail::Lanes zero = {0.0f, 0.0f, 0.0f, 0.0f};
    return f == f ? f : zero;
  }
  /// Lanes that are numbers, clamped to the row's bounds and truncated.
  static NetFloatDetail::IntLanes ClampAndTruncate(NetFloatDetail::Lanes g, const NetFloatDetail::LaneRow& row) {
    // Written as the maximum and minimum instructions take their operands, so the bounds are
    // read straight from the table (no lane is not a number, so the order is free).
    g = g > row.lo ? g : row.lo;
    g = g < row.hi ? g : row.hi;
    return __builtin_convertvector(g, NetFloatDetail::IntLanes);
  }
  /// A scaled value truncated toward zero and clamped to the field's bounds; not a number
  /// gives 0.
  template <typename Bound>
  static int32_t Clamp(float f, Bound lo, Bound hi) {
    if (std::isnan(f)) return 0;
    if (f <= lo) return static_cast<int32_t>(lo);
    if (f >= hi) return static_cast<int32_t>(hi);
    return static_cast<int32_t>(static_cast<int64_t>(f));
  }
};

class NetBoolEncoder {
 public:
  void CollectState(NetStream& stream, bool value) const { stream.Write(value); }
  bool ApplyState(NetStream& state) const { return state.ReadBool(); }
  /// Flags are not blended: the newer state's value.
  bool ApplyLerpedState(NetStream& state0, NetStream& state1, float mix) const;
  /// Writes old XOR new (old = false without state0) and returns it; `writeChanged` changes nothing.
  bool CalculateDelta(NetStream* state0, NetStream& state1, NetStream& delta, bool writeChanged) const;
  void AddDelta(NetStream* state0, NetStream* delta, NetStream& result, bool readChanged) const;
  int CalculateMaxDeltaSizeInBits() const { return 1; }
};

}  // namespace Multiplayer
