// Smallest-three rotations: component choice, rebuilding (also from corrupt bits), deltas.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/math/Random.h"
#include "multiplayer/NetFloat.h"
#include "multiplayer/NetQuaternion.h"
#include "multiplayer/NetStreamWriter.h"
#include "tests/multiplayer/StreamTestUtil.h"

namespace Multiplayer {
namespace {

using engine::Quaternion;
using TestUtil::Bits;
using TestUtil::Fresh;
using TestUtil::StateOf;
using TestUtil::StreamPtr;

TEST(NetQuaternion, DropsTheLargestComponentLaterOnTies) {
  struct Case {
    Quaternion q;
    int sel;
  };
  const float h = std::sqrt(0.5f);
  // The choice goes by magnitude, so -0.8 beats 0.6. On equal magnitudes the higher index is
  // dropped: (h, h, 0, 0) gives 1 and four halves give 3.
  for (Case c : {Case{{0.8f, 0.6f, 0, 0}, 0}, Case{{0.6f, 0.8f, 0, 0}, 1}, Case{{0, 0.6f, 0.8f, 0}, 2},
                 Case{{0, 0, 0, 1}, 3}, Case{{h, 0, 0, h}, 3}, Case{{h, h, 0, 0}, 1}, Case{{0.5f, 0.5f, 0.5f, 0.5f}, 3},
                 Case{{-0.8f, 0.6f, 0, 0}, 0}}) {
    EXPECT_EQ(NetQuaternion::Quantize(c.q, 9).sel, c.sel) << c.q.x << " " << c.q.y << " " << c.q.z << " " << c.q.w;
  }
}

/// The smallest-three choice written plainly, one comparison and one negation at a time: what
/// the encoders' branch-free choice must give bit for bit.
struct PlainChoice {
  int sel;
  float kept[3];
};
PlainChoice ChoosePlainly(const Quaternion& q) {
  const float c[4] = {q.x, q.y, q.z, q.w};
  const float a[4] = {std::fabs(q.x), std::fabs(q.y), std::fabs(q.z), std::fabs(q.w)};
  int sel = 3;
  // The comparisons are strict, so a tie falls through to a later branch. Any comparison with a
  // NaN is false too: in (0.7, NaN, 0.1, -0) the first two tests fail and 0.1 is dropped, although
  // 0.7 is larger.
  if (a[0] > a[1] && a[0] > a[2] && a[0] > a[3]) {
    sel = 0;
  } else if (a[1] > a[2] && a[1] > a[3]) {
    sel = 1;
  } else if (a[2] > a[3]) {
    sel = 2;
  }
  PlainChoice p{sel, {}};
  for (int i = 0, k = 0; i < 4; ++i) {
    if (i == sel) continue;
    // A quaternion and its negation are the same rotation, so the signs are flipped to make the
    // dropped component non-negative and its sign need not be sent. (0.6, 0, 0, -0.8) drops w and
    // keeps (-0.6, -0, -0).
    p.kept[k++] = c[sel] < 0 ? -c[i] : c[i];
  }
  return p;
}

// Comparing bits tells -0 from 0 and lets a NaN equal itself, neither of which == on floats does.
uint32_t FloatBits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

TEST(NetQuaternion, TheBranchFreeChoiceIsThePlainOneBitForBit) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const float tiny = std::numeric_limits<float>::denorm_min(), h = std::sqrt(0.5f);
  std::vector<Quaternion> rotations = {
      {0, 0, 0, 1}, {0, 0, 0, -1}, {0.6f, 0, 0, -0.8f}, {-0.8f, 0.6f, 0, 0}, {0, -0.8f, 0.6f, 0}, {0.1f, 0.2f, -0.9f, 0.3f},
      // Ties: the later component is dropped, whatever the signs.
      {h, h, 0, 0}, {h, -h, 0, 0}, {-h, 0, 0, h}, {0, 0, h, -h}, {0.5f, -0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f, 0.5f},
      // Zeros of both signs: -0 is not below zero, so it flips nothing.
      {0, 0, 0, 0}, {-0.0f, -0.0f, -0.0f, -0.0f}, {0.7f, nan, 0.1f, -0.0f}, {-0.0f, 0.3f, -0.2f, -0.0f},
      // Not a number is never the largest, and as the dropped one flips nothing.
      {nan, 0.6f, 0, 0.8f}, {0.6f, 0.8f, nan, 0}, {0, 0, 0.5f, nan}, {0.3f, nan, -0.4f, -nan}, {nan, nan, nan, nan},
      {-nan, -0.2f, 0.1f, 0.0f},
      // Denormals, infinities and rotations that are not of unit length (which clamp).
      {tiny, -tiny, 0, 0}, {-tiny, 0, 0, tiny * 2}, {0, 0, -tiny, 0}, {inf, 0, 0, 1}, {0.5f, -inf, inf, 0},
      {2.0f, -1.9f, 0, 0.5f}, {-3.0f, 2.5f, -2.5f, 1.0f}, {1e30f, -1e30f, 1e29f, 0}};
  engine::Random rng(4242);
  for (int i = 0; i < 40; ++i) {
    Quaternion r = rng.Rotation();
    // Negating every other rotation leaves it the same turn but reverses the sign of the dropped
    // component, so both the flipping and the non-flipping path are taken.
    if (i % 2) r = {-r.x, -r.y, -r.z, -r.w};
    rotations.push_back(r);
  }
  for (const Quaternion& q : rotations) {
    SCOPED_TRACE(testing::Message() << q.x << " " << q.y << " " << q.z << " " << q.w);
    const PlainChoice plain = ChoosePlainly(q);
    const NetQuaternion::Kept kept = NetQuaternion::SmallestThree(q);
    EXPECT_EQ(kept.sel, plain.sel);
    EXPECT_EQ(FloatBits(kept.a), FloatBits(plain.kept[0]));
    EXPECT_EQ(FloatBits(kept.b), FloatBits(plain.kept[1]));
    EXPECT_EQ(FloatBits(kept.c), FloatBits(plain.kept[2]));
    // On the wire, straight to a stream and through a frame writer, packed or field by field.
    for (uint16_t bits : {uint16_t{1}, uint16_t{9}, uint16_t{12}, uint16_t{18}, uint16_t{19}, uint16_t{24}, uint16_t{32}}) {
      SCOPED_TRACE(bits);
      StreamPtr expected = Fresh(), direct = Fresh(), framed = Fresh();
      // The expected bits are built by hand from the plain choice: two bits of selector, then the
      // three kept components in index order, each at the full width.
      expected->Write(static_cast<uint32_t>(plain.sel), 2);
      for (float k : plain.kept) expected->Write(NetFloat::Quantize(k, NetQuaternion::quatrange, bits), bits);
      const NetQuaternionEncoder e(bits, 4, 6);
      e.CollectState(*direct, q);
      {
        // The writer lives only in this block, so it is gone before the stream it writes to is
        // compared.
        NetStreamWriter w(*framed);
        e.CollectState(w, q);
      }
      EXPECT_EQ(Bits(*direct), Bits(*expected));
      EXPECT_EQ(Bits(*framed), Bits(*expected));
    }
  }
}

TEST(NetQuaternion, NegativeDroppedComponentFlipsTheRotation) {
  // The dropped w is negative, so the whole rotation is negated and comes back as the identity
  // rather than as (0, 0, 0, -1).
  NetQuaternion n = NetQuaternion::Quantize({0, 0, 0, -1}, 9);
  EXPECT_EQ(n, NetQuaternion(3, 0, 0, 0, 9));
  EXPECT_EQ(n.Dequantize(), Quaternion::identity());
  NetQuaternion m = NetQuaternion::Quantize({0.6f, 0, 0, -0.8f}, 9);
  EXPECT_EQ(m.sel, 3);
  EXPECT_EQ(m.x, NetFloat::Quantize(-0.6f, NetQuaternion::quatrange, 9));
  EXPECT_EQ(NetQuaternion(3, 0, 0, 0, 9).ToString(), "(3,0,0,0) (0,0,0,1) (0.0, 0.0, 0.0)");
  EXPECT_EQ((NetQuaternionDelta{true, 2, 1, -2, 3}).ToString(), "True 2 (1,-2,3)");
}

TEST(NetQuaternion, RebuildsCloseToTheOriginal) {
  engine::Random rng(5);
  struct Case {
    uint16_t bits;
    float maxDegrees;
  };
  // Each extra bit halves the quantising step, so three more cut it to an eighth and four more to
  // a sixteenth. The limits shrink at nearly that pace, from 1 to 0.15 to 0.01 degrees.
  for (Case c : {Case{9, 1.0f}, Case{12, 0.15f}, Case{16, 0.01f}}) {
    float worst = 0;
    for (int i = 0; i < 3000; ++i) {
      Quaternion q = rng.Rotation();
      Quaternion back = NetQuaternion::Quantize(q, c.bits).Dequantize();
      worst = std::max(worst, Quaternion::Angle(q, back));
    }
    EXPECT_LT(worst, c.maxDegrees) << c.bits << " bits";
  }
}

TEST(NetQuaternion, CorruptBitsNeverRebuildANaN) {
  engine::Random rng(9);
  for (uint16_t bits : {2, 6, 9, 16, 31}) {
    // These are the ends of a signed field of that width: -256 to 255 for 9 bits, -2 to 1 for 2
    // bits.
    const int32_t hi = static_cast<int32_t>((int64_t{1} << (bits - 1)) - 1), lo = -hi - 1;
    // With all three kept components at an end of their range, their squares sum to more than one,
    // and the dropped one would be the root of a negative number. No real rotation encodes to
    // this, but received bits can hold it.
    std::vector<NetQuaternion> cases = {{0, hi, hi, hi, bits}, {1, lo, lo, lo, bits}, {2, hi, lo, hi, bits},
                                        {3, lo, 0, 0, bits},   {3, 0, 0, 0, bits}};
    for (int i = 0; i < 500; ++i)
      cases.push_back({static_cast<uint8_t>(i & 3), rng.Range(lo, hi), rng.Range(lo, hi), rng.Range(lo, hi), bits});
    for (const NetQuaternion& n : cases) {
      Quaternion q = n.Dequantize();
      for (int k = 0; k < 4; ++k) ASSERT_TRUE(std::isfinite(q[k])) << n.ToString();
      // Being finite is not enough: the result must also be close to unit length to be usable as a
      // rotation.
      ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 0.02f) << n.ToString();
    }
  }
}

