// Quantised positions: the value types, the encoder's full states, blends and deltas.
#include <gtest/gtest.h>

#include "engine/math/Random.h"
#include "multiplayer/NetVector3.h"
#include "tests/multiplayer/StreamTestUtil.h"

namespace Multiplayer {
namespace {

using engine::Vector3;
using TestUtil::Bits;
using TestUtil::Fresh;
using TestUtil::StateOf;
using TestUtil::StreamPtr;

// A component becomes value / range * 2^(bits-1) and is clamped to the signed width: at 18 bits
// 250 of 500 gives 65536, while 1000 stops at 131071.
TEST(NetVector3, QuantisesEachComponent) {
  NetVector3 v = NetVector3::Quantize({250.0f, -500.0f, 1000.0f}, 500.0f, 18);
  EXPECT_EQ(v, NetVector3(65536, -131072, 131071, 18));
  EXPECT_EQ(v.bits, 18);
  NetVector3 w = NetVector3::Quantize({1.0f, 1.0f, 1.0f}, Vector3{2.0f, 4.0f, 8.0f}, 10);
  EXPECT_EQ(w, NetVector3(256, 128, 64, 10));
  EXPECT_EQ(w.Dequantize(Vector3{2.0f, 4.0f, 8.0f}), (Vector3{1.0f, 1.0f, 1.0f}));
  // The constructor stores 512 although 10 signed bits end at 511, so clamping belongs to
  // Quantize. The second group scales by a range of 500: 512 / 512 * 500 = 500.
  EXPECT_EQ(NetVector3(512, -256, 0, 10).ToString(), "(512,-256,0) (500,-250, 0)");
}

// Each component chooses its own width behind a flag bit. 3 fits 4 signed bits and takes 1 + 4;
// -200 does not, so it takes 1 + 12 as two's complement. Read needs the same two widths, as the
// stream does not carry them.
TEST(NetVector3, TwoTierFormForEvents) {
  StreamPtr s = Fresh();
  NetVector3(3, -200, 0, 12).Write(*s, 4);
  EXPECT_EQ(Bits(*s), "1" "0011" "0" "111100111000" "1" "0000");
  s->Seek(0);
  EXPECT_EQ(NetVector3::Read(*s, 4, 12), NetVector3(3, -200, 0, 12));
}

// Eight signed bits hold -128 to 127, and both ends must still count as fitting. One difference of
// 128 turns the whole vector absolute, after which x holds the target value 228 instead of a
// difference.
TEST(NetVector3, DeltaIsRelativeOnlyWhenEveryDifferenceFits) {
  const NetVector3 from(100, 100, 100, 18);
  NetVector3Delta d = NetVector3::Delta(from, NetVector3(227, -28, 100, 18), 8);
  EXPECT_TRUE(d.isRelative);
  EXPECT_EQ(d.x, 127);
  EXPECT_EQ(d.y, -128);
  d = NetVector3::Delta(from, NetVector3(228, 100, 100, 18), 8);
  EXPECT_FALSE(d.isRelative);
  EXPECT_EQ(d.x, 228);
  EXPECT_FALSE(NetVector3::WorstCaseDelta(from, from).isRelative);
  EXPECT_EQ((NetVector3Delta{true, 1024, -2048, 0}).ToString(), "True (1024,-2048,0) (3.90625,-7.8125,0)");
  EXPECT_EQ((NetVector3Delta{false, 1, 2, 3}).ToString().substr(0, 14), "False (1,2,3) ");
}

// With the changed bit on, an unchanged value costs one bit; with it off, it costs nothing, so the
// caller has to convey "unchanged" itself. A changed value then has a relative flag, followed by
// three components of 1 + 4 or 1 + 8 bits, or three full ones of 18.
TEST(NetVector3Encoder, DeltaSizes) {
  const NetVector3Encoder e(500, 18, 4, 8);
  auto bits = [&](const NetVector3& a, const NetVector3& b, bool writeChanged) {
    StreamPtr s0 = StateOf(a), s1 = StateOf(b), delta = Fresh();
    e.CalculateDelta(s0.get(), *s1, *delta, writeChanged);
    return delta->Position();
  };
  const NetVector3 a(10, 20, 30, 18);
  EXPECT_EQ(bits(a, a, true), 1);
  EXPECT_EQ(bits(a, a, false), 0);
  EXPECT_EQ(bits(a, NetVector3(11, 18, 30, 18), true), 1 + 1 + 3 * 5);
  EXPECT_EQ(bits(a, NetVector3(11, 18, 30, 18), false), 1 + 3 * 5);
  // 147 - 20 = 127 needs the 8-bit tier, but only for y; x and z stay at 5 bits each.
  EXPECT_EQ(bits(a, NetVector3(11, 147, 30, 18), true), 1 + 1 + 5 + 9 + 5);
  EXPECT_EQ(bits(a, NetVector3(11, 200, 30, 18), true), 1 + 1 + 3 * 18);
  // The maximum leaves out the changed bit: the absolute delta above took 56 bits against 55 here.
  // Callers that pass writeChanged as true must add one.
  EXPECT_EQ(e.CalculateMaxDeltaSizeInBits(), 3 * 18 + 1);
  const NetVector3Encoder bones(3.90625f, 11, 3, 7);
  EXPECT_EQ(bones.CalculateMaxDeltaSizeInBits(), 3 * 11 + 1);
  // When the large tier is wider than a full component, the relative form is the worst case: 1 +
  // 20 = 21 bits beats 18.
  EXPECT_EQ(NetVector3Delta::CalculateMaxDeltaSizeInBits(4, 20, 18), 3 * 21 + 1);
}

TEST(NetVector3Encoder, RandomRoundTripsWithAndWithoutBase) {
  engine::Random rng(11);
  const NetVector3Encoder encoders[] = {NetVector3Encoder(500, 18, 4, 8), NetVector3Encoder(3.90625f, 11, 3, 7),
                                        NetVector3Encoder(10, 12, 12, 12)};
  for (const NetVector3Encoder& e : encoders) {
    for (int i = 0; i < 1500; ++i) {
      const bool withBase = i % 4 != 0;
      const bool flag = i % 2 == 0;
      Vector3 base = rng.InsideUnitSphere() * e.range;
      float step = e.range / static_cast<float>(1 << (e.fullBits - 1));
      // Twenty steps mix the tiers of the first two encoders, whose small deltas end at 7 and 3
      // steps. A thousand steps mostly overflow their large tiers and force the absolute form.
      // Every ninth round repeats the base to cover "unchanged".
      float spread = (i % 5 == 0 ? 1000.0f : 20.0f) * step;
      Vector3 value = i % 9 == 0 ? base : base + rng.InsideUnitSphere() * spread;
      ASSERT_NO_FATAL_FAILURE(TestUtil::ExpectDeltaRoundTrip(e, base, value, withBase, flag, 3 * e.fullBits,
                                                             [&](NetStream& s) { return NetVector3::Read(s, e.fullBits); }));
    }
  }
}

// A null base stands for the quantised startPos, so both ends must hold the same startPos. An
// equal state then shrinks to the single changed bit, and AddDelta without base or delta writes
// the start state.
TEST(NetVector3Encoder, MissingBaseIsTheStartPosition) {
  NetVector3Encoder e(500, 18, 4, 8);
  e.startPos = {1.0f, 2.0f, 3.0f};
  StreamPtr s1 = Fresh(), delta = Fresh(), result = Fresh();
  e.CollectState(*s1, {1.0f, 2.0f, 3.0f});
  s1->Seek(0);
  EXPECT_FALSE(e.CalculateDelta(nullptr, *s1, *delta, true));
  EXPECT_EQ(Bits(*delta), "0");
  e.AddDelta(nullptr, nullptr, *result, true);
  result->Seek(0);
  EXPECT_EQ(NetVector3::Read(*result, 18), e.Quantize({1.0f, 2.0f, 3.0f}));
}

TEST(NetVector3Encoder, WorstCaseDeltaIsAlwaysAbsolute) {
  const NetVector3Encoder e(500, 18, 4, 8);
  StreamPtr s0 = StateOf(NetVector3(1, 1, 1, 18)), s1 = StateOf(NetVector3(1, 1, 1, 18)), delta = Fresh();
  EXPECT_TRUE(e.CalculateWorstCaseDelta(s0.get(), s1.get(), *delta, true));
  EXPECT_EQ(delta->Position(), 1 + 1 + 3 * 18);
  StreamPtr noState = Fresh();
  EXPECT_TRUE(e.CalculateWorstCaseDelta(nullptr, nullptr, *noState, false));
  EXPECT_EQ(Bits(*noState), "0" + std::string(54, '0'));
}

// Between 3 and 4 units of movement this encoder stops blending and shows the newer state at every
// mix, even 0. Below that it interpolates, with mix held to 0..1: 2.0 yields the end and -1.0 the
// start.
TEST(NetVector3Encoder, JumpsAreNotBlended) {
  const NetVector3Encoder e(500, 18, 4, 8);
  auto blend = [&](Vector3 a, Vector3 b, float mix) {
    StreamPtr s0 = Fresh(), s1 = Fresh();
    e.CollectState(*s0, a);
    e.CollectState(*s1, b);
    s0->Seek(0);
    s1->Seek(0);
    return e.ApplyLerpedState(*s0, *s1, mix);
  };
  const float step = 500.0f / 131072.0f;
  for (float mix : {0.0f, 0.3f, 1.0f}) {
    Vector3 r = blend({0, 0, 0}, {4, 0, 0}, mix);
    EXPECT_NEAR(r.x, 4.0f, step);
  }
  EXPECT_NEAR(blend({0, 0, 0}, {3, 0, 0}, 0.5f).x, 1.5f, step);
  EXPECT_NEAR(blend({0, 0, 0}, {3, 0, 0}, 2.0f).x, 3.0f, step);
  EXPECT_NEAR(blend({0, 0, 0}, {3, 0, 0}, -1.0f).x, 0.0f, step);
}

}  // namespace
}  // namespace Multiplayer
