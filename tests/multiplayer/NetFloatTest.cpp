// Scalar quantisation, NetFloat's full states and deltas, and the flag encoder.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/Random.h"
#include "multiplayer/NetFloat.h"
#include "tests/multiplayer/StreamTestUtil.h"

namespace Multiplayer {
namespace {

using TestUtil::Bits;
using TestUtil::Fresh;
using TestUtil::StreamPtr;

// Expected results are value / range scaled by 2^(bits - 1), cut toward zero and held to the
// signed range of that width. For example, 3 / 10 * 2048 = 614.4 becomes 614, and 1 / 1 * 128 =
// 128 does not fit 8 bits, so it becomes 127.
TEST(NetFloatQuantize, TruncatesTowardZeroAndClamps) {
  struct Case {
    float value, range;
    uint16_t bits;
    int32_t expected;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // A zero range must not break the result: 1 / 0 counts as infinity and gives the top value,
  // while 0 / 0 counts as NaN and gives 0. The 32-bit cases sit at the edge of int32_t, where an
  // unclamped +1.0 would scale to 2^31 and overflow.
  for (Case c : {Case{1.0f, 1.0f, 8, 127}, Case{-1.0f, 1.0f, 8, -128}, Case{0.999f, 1.0f, 8, 127},
                 Case{-0.004f, 1.0f, 8, 0}, Case{0.004f, 1.0f, 8, 0}, Case{0.5f, 1.0f, 8, 64},
                 Case{-0.5f, 1.0f, 8, -64}, Case{3.0f, 10.0f, 12, 614}, Case{-3.0f, 10.0f, 12, -614},
                 Case{1e30f, 10.0f, 12, 2047}, Case{inf, 1.0f, 8, 127}, Case{-inf, 1.0f, 8, -128},
                 Case{std::nanf(""), 1.0f, 8, 0}, Case{1.0f, 0.0f, 8, 127}, Case{0.0f, 0.0f, 8, 0},
                 Case{-1.0f, 1.0f, 32, INT32_MIN}, Case{1.0f, 1.0f, 32, INT32_MAX}}) {
    EXPECT_EQ(NetFloat::Quantize(c.value, c.range, c.bits), c.expected) << c.value << " / " << c.range;
  }
  // 614 steps come back as about 2.998 and not 3.0, because truncation lost up to one step of 10 /
  // 2048.
  EXPECT_FLOAT_EQ(NetFloat::Dequantize(614, 10.0f, 12), 614.0f * 10.0f / 2048.0f);
  EXPECT_FLOAT_EQ(NetFloat::Dequantize(-128, 1.0f, 8), -1.0f);
}

// Writes the quantised integer directly, bypassing CollectState, so a test can pick an exact step
// count. The stream is rewound, ready to be read.
StreamPtr State(const NetFloat& f, int32_t quantised) {
  StreamPtr s = Fresh();
  s->Write(quantised, f.fullBits);
  s->Seek(0);
  return s;
}

// Bits of the delta from `base` steps to `value` steps.
int DeltaBits(const NetFloat& f, int32_t base, int32_t value) {
  // Builds new states on each call because CalculateDelta reads them and moves their positions.
  // The delta starts empty, so its final position is its size in bits.
  StreamPtr s0 = State(f, base), s1 = State(f, value), delta = Fresh();
  f.CalculateDelta(s0.get(), *s1, *delta);
  return delta->Position();
}

TEST(NetFloatDelta, SizesOfEachForm) {
  // Relative widths as wide as the full one leave no relative form: a changed value costs one flag
  // plus 12 bits.
  const NetFloat full(10, 12, 12, 12);
  EXPECT_EQ(DeltaBits(full, 40, 40), 1);
  EXPECT_EQ(DeltaBits(full, 40, 41), 13);
  EXPECT_EQ(full.CalculateMaxDeltaSizeInBits(), 13);

  // With two tiers a small change costs 1 + 1 + 1 + 4 = 7 bits, a large one 1 + 1 + 1 + 8 = 11,
  // and an absolute value 1 + 1 + 12 = 14. The tiers are signed, so 4 bits reach from -8 to 7 and
  // a change of +8 already needs the large one.
  const NetFloat tiered(10, 12, 4, 8);
  EXPECT_EQ(DeltaBits(tiered, 0, 0), 1);
  EXPECT_EQ(DeltaBits(tiered, 0, 3), 7);       // changed, relative, small tier, 4 bits
  EXPECT_EQ(DeltaBits(tiered, 0, -8), 7);
  EXPECT_EQ(DeltaBits(tiered, 0, 8), 11);      // large tier
  EXPECT_EQ(DeltaBits(tiered, 0, 100), 11);
  EXPECT_EQ(DeltaBits(tiered, 500, 372), 11);  // -128 still fits 8 bits
  EXPECT_EQ(DeltaBits(tiered, 0, 128), 14);    // absolute
  EXPECT_EQ(DeltaBits(tiered, 0, 200), 14);
  EXPECT_EQ(tiered.CalculateMaxDeltaSizeInBits(), 14);

  // Six signed bits end at 31, so a change of 32 falls back to the absolute form: 1 + 1 + 12 = 14.
  const NetFloat single(10, 12, 6, 6);  // one relative width: no tier bit
  EXPECT_EQ(DeltaBits(single, 0, 5), 8);
  EXPECT_EQ(DeltaBits(single, 0, 32), 14);
  EXPECT_EQ(single.CalculateMaxDeltaSizeInBits(), 14);

  // The maximum must cover the larger form: relative is 1 + 1 + 1 + 12 = 15 bits, absolute just 1
  // + 1 + 8 = 10.
  const NetFloat wide(10, 8, 4, 12);  // relative form wider than the full one
  EXPECT_EQ(wide.CalculateMaxDeltaSizeInBits(), 15);
}

TEST(NetFloatDelta, ExactBitsOfARelativeChange) {
  const NetFloat f(10, 12, 4, 8);
  StreamPtr s0 = State(f, 10), s1 = State(f, 13), delta = Fresh();
  f.CalculateDelta(s0.get(), *s1, *delta);
  EXPECT_EQ(Bits(*delta), "1" "1" "1" "0011");
}

TEST(NetFloatDelta, RandomRoundTripsWithAndWithoutBase) {
  engine::Random rng(7);
  const NetFloat encoders[] = {NetFloat(10, 12, 4, 8), NetFloat(10, 12, 12, 12), NetFloat(180, 12, 6, 6),
                               NetFloat(3, 8, 3, 5), NetFloat(1000, 20, 5, 10)};
  for (const NetFloat& f : encoders) {
    for (int i = 0; i < 2000; ++i) {
      const bool withBase = i % 3 != 0;
      const float base = rng.Range(-f.range, f.range);
      // Mostly small moves, sometimes large ones, sometimes none.
      const float spread = i % 4 == 0 ? f.range : f.range / 200.0f;
      // At 12 bits, range / 200 is about 10 steps, so small moves land in both tiers of the 4/8
      // encoder. A large move can leave the range, in which case the state holds the clamped
      // value.
      const float value = i % 7 == 0 ? base : base + rng.Range(-spread, spread);
      StreamPtr s0 = Fresh(), s1 = Fresh();
      f.CollectState(*s0, base);
      f.CollectState(*s1, value);
      s0->Seek(0);
      s1->Seek(0);
      StreamPtr delta = Fresh(), result = Fresh();
      f.CalculateDelta(withBase ? s0.get() : nullptr, *s1, *delta);
      ASSERT_LE(delta->Position(), f.CalculateMaxDeltaSizeInBits());
      const int written = delta->Position();
      // CalculateDelta has read the base, so both streams are rewound before AddDelta reads them
      // again.
      delta->Seek(0);
      s0->Seek(0);
      f.AddDelta(withBase ? s0.get() : nullptr, delta.get(), *result);
      // AddDelta must consume exactly the bits written; otherwise whatever follows in a shared
      // stream would be read from the wrong place.
      ASSERT_EQ(delta->Position(), written);
      ASSERT_EQ(result->Position(), f.fullBits);
      result->Seek(0);
      s1->Seek(0);
      // Compares quantised integers, not floats: precision is lost in CollectState, and the delta
      // itself must be lossless.
      ASSERT_EQ(result->ReadInt32(f.fullBits), s1->ReadInt32(f.fullBits));
    }
  }
}

TEST(NetFloatDelta, MissingDeltaKeepsTheBase) {
  const NetFloat f(10, 12, 4, 8);
  StreamPtr s0 = State(f, -77), result = Fresh();
  f.AddDelta(s0.get(), nullptr, *result);
  result->Seek(0);
  EXPECT_EQ(result->ReadInt32(12), -77);
}

TEST(NetFloatState, FullStatesAndBlend) {
  const NetFloat f(10, 12, 4, 8);
  StreamPtr a = Fresh(), b = Fresh();
  f.CollectState(*a, 2.0f);
  f.CollectState(*b, 4.0f);
  EXPECT_EQ(a->Position(), 12);
  a->Seek(0);
  EXPECT_NEAR(f.ApplyState(*a), 2.0f, 10.0f / 2048.0f);
  // Mix values outside 0 to 1 are held to the ends: -1 gives the first state and 2 gives the
  // second.
  for (auto [mix, expected] : {std::pair{0.5f, 3.0f}, std::pair{-1.0f, 2.0f}, std::pair{2.0f, 4.0f}}) {
    a->Seek(0);
    b->Seek(0);
    EXPECT_NEAR(f.ApplyLerpedState(*a, *b, mix), expected, 10.0f / 2048.0f);
    // The second state is read in full even when the mix selects the first, so the stream stays
    // aligned for the next field.
    EXPECT_EQ(b->Position(), 12);
  }
}

TEST(NetBoolEncoder, DeltaIsTheExclusiveOr) {
  const NetBoolEncoder e;
  for (int base = -1; base <= 1; ++base) {  // -1: no base state
    for (bool value : {false, true}) {
      for (bool flag : {false, true}) {
        // A missing base counts as false, so a true value is then sent as a change.
        const bool old = base == 1;
        StreamPtr s0 = Fresh(), s1 = Fresh(), delta = Fresh(), result = Fresh();
        e.CollectState(*s0, old);
        e.CollectState(*s1, value);
        s0->Seek(0);
        s1->Seek(0);
        NetStream* baseState = base >= 0 ? s0.get() : nullptr;
        EXPECT_EQ(e.CalculateDelta(baseState, *s1, *delta, flag), old != value);
        EXPECT_EQ(Bits(*delta), old != value ? "1" : "0");
        delta->Seek(0);
        s0->Seek(0);
        e.AddDelta(baseState, delta.get(), *result, flag);
        result->Seek(0);
        EXPECT_EQ(result->ReadBool(), value);
        EXPECT_EQ(result->Position(), e.CalculateMaxDeltaSizeInBits());
      }
    }
  }
  StreamPtr s0 = Fresh(), s1 = Fresh();
  s0->Write(true);
  s1->Write(false);
  s0->Seek(0);
  s1->Seek(0);
  // Flags are not blended: even at mix 0.1 the result is the second state's value, yet the first
  // state's bit is still consumed.
  EXPECT_FALSE(e.ApplyLerpedState(*s0, *s1, 0.1f));
  EXPECT_EQ(s0->Position(), 1);
}

}  // namespace
}  // namespace Multiplayer