TEST(NetQuaternion, RelativeDeltaTakesTheNewSelector) {
  const NetQuaternion from(2, 100, -50, 3, 9), to(1, 90, -40, 10, 9);
  // Components are subtracted slot by slot even though the selector changes from 2 to 1, giving
  // -10, 10 and 7. The new selector travels in the delta, so AddDelta need not know that the slots
  // changed meaning.
  NetQuaternionDelta d = NetQuaternion::Delta(from, to, 6);
  EXPECT_TRUE(d.isRelative);
  EXPECT_EQ(d.sel, 1);
  EXPECT_EQ(NetQuaternion::AddDelta(from, d), to);
  // A signed field of 6 bits ends at 31, so a difference of 32 is the first that cannot go
  // relative.
  d = NetQuaternion::Delta(from, NetQuaternion(2, 100 + 32, -50, 3, 9), 6);
  EXPECT_FALSE(d.isRelative);
  StreamPtr s = Fresh();
  NetQuaternion::Delta(from, to, 6).Write(*s, 4, 6, 9);
  // In order: relative, selector 1, then each difference behind a size bit. -10 and 10 take the
  // 6-bit form after a 0, while 7 just fits the 4-bit form after a 1.
  EXPECT_EQ(Bits(*s), "1" "01" "0" "110110" "0" "001010" "1" "0111");

  // Through the encoder: the rebuilt state has the new selector too.
  const NetQuaternionEncoder e(9, 4, 6);
  StreamPtr s0 = StateOf(from), s1 = StateOf(to), delta = Fresh(), result = Fresh();
  EXPECT_TRUE(e.CalculateDelta(s0.get(), *s1, *delta, true));
  // The encoder puts a changed flag in front of the 22 bits checked above, which makes 23.
  EXPECT_EQ(delta->Position(), 1 + 1 + 2 + 7 + 7 + 5);
  delta->Seek(0);
  s0->Seek(0);
  e.AddDelta(s0.get(), delta.get(), *result, true);
  result->Seek(0);
  EXPECT_EQ(NetQuaternion::Read(*result, 9), to);
}

