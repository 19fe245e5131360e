#pragma once
// NetPoseBatch: the full states of up to eight bodies that send a position and a rotation at one
// setting (CollectPoseState's fields), quantised side by side. A body's own quantising is a
// chain of a dozen vector steps on one value each; eight bodies in the lanes of one vector share
// every step, and the two fields of each body come out already packed for the frame writer,
// which then only places them.
//
// Every lane goes through the very operations of the one-body path in the same order (division
// by the range, multiplication by the width's scale, not-a-number to zero, the clamp, one
// truncating conversion; the same strict comparisons choosing a rotation's dropped component),
// so the bits are exactly those CollectPoseState writes for each body on its own.
#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "multiplayer/NetFloat.h"
#include "multiplayer/NetQuaternion.h"
#include "multiplayer/NetStreamWriter.h"

namespace Multiplayer {

/// What a body hands a run that batches poses: its rotation and position as vector lanes and
/// the setting they are quantised at.
struct NetPoseSource {
  NetFloatDetail::Lanes rotation;  ///< x, y, z, w
  NetFloatDetail::Lanes position;  ///< x, y, z, 0
  /// The range's bits, then the position's width and the rotation's (16 bits each): one word,
  /// stored and compared as one (a load of two narrower stores would wait for both).
  uint64_t setting;

  void Set(const engine::Vector3& p, const engine::Quaternion& q, float positionRange, uint16_t positionWidth, uint16_t rotationWidth) {
    rotation = NetQuaternionDetail::RotationLanes(q);
    position = NetFloatDetail::LoadLanes(p);
    setting = uint64_t{std::bit_cast<uint32_t>(positionRange)} | uint64_t{positionWidth} << 32 | uint64_t{rotationWidth} << 48;
  }
  float Range() const { return std::bit_cast<float>(static_cast<uint32_t>(setting)); }
  unsigned PositionBits() const { return static_cast<unsigned>(setting >> 32) & 0xFFFFu; }
  unsigned RotationBits() const { return static_cast<unsigned>(setting >> 48); }
};

class NetPoseBatch {
 public:
  static constexpr int kSize = 8;

  /// Where the next pose is to be put (by a body's PoseState), while the batch is not full; it
  /// joins the batch by Add.
  NetPoseSource& Next() { return slots[count]; }
  /// Whether the pose in Next() joins the batch: the first one when both widths pack into
  /// single fields (else the body writes itself field by field), a later one when it has the
  /// first one's setting. The range is compared by its bits: +0 and -0 divide differently, and
  /// a range that is not a number still divides as itself.
  bool NextJoins() const {
    const NetPoseSource& pose = slots[count];
    if (count == 0)
      return NetFloatDetail::PacksIntoOneField(pose.PositionBits()) && NetFloatDetail::PacksIntoOneField(pose.RotationBits());
    return pose.setting == slots[0].setting;
  }
  /// The pose in Next() (which NextJoins) joins the batch.
  void Add() { ++count; }
  /// Empties the batch (after WriteAll).
  void Clear() { count = 0; }
  int Count() const { return count; }
  bool Full() const { return count == kSize; }

  /// Quantises the poses held and writes them in order, each as CollectPoseState would. With
  /// `quantised`, the rotation of pose i as quantised goes to quantised[i].
  [[gnu::always_inline]] void WriteAll(NetStreamWriter& out, NetQuaternion* quantised = nullptr);

 private:
  // Eight lanes: two vector registers' worth where the processor has only narrower ones. Every
  // helper is inlined into the run, so how such values would be passed to a call does not arise.
  typedef float Lanes8 __attribute__((vector_size(32)));
  typedef int32_t IntLanes8 __attribute__((vector_size(32)));
  typedef uint32_t UintLanes8 __attribute__((vector_size(32)));
  typedef uint64_t WordLanes4 __attribute__((vector_size(32)));
  typedef uint64_t WordLanes2 __attribute__((vector_size(16)));

