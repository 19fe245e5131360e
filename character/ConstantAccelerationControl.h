#pragma once
// Bang-bang control of a point: the acceleration that brings it to a target and stops it there
// in the shortest time with a bounded acceleration (full push toward the target, then full
// brake so that it arrives at rest). The hand muscles call Solve once per hand and physics step.
// Pure functions; the working values are locals, so calls never interfere.
#include "engine/math/Vector3.h"

class ConstantAccelerationControl {
 public:
  /// The time that stands for "no solution"; also AccelerationFromTime's failure value.
  static constexpr float BigTime = 10000.0f;

  /// Acceleration (units/s^2) to apply now to a point `offset` away from its target (target
  /// minus position) moving at `velocity`, using at most `maxAcceleration`, which fades linearly
  /// to 0 within `deadZone` of the target. A zero offset brakes to a stop within one fixed step.
  /// Throws std::invalid_argument ("deadZone can't be 0", "maxAcceleration can't be 0") for a
  /// zero dead zone or acceleration (tested after the zero-offset case).
  static engine::Vector3 Solve(const engine::Vector3& offset, const engine::Vector3& velocity, float maxAcceleration,
                               float deadZone);
  /// As Solve, with the fixed physics step given instead of read from the engine.
  static engine::Vector3 Solve(const engine::Vector3& offset, const engine::Vector3& velocity, float maxAcceleration,
                               float deadZone, float fixedStep);
  /// Duration of the manoeuvre (accelerate with `a`, then with -a) from speed `v` over distance
  /// `x` that ends at rest, or BigTime when there is none.
  static float TimeFromAcceleration(float v, float x, float a);
  /// The acceleration whose manoeuvre from speed `v` over distance `x` lasts exactly `t`;
  /// BigTime (with an error logged) when no manoeuvre has a non-negative switching time.
  /// Throws std::invalid_argument ("t can't be 0") for t = 0.
  static float AccelerationFromTime(float v, float x, float t);
};
