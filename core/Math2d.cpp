/*
 * Computes angles, corner bisectors, intersections and projections as stateless functions. Cross
 * carries much of it: its sign gives the turning direction and zero marks parallel vectors, which
 * is tested before dividing by it. The angle functions share the stepping helpers, and the segment
 * functions build on ProjectPointOnLine with a normalised direction.
 */
#include "core/Math2d.h"

#include <cmath>
#include <limits>

#include "core/VectorExtensions.h"

using engine::Vector2;

namespace {

// The normalisations step by whole turns. Beyond a few turns the steps are both slow and, once
// a turn is below the float spacing, never-ending, so a far-off angle is first brought near the
// range with fmod; near the range the stepping gives exactly the usual results.
constexpr float kMaxStepTurns = 64.0f;

float PrepareForStepping(float angle, float turn) {
  // fmod keeps the sign, so the result lies within one turn either side of zero and needs at most
  // one more step.
  if (std::fabs(angle) > kMaxStepTurns * turn) return std::fmod(angle, turn);
  return angle;
}

float StepIntoRange(float angle, float lo, float hi, float turn) {
  // Infinity would never leave the loops, since subtracting a turn does not change it. Both bounds
  // are inclusive: 540 degrees steps to 180 and stays there.
  if (!std::isfinite(angle)) return std::numeric_limits<float>::quiet_NaN();
  angle = PrepareForStepping(angle, turn);
  while (angle < lo) angle += turn;
  while (angle > hi) angle -= turn;
  return angle;
}

}  // namespace

float Math2d::SignedAngle(Vector2 from, Vector2 to) {
  float d = Vector2::Dot(from.Normalized(), to.Normalized());
  // Rounding can push the dot product of unit vectors just past 1, where acos gives NaN.
  if (d < -1.0f) d = -1.0f;
  if (d > 1.0f) d = 1.0f;
  float angle = std::acos(d) * (180.0f / kPi);
  return Cross(from, to) < 0.0f ? -angle : angle;
}

float Math2d::NormalizeAngle(float angle) { return StepIntoRange(angle, -kPi, kPi, kTwoPi); }

float Math2d::NormalizeAngleDeg(float angle) { return StepIntoRange(angle, -180.0f, 180.0f, 360.0f); }

float Math2d::NormalizeAnglePositive(float angle) {
  if (!std::isfinite(angle)) return std::numeric_limits<float>::quiet_NaN();
  angle = PrepareForStepping(angle, kTwoPi);
  while (angle > kTwoPi) angle -= kTwoPi;
  while (angle < 0.0f) angle += kTwoPi;
  return angle;
}

float Math2d::CalculateDistToBisector(Vector2 edgeVector, Vector2 normal, Vector2 startBisector, Vector2 endBisector) {
  float c = Cross(startBisector, endBisector);
  if (c == 0.0f) return -10000.0f;
  return Vector2::Dot(normal, startBisector) * Cross(edgeVector, endBisector) / c;
}

// Solves t * startBisector = edgeVector + u * endBisector for t. With edge (2,0) and bisectors
// (1,1) and (-1,1), both crosses are 2, so t is 1 and the corners meet at (1,1).
float Math2d::CalculateTimeToBisector(Vector2 edgeVector, Vector2 /*normal*/, Vector2 startBisector,
                                      Vector2 endBisector) {
  bool startZero = Equal(startBisector, Vector2::zero());
  bool endZero = Equal(endBisector, Vector2::zero());
  if (startZero && endZero) return -10000.0f;
  // A corner with a zero bisector stands still, so the time comes from projecting the edge onto
  // the other bisector.
  if (startZero) return Vector2::Dot(endBisector, -edgeVector) / endBisector.SqrMagnitude();
  if (endZero) return Vector2::Dot(startBisector, edgeVector) / startBisector.SqrMagnitude();
  float c = Cross(startBisector, endBisector);
  if (c == 0.0f) return -10000.0f;
  return Cross(edgeVector, endBisector) / c;
}

Vector2 Math2d::CalculateUnitBisector(Vector2 a, Vector2 b) {
  Vector2 s = a + b;
  // For unit normals d is 1 + a.b: (1,0) and (0,1) give (1,1) / 1. Opposite normals sum to zero
  // and take the fallback below.
  float d = Vector2::Dot(b, s);
  if (d != 0.0f) return s / d;
  return VectorExtensions::RotateCW90(a);
}

// Here the lengths of a and b count as offsets: (1,0) and (0,2) give (1,2), the corner of x = 1
// and y = 2.
Vector2 Math2d::CalculateOffsetBisector(Vector2 a, Vector2 b) {
  float c = Cross(a, b);
  if (c == 0.0f) return VectorExtensions::RotateCW90(a);
  return a + VectorExtensions::RotateCW90(a) * (Vector2::Dot(b, a - b) / c);
}

