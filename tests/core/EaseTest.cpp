/*
 * Pins the easing functions to known numbers, so that a changed constant or a swapped branch shows
 * up as a wrong value. The curves take a start, an end and a time, and the end is the target
 * value, not the amount of change. A shared table checks the start, middle and end of each listed
 * curve. The later tests cover what those three points can't tell: times outside 0 to 1, angles
 * that wrap, the separate pieces of the bounce and the two halves of the in-out curves.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/Ease.h"

namespace {

// A plain function pointer is enough because the listed curves share one signature. Ease::punch
// takes two arguments, so it has a test of its own.
struct Curve {
  const char* name;
  float (*fn)(float, float, float);
  // Results for t = 0, 0.5 and 1. With start 2 and end 6 each is 2 + 4 * fraction: easeInCubic at
  // half time has the fraction 0.125, which gives 2.5.
  float at0, atHalf, at1;
};

// start 2, end 6: the change is 4.
const Curve kCurves[] = {
    {"linear", Ease::linear, 2, 4, 6},
    {"spring", Ease::spring, 2, 6.204032f, 6},
    {"easeInQuad", Ease::easeInQuad, 2, 3, 6},
    {"easeOutQuad", Ease::easeOutQuad, 2, 5, 6},
    {"easeInOutQuad", Ease::easeInOutQuad, 2, 4, 6},
    {"easeInCubic", Ease::easeInCubic, 2, 2.5f, 6},
    {"easeOutCubic", Ease::easeOutCubic, 2, 5.5f, 6},
    {"easeInOutCubic", Ease::easeInOutCubic, 2, 4, 6},
    {"easeInQuart", Ease::easeInQuart, 2, 2.25f, 6},
    {"easeOutQuart", Ease::easeOutQuart, 2, 5.75f, 6},
    {"easeInOutQuart", Ease::easeInOutQuart, 2, 4, 6},
    {"easeInQuint", Ease::easeInQuint, 2, 2.125f, 6},
    {"easeOutQuint", Ease::easeOutQuint, 2, 5.875f, 6},
    {"easeInOutQuint", Ease::easeInOutQuint, 2, 4, 6},
    {"easeInSine", Ease::easeInSine, 2, 3.171573f, 6},
    {"easeOutSine", Ease::easeOutSine, 2, 4.828427f, 6},
    {"easeInOutSine", Ease::easeInOutSine, 2, 4, 6},
    // The exponential curves only come near their ends: 2^-10 of the change is left over.
    {"easeInExpo", Ease::easeInExpo, 2.00390625f, 2.125f, 6},
    {"easeOutExpo", Ease::easeOutExpo, 2, 5.875f, 5.99609375f},
    {"easeInOutExpo", Ease::easeInOutExpo, 2.001953125f, 4, 5.998046875f},
    {"easeInCirc", Ease::easeInCirc, 2, 2.535898f, 6},
    {"easeOutCirc", Ease::easeOutCirc, 2, 5.464102f, 6},
    {"easeInOutCirc", Ease::easeInOutCirc, 2, 4, 6},
    {"easeInBounce", Ease::easeInBounce, 2, 2.9375f, 6},
    {"easeOutBounce", Ease::easeOutBounce, 2, 5.0625f, 6},
    {"easeInOutBounce", Ease::easeInOutBounce, 2, 4, 6},
    {"easeInBack", Ease::easeInBack, 2, 1.64921f, 6},
    {"easeOutBack", Ease::easeOutBack, 2, 6.35079f, 6},
    {"easeInOutBack", Ease::easeInOutBack, 2, 4, 6},
    {"easeInElastic", Ease::easeInElastic, 2, 1.9375f, 6},
    {"easeOutElastic", Ease::easeOutElastic, 2, 6.0625f, 6},
    {"easeInOutElastic", Ease::easeInOutElastic, 2, 4, 6},
};

}  // namespace

TEST(Ease, EveryCurveAtItsEndsAndMiddle) {
  for (const Curve& c : kCurves) {
    EXPECT_NEAR(c.fn(2, 6, 0.0f), c.at0, 1e-5f) << c.name;
    // The middle gets a wider tolerance than the ends. The ends stay tight enough to tell
    // 2.00390625 from a plain 2.
    EXPECT_NEAR(c.fn(2, 6, 0.5f), c.atHalf, 1e-4f) << c.name;
    EXPECT_NEAR(c.fn(2, 6, 1.0f), c.at1, 1e-5f) << c.name;
  }
}

// Exact comparison, unlike the table above: a decaying power of two leaves a small remainder at
// the ends unless they are treated apart. Both -3.5 and 7.25 are exact in binary, so no rounding
// excuses a difference.
TEST(Ease, ElasticEndsAreExact) {
  EXPECT_EQ(Ease::easeInElastic(-3.5f, 7.25f, 0.0f), -3.5f);
  EXPECT_EQ(Ease::easeInElastic(-3.5f, 7.25f, 1.0f), 7.25f);
  EXPECT_EQ(Ease::easeOutElastic(-3.5f, 7.25f, 0.0f), -3.5f);
  EXPECT_EQ(Ease::easeOutElastic(-3.5f, 7.25f, 1.0f), 7.25f);
  EXPECT_EQ(Ease::easeInOutElastic(-3.5f, 7.25f, 0.0f), -3.5f);
  EXPECT_EQ(Ease::easeInOutElastic(-3.5f, 7.25f, 1.0f), 7.25f);
}

TEST(Ease, OnlyLinearAndSpringClamp) {
  EXPECT_EQ(Ease::linear(0, 1, 2.0f), 1.0f);
  EXPECT_EQ(Ease::linear(0, 1, -1.0f), 0.0f);
  EXPECT_NEAR(Ease::spring(0, 1, 3.0f), 1.0f, 1e-6f);
  EXPECT_NEAR(Ease::spring(0, 1, -1.0f), 0.0f, 1e-6f);
  // Without a clamp the polynomial simply continues: 2 squared is 4 here, and -1 cubed is -1 on
  // the next line.
  EXPECT_FLOAT_EQ(Ease::easeInQuad(0, 1, 2.0f), 4.0f);
  EXPECT_FLOAT_EQ(Ease::easeInCubic(0, 1, -1.0f), -1.0f);
  // Even inside 0 to 1 a curve may leave the range between start and end, so a caller can't rely
  // on the result staying there.
  EXPECT_LT(Ease::easeInBack(0, 1, 0.5f), 0.0f);
  EXPECT_FLOAT_EQ(Ease::easeOutBounce(0, 1, 1.0f), 1.0f);
}

// From 350 to 10 the plain difference is -340, more than half a turn, so the path is +20 and its
// middle is 360. The result isn't brought back into 0 to 360: going from 10 to 350 ends at -10.
TEST(Ease, ClerpGoesTheShortWayRoundTheCircle) {
  struct Case { float start, end, t, expected; };
  const Case cases[] = {
      {350, 10, 0.5f, 360},
      {10, 350, 0.5f, 0},
      {10, 350, 1.0f, -10},
      {0, 90, 0.5f, 45},
      {0, 180, 0.5f, 90},  // exactly half a turn: no wrap
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(Ease::clerp(c.start, c.end, c.t), c.expected) << c.start << "->" << c.end;
}

TEST(Ease, PunchIsZeroAtTheEnds) {
  EXPECT_EQ(Ease::punch(3.0f, 0.0f), 0.0f);
  EXPECT_EQ(Ease::punch(3.0f, 1.0f), 0.0f);
  // At t = 0.5 the decay is 2^-5 = 1/32, and the sine has made 0.5 / 0.3 turns, which leaves it at
  // 240 degrees, or -0.8660254.
  EXPECT_NEAR(Ease::punch(1.0f, 0.5f), -0.8660254f / 32.0f, 1e-6f);
  EXPECT_NEAR(Ease::punch(2.0f, 0.075f), 2.0f * std::pow(2.0f, -0.75f), 1e-5f);  // sin peak
  // The first half runs the ease-in bounce at double speed and half height: at 0.25 that is (1 -
  // 0.765625) / 2 = 0.1171875 of the change, so 2 + 0.46875.
  EXPECT_NEAR(Ease::easeInOutBounce(2, 6, 0.25f), 2.46875f, 1e-5f);
}

TEST(Ease, InsideEachBounceSegment) {
  // One value inside each of the four parabolas (they end at 1/2.75, 2/2.75 and 2.5/2.75).
  struct Case { float t, value; };
  // The second value, traced: 7.5625 * (0.5 - 1.5 / 2.75)^2 is 0.015625, and the segment's base of
  // 0.75 makes it 0.765625.
  const Case cases[] = {{0.2f, 0.3025f}, {0.5f, 0.765625f}, {0.8f, 0.94f}, {0.95f, 0.98453125f}};
  for (const Case& c : cases) {
    EXPECT_NEAR(Ease::easeOutBounce(0, 1, c.t), c.value, 1e-5f) << c.t;
    // The change is 4 here, so an error grows fourfold and the tolerance with it.
    EXPECT_NEAR(Ease::easeOutBounce(2, 6, c.t), 2 + 4 * c.value, 4e-5f) << c.t;
    // The ease-in bounce is the ease-out one turned round in both time and value: at 0.8 it gives
    // 1 - 0.3025 = 0.6975.
    EXPECT_NEAR(Ease::easeInBounce(0, 1, 1 - c.t), 1 - c.value, 1e-5f) << c.t;
  }
}

TEST(Ease, BothBranchesOfEachInOutCurve) {
  // A quarter of the way (first branch, u = 0.5) and three quarters (second branch, u = 1.5),
  // start 2, end 6.
  struct Case { const char* name; float (*fn)(float, float, float); float quarter, threeQuarters; };
  // Each pair adds up to 8, the start plus the end, because the second half mirrors the first. The
  // middle alone is 4 for all of these curves and couldn't tell them apart.
  const Case cases[] = {
      {"easeInOutQuad", Ease::easeInOutQuad, 2.5f, 5.5f},
      {"easeInOutCubic", Ease::easeInOutCubic, 2.25f, 5.75f},
      {"easeInOutQuart", Ease::easeInOutQuart, 2.125f, 5.875f},
      {"easeInOutQuint", Ease::easeInOutQuint, 2.0625f, 5.9375f},
      {"easeInOutExpo", Ease::easeInOutExpo, 2.0625f, 5.9375f},
      {"easeInOutCirc", Ease::easeInOutCirc, 2.267949f, 5.732051f},
      {"easeInOutBack", Ease::easeInOutBack, 1.601273f, 6.398727f},
      {"easeInOutElastic", Ease::easeInOutElastic, 1.96875f, 6.03125f},
      {"easeInOutBounce", Ease::easeInOutBounce, 2.46875f, 5.53125f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(c.fn(2, 6, 0.25f), c.quarter, 1e-5f) << c.name;
    EXPECT_NEAR(c.fn(2, 6, 0.75f), c.threeQuarters, 1e-5f) << c.name;
  }
  // The second half maps t = 0.6 to 0.2 of an ease-out bounce, which is 0.3025. Halved and moved
  // up by a half it is 0.65125, and 2 + 4 * 0.65125 = 4.605.
  EXPECT_NEAR(Ease::easeInOutBounce(2, 6, 0.6f), 4.605f, 1e-5f) << "inside the second half's first bounce";
}