TEST(NetQuaternionEncoder, SizesAndUnchangedRotation) {
  const NetQuaternionEncoder e(9, 4, 6);
  EXPECT_EQ(e.CalculateMaxDeltaSizeInBits(), 3 * 9 + 3);
  // A large difference takes 12 bits and its size bit, 13 in all, which is more than the 9 of a
  // full component, so here the relative form sets the maximum. For the encoder above 7 is less
  // than 9, so the full form does.
  EXPECT_EQ(NetQuaternionDelta::CalculateMaxDeltaSizeInBits(4, 12, 9), 3 * 13 + 3);
  StreamPtr s1 = Fresh(), delta = Fresh();
  e.CollectState(*s1, Quaternion::identity());
  EXPECT_EQ(s1->Position(), 2 + 3 * 9);
  s1->Seek(0);
  // A missing base counts as the identity rotation, so collecting the identity is no change and
  // costs only the flag.
  EXPECT_FALSE(e.CalculateDelta(nullptr, *s1, *delta, true));
  EXPECT_EQ(Bits(*delta), "0");
  StreamPtr worst = Fresh();
  EXPECT_TRUE(e.CalculateWorstCaseDelta(nullptr, nullptr, *worst, true));
  EXPECT_EQ(worst->Position(), 1 + 1 + 2 + 27);
}