bool Math2d::LineLineIntersection(Vector2& intersection, Vector2 linePoint1, Vector2 lineVec1, Vector2 linePoint2,
                                  Vector2 lineVec2, float parallelCrossEpsilon) {
  if (Equal(linePoint1, linePoint2)) {
    intersection = linePoint1;
    return true;
  }
  float d = Cross(lineVec1, lineVec2);
  if (std::fabs(d) < parallelCrossEpsilon) {
    intersection = Vector2::zero();
    return false;
  }
  float c1 = Cross(linePoint1, lineVec1);
  float c2 = Cross(linePoint2, lineVec2);
  intersection = {(c2 * lineVec1.x - c1 * lineVec2.x) / d, (c2 * lineVec1.y - c1 * lineVec2.y) / d};
  return true;
}

bool Math2d::LineLineIntersection(Vector2& intersection, Vector2 n1, float c1, Vector2 n2, float c2) {
  float d = Cross(n1, n2);
  if (std::fabs(d) < 1e-6f) {
    intersection = Vector2::zero();
    return false;
  }
  intersection = {(n2.y * c1 - n1.y * c2) / d, (n1.x * c2 - n2.x * c1) / d};
  return true;
}

bool Math2d::LineLineIntersection(float& t1, float& t2, Vector2 p1, Vector2 v1, Vector2 p2, Vector2 v2) {
  Vector2 w = p2 - p1;
  float d = Cross(v1, v2);
  if (d != 0.0f) {
    t1 = Cross(w, v2) / d;
    t2 = Cross(w, v1) / d;
    return true;
  }
  // Parallel case: both parameters get the gap over the relative speed, so a gap of 6 with
  // velocities (2,0) and (-1,0) gives 2.
  float m = (v1 - v2).Magnitude();
  t1 = t2 = m == 0.0f ? 0.0f : w.Magnitude() / m;
  return false;
}

int Math2d::PointOnWhichSideOfLineSegment(Vector2 linePoint1, Vector2 linePoint2, Vector2 point) {
  Vector2 seg = linePoint2 - linePoint1;
  Vector2 rel = point - linePoint1;
  // Comparing squared lengths measures the position along the segment only for points on its line,
  // so ProjectPointOnLineSegment projects first.
  if (Vector2::Dot(rel, seg) > 0.0f) return rel.SqrMagnitude() <= seg.SqrMagnitude() ? 0 : 2;
  return 1;
}

Vector2 Math2d::ProjectPointOnLine(Vector2 linePoint, Vector2 lineVec, Vector2 point, float& t) {
  t = Vector2::Dot(point - linePoint, lineVec);
  return linePoint + lineVec * t;
}

Vector2 Math2d::ProjectPointOnLine(Vector2 linePoint, Vector2 lineVec, Vector2 point) {
  float t = 0.0f;
  return ProjectPointOnLine(linePoint, lineVec, point, t);
}

Vector2 Math2d::ProjectPointOnLineSegment(Vector2 linePoint1, Vector2 linePoint2, Vector2 point) {
  Vector2 q = ProjectPointOnLine(linePoint1, (linePoint2 - linePoint1).Normalized(), point);
  switch (PointOnWhichSideOfLineSegment(linePoint1, linePoint2, q)) {
    case 0: return q;
    case 1: return linePoint1;
    default: return linePoint2;
  }
}

Vector2 Math2d::ProjectPointOnLineSegment(Vector2 linePoint1, Vector2 linePoint2, Vector2 point, float& t) {
  Vector2 seg = linePoint2 - linePoint1;
  Vector2 q = ProjectPointOnLine(linePoint1, seg.Normalized(), point, t);
  // Until here t is a distance, as the direction has unit length. On a segment of length 4, a
  // projection 6 along gives t = 1.5 and returns linePoint2.
  t = t / seg.Magnitude();
  if (t < 0.0f) return linePoint1;
  if (t > 1.0f) return linePoint2;
  return q;
}

float Math2d::PointDistanceToSegment(Vector2 linePoint1, Vector2 linePoint2, Vector2 point) {
  return (ProjectPointOnLineSegment(linePoint1, linePoint2, point) - point).Magnitude();
}

float Math2d::LerpAngle(float from, float to, float t) {
  // From 3 to -3 the raw difference -6 becomes about 0.283, so the path crosses pi instead of
  // passing zero.
  float d = NormalizeAngle(to - from);
  if (t < 0.0f) t = 0.0f;
  if (t > 1.0f) t = 1.0f;
  return NormalizeAngle(from + d * t);
}