  /// Lane k of `field` of pose i in lane i of the k-th output: slots 0..3 and 4..7 side by side
  /// in the two halves, each half transposed on its own (no shuffle across the halves).
  [[gnu::always_inline]] void Columns(NetFloatDetail::Lanes NetPoseSource::*field, Lanes8& x, Lanes8& y, Lanes8& z, Lanes8& w) const {
    Lanes8 r0, r1, r2, r3;
    const auto join = [&](int i, Lanes8& out) { out = __builtin_shufflevector(slots[i].*field, slots[i + 4].*field, 0, 1, 2, 3, 4, 5, 6, 7); };
    join(0, r0);
    join(1, r1);
    join(2, r2);
    join(3, r3);
    const Lanes8 t0 = __builtin_shufflevector(r0, r1, 0, 8, 1, 9, 4, 12, 5, 13);
    const Lanes8 t1 = __builtin_shufflevector(r2, r3, 0, 8, 1, 9, 4, 12, 5, 13);
    const Lanes8 t2 = __builtin_shufflevector(r0, r1, 2, 10, 3, 11, 6, 14, 7, 15);
    const Lanes8 t3 = __builtin_shufflevector(r2, r3, 2, 10, 3, 11, 6, 14, 7, 15);
    x = __builtin_shufflevector(t0, t1, 0, 1, 8, 9, 4, 5, 12, 13);
    y = __builtin_shufflevector(t0, t1, 2, 3, 10, 11, 6, 7, 14, 15);
    z = __builtin_shufflevector(t2, t3, 0, 1, 8, 9, 4, 5, 12, 13);
    w = __builtin_shufflevector(t2, t3, 2, 3, 10, 11, 6, 7, 14, 15);
  }
  /// `v` in every lane (its bits as they are: -0 stays -0).
  [[gnu::always_inline]] static void Broadcast(float v, Lanes8& out) {
    const NetFloatDetail::Lanes one = {v, 0.0f, 0.0f, 0.0f};
    out = __builtin_shufflevector(one, one, 0, 0, 0, 0, 0, 0, 0, 0);
  }
  /// The bounds of quantising at one width, in every lane.
  struct Bounds {
    Lanes8 scale, lo, hi;
    UintLanes8 mask;
  };
  /// The row of a width, each four-lane entry (the same value in every lane) in both halves.
  [[gnu::always_inline]] static void LoadBounds(unsigned bits, Bounds& b) {
    const NetFloatDetail::LaneRow& row = NetFloatDetail::kScales.lanes[bits];
    b.scale = __builtin_shufflevector(row.scale, row.scale, 0, 1, 2, 3, 0, 1, 2, 3);
    b.lo = __builtin_shufflevector(row.lo, row.lo, 0, 1, 2, 3, 0, 1, 2, 3);
    b.hi = __builtin_shufflevector(row.hi, row.hi, 0, 1, 2, 3, 0, 1, 2, 3);
    b.mask = reinterpret_cast<UintLanes8>(__builtin_shufflevector(row.mask, row.mask, 0, 1, 2, 3, 0, 1, 2, 3));
  }
  /// Quantising of eight values by `divisor` (the range in every lane), as NetFloat's lanes do
  /// it: value / range * scale, not a number to 0, clamped, truncated.
  [[gnu::always_inline]] static void QuantizeLanes(const Lanes8& v, const Lanes8& divisor, const Bounds& b, IntLanes8& out) {
    Lanes8 f = v / divisor * b.scale;
    f = f == f ? f : Lanes8{};
    f = f > b.lo ? f : b.lo;
    f = f < b.hi ? f : b.hi;
    out = __builtin_convertvector(f, IntLanes8);
  }
  /// a, b, c quantised by `range` at `bits` (into q) and packed after `prefix` (Pack).
  [[gnu::always_inline]] static void QuantizeAndPack(const Lanes8& a, const Lanes8& b, const Lanes8& c, float range, unsigned bits, const UintLanes8& prefix,
                                                     unsigned prefixBits, IntLanes8 (&q)[3], uint64_t (&out)[kSize]) {
    Lanes8 divisor;
    Broadcast(range, divisor);
    Bounds bounds;
    LoadBounds(bits, bounds);
    QuantizeLanes(a, divisor, bounds, q[0]);
    QuantizeLanes(b, divisor, bounds, q[1]);
    QuantizeLanes(c, divisor, bounds, q[2]);
    Pack(prefix, prefixBits, reinterpret_cast<UintLanes8>(q[0]) & bounds.mask, reinterpret_cast<UintLanes8>(q[1]) & bounds.mask,
         reinterpret_cast<UintLanes8>(q[2]) & bounds.mask, bits, out);
  }
  /// Lanes 0, 1, 4, 5 (or 2, 3, 6, 7 with `odd`) as 64-bit words: interleaved with zeros, one
  /// instruction, where widening lanes 0..3 takes several.
  [[gnu::always_inline]] static void Words(const UintLanes8& v, bool odd, WordLanes4& out) {
    const UintLanes8 zero = {};
    out = reinterpret_cast<WordLanes4>(odd ? __builtin_shufflevector(v, zero, 2, 10, 3, 11, 6, 14, 7, 15)
                                           : __builtin_shufflevector(v, zero, 0, 8, 1, 9, 4, 12, 5, 13));
  }
  /// Three fields of `bits` bits (a, b, c, masked) packed into 64-bit words from the top, after
  /// a prefix of `prefixBits` bits (0 or 2; the prefix lanes are zero with 0), the word of pose
  /// i in out[i].
  [[gnu::always_inline]] static void Pack(const UintLanes8& prefix, unsigned prefixBits, const UintLanes8& a, const UintLanes8& b, const UintLanes8& c,
                                          unsigned bits, uint64_t (&out)[kSize]) {
    const unsigned top = 64 - prefixBits;
    // A shift by 64 would be undefined; a prefix of no bits is zero either way.
    const unsigned s0 = top & 63u, s1 = top - bits, s2 = top - 2 * bits, s3 = top - 3 * bits;
    for (const bool odd : {false, true}) {
      WordLanes4 p, wa, wb, wc;
      Words(prefix, odd, p);
      Words(a, odd, wa);
      Words(b, odd, wb);
      Words(c, odd, wc);
      const WordLanes4 words = p << s0 | wa << s1 | wb << s2 | wc << s3;
      // Poses 0, 1, 4, 5 or 2, 3, 6, 7.
      const int first = odd ? 2 : 0;
      const WordLanes2 low = __builtin_shufflevector(words, words, 0, 1), high = __builtin_shufflevector(words, words, 2, 3);
      std::memcpy(out + first, &low, sizeof low);
      std::memcpy(out + first + 4, &high, sizeof high);
    }
  }