TEST(NetQuaternionEncoder, RandomRoundTripsWithAndWithoutBase) {
  engine::Random rng(3);
  const NetQuaternionEncoder encoders[] = {NetQuaternionEncoder(9, 4, 6), NetQuaternionEncoder(12, 5, 9),
                                           NetQuaternionEncoder(9, 9, 9)};
  for (const NetQuaternionEncoder& e : encoders) {
    for (int i = 0; i < 1500; ++i) {
      // Rounds without a base are those divisible by four. They are even, so flag is set in all of
      // them.
      const bool withBase = i % 4 != 0;
      const bool flag = i % 2 == 0;
      Quaternion base = rng.Rotation();
      // Small turns, large turns and no turn at all.
      float degrees = i % 5 == 0 ? 170.0f : (i % 9 == 0 ? 0.0f : 3.0f);
      // Turning the base by a chosen angle controls the size of the delta: up to 3 degrees gives
      // small differences, up to 170 can give large ones, and 0 leaves the value equal to the
      // base. Multiples of five are tested first, so round 45 turns by up to 170.
      Quaternion value = Quaternion::AngleAxis(rng.Range(-degrees, degrees), rng.OnUnitSphere()) * base;
      // A fatal failure inside the helper only returns from the helper; the macro makes it end
      // this test as well.
      ASSERT_NO_FATAL_FAILURE(TestUtil::ExpectDeltaRoundTrip(
          e, base, value, withBase, flag, 2 + 3 * e.fullBits, [&](NetStream& s) { return NetQuaternion::Read(s, e.fullBits); }));
    }
  }
}

TEST(NetQuaternionEncoder, BlendIsSpherical) {
  const NetQuaternionEncoder e(16, 4, 6);
  StreamPtr s0 = Fresh(), s1 = Fresh();
  e.CollectState(*s0, Quaternion::identity());
  e.CollectState(*s1, Quaternion::AngleAxis(90, {0, 1, 0}));
  // A mix outside 0 to 1 is held at the nearer end: 1.5 stops at 90 degrees and -1 at none.
  for (auto [mix, degrees] : {std::pair{0.5f, 45.0f}, std::pair{1.5f, 90.0f}, std::pair{-1.0f, 0.0f}}) {
    // Blending reads both states, so each round has to start again from their first bit.
    s0->Seek(0);
    s1->Seek(0);
    Quaternion r = e.ApplyLerpedState(*s0, *s1, mix);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), r), degrees, 0.05f);
  }
}

}  // namespace
}  // namespace Multiplayer
