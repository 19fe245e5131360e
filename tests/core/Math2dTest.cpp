/*
 * Pins the angle, line, segment and bisector functions of Math2d to values worked out by hand.
 * Angle cases run mostly from small tables, while the geometry tests call one function after
 * another on short inputs. Several functions answer through reference parameters as well as a
 * return value, and the tests reuse those variables, so an expectation belongs to the call just
 * above it. Exact comparison is kept for results that must come back untouched or as a fixed
 * marker; a tolerance is used where float rounding may show.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/Math2d.h"

using engine::Vector2;

namespace {
constexpr float kPi = Math2d::kPi;
constexpr float kInf = std::numeric_limits<float>::infinity();
}  // namespace

// Counter-clockwise is positive: from (1,0) to (0,1) is 90. An exact half turn counts as +180, not
// -180, and the vectors need not be unit length, as (2,0) to (5,0) shows.
TEST(Math2d, SignedAngleIsNegativeClockwise) {
  struct Case { Vector2 from, to; float expected; };
  const Case cases[] = {
      {{1, 0}, {0, 1}, 90.0f},
      {{0, 1}, {1, 0}, -90.0f},
      {{1, 0}, {-1, 0}, 180.0f},
      {{2, 0}, {5, 0}, 0.0f},
      {{1, 0}, {1, -1}, -45.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(Math2d::SignedAngle(c.from, c.to), c.expected, 1e-4f) << c.to.x << "," << c.to.y;
}

// The range is closed at both ends, so 180 and -180 each stay as they are. 540 - 360 gives 180 and
// -540 + 360 gives -180, so the sign of the input decides which end is reached.
TEST(Math2d, NormalizeAngleStepsByWholeTurns) {
  struct Case { float in, expected; };
  const Case deg[] = {{540, 180}, {-190, 170}, {180, 180}, {-180, -180}, {190, -170}, {-540, -180}, {720, 0}, {0, 0}};
  for (const Case& c : deg) EXPECT_FLOAT_EQ(Math2d::NormalizeAngleDeg(c.in), c.expected) << c.in;

  EXPECT_EQ(Math2d::NormalizeAngle(-kPi), -kPi);  // stays exactly -pi
  EXPECT_EQ(Math2d::NormalizeAngle(kPi), kPi);
  EXPECT_NEAR(Math2d::NormalizeAngle(3 * kPi / 2), -kPi / 2, 1e-5f);
  EXPECT_NEAR(Math2d::NormalizeAngle(-5 * kPi / 2), -kPi / 2, 1e-5f);

  // Here the range runs from 0 to 2pi, both ends included: -pi/2 gains one turn and becomes 3pi/2,
  // while 5pi loses two and becomes pi.
  EXPECT_NEAR(Math2d::NormalizeAnglePositive(-kPi / 2), 3 * kPi / 2, 1e-5f);
  EXPECT_NEAR(Math2d::NormalizeAnglePositive(5 * kPi), kPi, 1e-5f);
  EXPECT_EQ(Math2d::NormalizeAnglePositive(Math2d::kTwoPi), Math2d::kTwoPi);  // 2pi itself stays
  EXPECT_EQ(Math2d::NormalizeAnglePositive(0.0f), 0.0f);
}

TEST(Math2d, NormalizeAngleOfHugeOrInfiniteValuesEnds) {
  // Stepping by whole turns would never end here: a turn is below the float spacing, or the
  // value is infinite. Huge values are reduced first; infinite ones have no angle.
  for (float huge : {1e9f, -1e9f, 3.0e38f, -3.0e38f}) {
    // Only the range is checked, because near 1e9 neighbouring floats lie 64 apart and the exact
    // angle means little.
    float r = Math2d::NormalizeAngle(huge);
    EXPECT_GE(r, -kPi) << huge;
    EXPECT_LE(r, kPi) << huge;
    float d = Math2d::NormalizeAngleDeg(huge);
    EXPECT_GE(d, -180.0f) << huge;
    EXPECT_LE(d, 180.0f) << huge;
    float p = Math2d::NormalizeAnglePositive(huge);
    EXPECT_GE(p, 0.0f) << huge;
    EXPECT_LE(p, Math2d::kTwoPi) << huge;
  }
  // 1000 turns plus 90 degrees is exact in a float, so the reduction must not lose the remainder.
  EXPECT_EQ(Math2d::NormalizeAngleDeg(360090.0f), 90.0f);
  // NaN compares unequal even to itself, hence std::isnan instead of an equality check.
  for (float bad : {kInf, -kInf, std::numeric_limits<float>::quiet_NaN()}) {
    EXPECT_TRUE(std::isnan(Math2d::NormalizeAngle(bad)));
    EXPECT_TRUE(std::isnan(Math2d::NormalizeAngleDeg(bad)));
    EXPECT_TRUE(std::isnan(Math2d::NormalizeAnglePositive(bad)));
    EXPECT_TRUE(std::isnan(Math2d::LerpAngle(0.0f, bad, 0.5f)));
  }
}

TEST(Math2d, LerpAngleTakesTheShorterWayAndClamps) {
  // From 3 to -3 the short way goes up through pi: a quarter of 2pi - 6 on, then past pi.
  EXPECT_NEAR(Math2d::LerpAngle(3.0f, -3.0f, 0.25f), 3.0f + (2 * kPi - 6.0f) / 4, 1e-5f);
  // The sum 3 + 0.2832 = 3.2832 lies past pi, so the result must be brought back into range to
  // read -3.
  EXPECT_NEAR(Math2d::LerpAngle(3.0f, -3.0f, 1.0f), -3.0f, 1e-5f);
  EXPECT_NEAR(Math2d::LerpAngle(0.0f, 1.0f, 0.25f), 0.25f, 1e-6f);
  // A fraction outside 0 to 1 is clamped: 2 acts as 1 and -1 as 0.
  EXPECT_NEAR(Math2d::LerpAngle(0.0f, 1.0f, 2.0f), 1.0f, 1e-6f);
  EXPECT_NEAR(Math2d::LerpAngle(0.0f, 1.0f, -1.0f), 0.0f, 1e-6f);
}

TEST(Math2d, LineIntersections) {
  Vector2 p;
  // This overload takes a point and a direction for each line: y = 0 and x = 1 meet at (1,0).
  EXPECT_TRUE(Math2d::LineLineIntersection(p, {0, 0}, {1, 0}, {1, 1}, {0, 1}, 0.001f));
  EXPECT_NEAR(p.x, 1.0f, 1e-6f);
  EXPECT_NEAR(p.y, 0.0f, 1e-6f);
  // A value other than zero is put in first, to prove that the parallel case overwrites the output
  // instead of leaving it alone.
  p = {5, 5};
  EXPECT_FALSE(Math2d::LineLineIntersection(p, {0, 0}, {1, 0}, {0, 1}, {2, 0}, 0.001f));
  EXPECT_EQ(p, Vector2::zero());
  // Equal points meet there even for parallel lines.
  EXPECT_TRUE(Math2d::LineLineIntersection(p, {2, 3}, {1, 0}, {2, 3}, {1, 0}, 0.001f));
  EXPECT_EQ(p, Vector2(2, 3));

  // n . p = C form: x = 2 and y = 3.
  EXPECT_TRUE(Math2d::LineLineIntersection(p, {1, 0}, 2.0f, {0, 1}, 3.0f));
  EXPECT_NEAR(p.x, 2.0f, 1e-6f);
  EXPECT_NEAR(p.y, 3.0f, 1e-6f);
  // x = 2 and 2x = 3 are parallel, so there is no single point to return.
  EXPECT_FALSE(Math2d::LineLineIntersection(p, {1, 0}, 2.0f, {2, 0}, 3.0f));

  // This overload returns how far along each direction the meeting point lies, in multiples of
  // that direction: (0,0) + 0.5 * (2,0) and (1,-1) + 1 * (0,1) are both (1,0).
  float t1 = 0, t2 = 0;
  EXPECT_TRUE(Math2d::LineLineIntersection(t1, t2, {0, 0}, {2, 0}, {1, -1}, {0, 1}));
  EXPECT_FLOAT_EQ(t1, 0.5f);
  EXPECT_FLOAT_EQ(t2, 1.0f);
  // Parallel: |w| / |v1 - v2|, and 0 when the directions are equal.
  EXPECT_FALSE(Math2d::LineLineIntersection(t1, t2, {0, 0}, {1, 0}, {0, 3}, {-1, 0}));
  // w is (0,3) and v1 - v2 is (2,0), so 3 / 2 = 1.5 even though the call returns false.
  EXPECT_FLOAT_EQ(t1, 1.5f);
  EXPECT_FALSE(Math2d::LineLineIntersection(t1, t2, {0, 0}, {1, 0}, {0, 3}, {1, 0}));
  EXPECT_EQ(t1, 0.0f);
  EXPECT_EQ(t2, 0.0f);
}

TEST(Math2d, ProjectionsOntoSegments) {
  // Side 0 means within the segment, 1 before its first point and 2 beyond its second.
  struct Case { Vector2 point, expected; int side; };
  const Case cases[] = {
      {{3, 1}, {2, 0}, 2},
      {{-1, 1}, {0, 0}, 1},
      {{1, 5}, {1, 0}, 0},
      {{0, 4}, {0, 0}, 1},  // at linePoint1 counts as before it
      {{2, -4}, {2, 0}, 0},  // at linePoint2 counts as within
  };
  for (const Case& c : cases) {
    Vector2 q = Math2d::ProjectPointOnLineSegment({0, 0}, {2, 0}, c.point);
    EXPECT_NEAR(q.x, c.expected.x, 1e-6f) << c.point.x << "," << c.point.y;
    EXPECT_NEAR(q.y, c.expected.y, 1e-6f);
    // The side check gets the point already moved onto the line, with y set to 0.
    EXPECT_EQ(Math2d::PointOnWhichSideOfLineSegment({0, 0}, {2, 0}, {c.point.x, 0}), c.side) << c.point.x;
  }
  float t = 0;
  Vector2 q = Math2d::ProjectPointOnLineSegment({0, 0}, {2, 0}, {3, 1}, t);
  EXPECT_EQ(q, Vector2(2, 0));
  // The foot at x = 3 on a segment of length 2 gives 1.5, while the returned point is held at the
  // end (2,0).
  EXPECT_FLOAT_EQ(t, 1.5f);  // unclamped
  q = Math2d::ProjectPointOnLineSegment({0, 0}, {2, 0}, {1, 1}, t);
  EXPECT_FLOAT_EQ(t, 0.5f);
  EXPECT_EQ(q, Vector2(1, 0));
  // Beyond the end the distance runs to the end point itself: from (2,0) to (3,1) is sqrt(2), not
  // the height 1 above the line.
  EXPECT_FLOAT_EQ(Math2d::PointDistanceToSegment({0, 0}, {2, 0}, {3, 1}), std::sqrt(2.0f));
  EXPECT_FLOAT_EQ(Math2d::PointDistanceToSegment({0, 0}, {2, 0}, {1, 5}), 5.0f);
  // On an endless line nothing is clamped: (4,7) - (0,1) = (4,6), whose part along (1,0) is 4,
  // giving (0,1) + 4 * (1,0) = (4,1).
  q = Math2d::ProjectPointOnLine({0, 1}, {1, 0}, {4, 7}, t);
  EXPECT_EQ(q, Vector2(4, 1));
  EXPECT_FLOAT_EQ(t, 4.0f);
}

TEST(Math2d, Bisectors) {
  // Corner of a square: unit normals (0,1) and (1,0) give the corner vector (1,1).
  Vector2 b = Math2d::CalculateUnitBisector({0, 1}, {1, 0});
  EXPECT_FLOAT_EQ(b.x, 1.0f);
  EXPECT_FLOAT_EQ(b.y, 1.0f);
  // Opposite normals: no corner, the quarter turn of a.
  EXPECT_EQ(Math2d::CalculateUnitBisector({0, 1}, {0, -1}), Vector2(1, 0));

  // Parallel inputs form no corner, so the result is the clockwise quarter turn of the first one.
  EXPECT_EQ(Math2d::CalculateOffsetBisector({1, 0}, {2, 0}), Vector2(0, -1));
  Vector2 o = Math2d::CalculateOffsetBisector({1, 0}, {0, 1});  // a + (0,-1) * (dot((0,1),(1,-1)) / 1)
  EXPECT_FLOAT_EQ(o.x, 1.0f);
  EXPECT_FLOAT_EQ(o.y, 1.0f);

  // -10000 marks that there is no answer, here because the last two vectors are parallel. A
  // negative result can be genuine, as the -1 below shows, so a caller has to compare with the
  // marker and not just test the sign.
  EXPECT_EQ(Math2d::CalculateDistToBisector({1, 0}, {0, 1}, {1, 1}, {2, 2}), -10000.0f);
  EXPECT_FLOAT_EQ(Math2d::CalculateDistToBisector({2, 0}, {0, 1}, {-1, 1}, {1, 1}), -1.0f);

  EXPECT_EQ(Math2d::CalculateTimeToBisector({1, 0}, {0, 1}, {0, 0}, {0, 0}), -10000.0f);
  // One of the last two vectors may be zero: the other, of length 2, then covers the offset of 1
  // in 0.5. Only when both are zero, or they are parallel as in (1,1) and (2,2), does the marker
  // come back.
  EXPECT_FLOAT_EQ(Math2d::CalculateTimeToBisector({1, 0}, {}, {0, 0}, {-2, 0}), 0.5f);
  EXPECT_FLOAT_EQ(Math2d::CalculateTimeToBisector({1, 0}, {}, {2, 0}, {0, 0}), 0.5f);
  EXPECT_EQ(Math2d::CalculateTimeToBisector({1, 0}, {}, {1, 1}, {2, 2}), -10000.0f);
  EXPECT_FLOAT_EQ(Math2d::CalculateTimeToBisector({2, 0}, {}, {-1, 1}, {1, 1}), -1.0f);
}