  // A pose is put into Next() before it is known to join; one that does not stays in the slot
  // past the count. The slots past the count of a batch that is not full hold numbers (zeros at
  // first, else a pose of an earlier batch or one that did not join), which quantise quietly in
  // their lanes and are not written.
  NetPoseSource slots[kSize] = {};
  int count = 0;
};

[[gnu::always_inline]] inline void NetPoseBatch::WriteAll(NetStreamWriter& out, NetQuaternion* quantised) {
  const NetPoseSource* const p = slots;
  const unsigned pb = p[0].PositionBits(), rb = p[0].RotationBits();
  uint64_t positionHigh[kSize], rotationHigh[kSize];
  IntLanes8 sel, kept[3];
  {
    Lanes8 x, y, z, unused;
    Columns(&NetPoseSource::position, x, y, z, unused);
    IntLanes8 q[3];
    QuantizeAndPack(x, y, z, p[0].Range(), pb, UintLanes8{}, 0, q, positionHigh);
  }
  {
    Lanes8 x, y, z, w;
    Columns(&NetPoseSource::rotation, x, y, z, w);
    const IntLanes8 magnitudeBits = IntLanes8{} + 0x7FFFFFFF;
    const Lanes8 mx = reinterpret_cast<Lanes8>(reinterpret_cast<IntLanes8>(x) & magnitudeBits);
    const Lanes8 my = reinterpret_cast<Lanes8>(reinterpret_cast<IntLanes8>(y) & magnitudeBits);
    const Lanes8 mz = reinterpret_cast<Lanes8>(reinterpret_cast<IntLanes8>(z) & magnitudeBits);
    const Lanes8 mw = reinterpret_cast<Lanes8>(reinterpret_cast<IntLanes8>(w) & magnitudeBits);
    // Component i is dropped when it is strictly larger than every later one and no earlier one
    // is (NetQuaternionDetail::Choose): these say whether the selector is at most 0, 1, 2.
    const IntLanes8 upTo0 = (mx > my) & (mx > mz) & (mx > mw);
    const IntLanes8 upTo1 = upTo0 | ((my > mz) & (my > mw));
    const IntLanes8 upTo2 = upTo1 | (mz > mw);
    const IntLanes8 selector = IntLanes8{} + 3 + upTo0 + upTo1 + upTo2;
    sel = selector;
    // A negative dropped component (below zero: not -0, not a number) turns the kept ones
    // over, which is exactly what scaling them and turning the results over gives: scaling is
    // sign-symmetric.
    const Lanes8 dropped = upTo0 ? x : upTo1 ? y : upTo2 ? z : w;
    const IntLanes8 flip = (dropped < Lanes8{}) & INT32_MIN;
    // Kept lane k is component k before the selector and k + 1 from it on.
    const Lanes8 a = reinterpret_cast<Lanes8>(reinterpret_cast<IntLanes8>(upTo0 ? y : x) ^ flip);
    const Lanes8 b = reinterpret_cast<Lanes8>(reinterpret_cast<IntLanes8>(upTo1 ? z : y) ^ flip);
    const Lanes8 c = reinterpret_cast<Lanes8>(reinterpret_cast<IntLanes8>(upTo2 ? w : z) ^ flip);
    // The selector's two bits at the top, then the fields.
    QuantizeAndPack(a, b, c, NetQuaternion::quatrange, rb, reinterpret_cast<UintLanes8>(selector), 2, kept, rotationHigh);
  }
  out.WriteHighPairs(positionHigh, static_cast<int>(3 * pb), rotationHigh, static_cast<int>(2 + 3 * rb), count);
  if (quantised)
    for (int i = 0; i < count; ++i)
      quantised[i] = NetQuaternion(static_cast<uint8_t>(sel[i]), kept[0][i], kept[1][i], kept[2][i], static_cast<uint16_t>(rb));
}

}  // namespace Multiplayer
