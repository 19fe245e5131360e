#pragma once
// Small 2D geometry on engine vectors: signed angles, angle normalisation, bisectors of polygon
// corners, line intersections and projections. Angles are radians unless a name says degrees.
// Used by input smoothing, network angle packing, signal nodes and level scripts.
#include "engine/math/Vector2.h"

class Math2d {
 public:
  static constexpr float kPi = 3.1415927f;
  static constexpr float kTwoPi = 6.2831855f;

  /// Angle from `from` to `to` in degrees, 0..180, negative when `to` lies clockwise.
  static float SignedAngle(engine::Vector2 from, engine::Vector2 to);

  /// Brings an angle into [-pi, pi] by whole turns. Non-finite input gives NaN.
  static float NormalizeAngle(float angle);
  /// Degrees into [-180, 180]. Non-finite input gives NaN.
  static float NormalizeAngleDeg(float angle);
  /// Radians into [0, 2pi]. Non-finite input gives NaN.
  static float NormalizeAnglePositive(float angle);

  static float CalculateDistToBisector(engine::Vector2 edgeVector, engine::Vector2 normal,
                                       engine::Vector2 startBisector, engine::Vector2 endBisector);
  static float CalculateTimeToBisector(engine::Vector2 edgeVector, engine::Vector2 normal,
                                       engine::Vector2 startBisector, engine::Vector2 endBisector);
  /// For unit normals a and b: the corner vector whose projection on each normal is 1.
  static engine::Vector2 CalculateUnitBisector(engine::Vector2 a, engine::Vector2 b);
  static engine::Vector2 CalculateOffsetBisector(engine::Vector2 a, engine::Vector2 b);

  /// Lines given by a point and a direction. False (and zero) when they are parallel within
  /// `parallelCrossEpsilon`; equal points meet at once.
  static bool LineLineIntersection(engine::Vector2& intersection, engine::Vector2 linePoint1, engine::Vector2 lineVec1,
                                   engine::Vector2 linePoint2, engine::Vector2 lineVec2, float parallelCrossEpsilon);
  /// Lines n . p = C.
  static bool LineLineIntersection(engine::Vector2& intersection, engine::Vector2 n1, float c1, engine::Vector2 n2,
                                   float c2);
  /// Parameters of the meeting point p1 + t1 v1 = p2 + t2 v2; false for parallel lines.
  static bool LineLineIntersection(float& t1, float& t2, engine::Vector2 p1, engine::Vector2 v1, engine::Vector2 p2,
                                   engine::Vector2 v2);
  static float Cross(engine::Vector2 v1, engine::Vector2 v2) { return v1.x * v2.y - v1.y * v2.x; }

  /// 0 within the segment's span, 1 at or before linePoint1, 2 beyond linePoint2.
  static int PointOnWhichSideOfLineSegment(engine::Vector2 linePoint1, engine::Vector2 linePoint2,
                                           engine::Vector2 point);
  /// `lineVec` is expected to be of unit length.
  static engine::Vector2 ProjectPointOnLine(engine::Vector2 linePoint, engine::Vector2 lineVec, engine::Vector2 point,
                                            float& t);
  static engine::Vector2 ProjectPointOnLine(engine::Vector2 linePoint, engine::Vector2 lineVec, engine::Vector2 point);
  static engine::Vector2 ProjectPointOnLineSegment(engine::Vector2 linePoint1, engine::Vector2 linePoint2,
                                                   engine::Vector2 point);
  /// Also gives the unclamped position along the segment (0 at linePoint1, 1 at linePoint2).
  static engine::Vector2 ProjectPointOnLineSegment(engine::Vector2 linePoint1, engine::Vector2 linePoint2,
                                                   engine::Vector2 point, float& t);
  static float PointDistanceToSegment(engine::Vector2 linePoint1, engine::Vector2 linePoint2, engine::Vector2 point);
  /// Interpolates through the shorter way; t is clamped to 0..1; result in [-pi, pi].
  static float LerpAngle(float from, float to, float t);

  /// Vector equality of the platform: squared distance below 1e-10.
  static bool Equal(engine::Vector2 a, engine::Vector2 b) { return (a - b).SqrMagnitude() < 1e-10f; }
};
