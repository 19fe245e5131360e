/*
 * Splits the motion into the line toward the target and the drift across it, and shares one
 * acceleration budget between the two. Solve guesses a duration, picks the sideways acceleration
 * that suits it, gives the rest of the budget to the forward push or brake, and lets
 * TimeFromAcceleration turn that into a better duration, five times over. AccelerationFromTime
 * answers the inverse question.
 */
#include "character/ConstantAccelerationControl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Time.h"

using engine::Vector3;

namespace {

// An argument error that names its argument, as the standard library's invalid_argument cannot.
std::invalid_argument ArgumentError(const std::string& message, const char* argument) {
  return std::invalid_argument(message + " (parameter '" + argument + "')");
}

}  // namespace

float ConstantAccelerationControl::TimeFromAcceleration(float v, float x, float a) {
  if (a == 0.0f) {
    if (x == 0.0f) return 0.0f;
    if (v * x <= 0.0f) return BigTime;
    return x / v;
  }
  // Total time T solves a²T² + 2avT - v² - 4ax = 0. From rest over x = 1 with a = 4, d is 16 and
  // the roots are -1 and 1, so the move lasts 1 s.
  const float d = 2.0f * v * v + 4.0f * a * x;
  if (d < 0.0f) return BigTime;
  const float r = std::sqrt(d);
  const float t1 = (-v - r) / a, t2 = (r - v) / a, h = 0.5f * v / a;
  // The switch from a to -a comes at T/2 - v/(2a); a root that would put it before the start is
  // rejected.
  const bool use1 = t1 >= 0.0f && 0.5f * t1 - h >= 0.0f;
  const bool use2 = t2 >= 0.0f && 0.5f * t2 - h >= 0.0f;
  if (use1 && use2) return std::min(t1, t2);
  if (use2) return t2;
  if (use1) return t1;
  return BigTime;
}

float ConstantAccelerationControl::AccelerationFromTime(float v, float x, float t) {
  if (t == 0.0f) throw ArgumentError("t can't be 0", "t");
  // The same quadratic solved for a. For v = 0 and x > 0 aMinus is 0 and sMinus becomes NaN, which
  // fails both tests below, leaving aPlus = 4x/t².
  const float k = v * t - 2.0f * x;
  const float r = std::sqrt(k * k + t * t * v * v);
  const float aPlus = (r - k) / t / t, aMinus = (-k - r) / t / t;
  const float sPlus = 0.5f * t - 0.5f * v / aPlus, sMinus = 0.5f * t - 0.5f * v / aMinus;
  if (sPlus >= 0.0f && sMinus >= 0.0f) return std::fabs(aPlus) < std::fabs(aMinus) ? aPlus : aMinus;
  if (sPlus >= 0.0f) return aPlus;
  if (sMinus >= 0.0f) return aMinus;
  char buf[160];
  std::snprintf(buf, sizeof buf, "did not find possitive solutions AccelerationFromTime(%g %g %g)", static_cast<double>(v),
                static_cast<double>(x), static_cast<double>(t));
  engine::Log::Error(buf);
  return BigTime;
}

Vector3 ConstantAccelerationControl::Solve(const Vector3& offset, const Vector3& velocity, float maxAcceleration,
                                           float deadZone) {
  return Solve(offset, velocity, maxAcceleration, deadZone, engine::Time::FixedDeltaTime());
}

Vector3 ConstantAccelerationControl::Solve(const Vector3& offset, const Vector3& velocity, float maxAcceleration,
                                           float deadZone, float fixedStep) {
  if (offset == Vector3::zero()) return Vector3::ClampMagnitude(-velocity / fixedStep, maxAcceleration);
  if (deadZone == 0.0f) throw ArgumentError("deadZone can't be 0", "deadZone");
  if (maxAcceleration == 0.0f) throw ArgumentError("maxAcceleration can't be 0", "maxAcceleration");

  const float dist = offset.Magnitude();
  const Vector3 dir = offset / dist;
  const float vOn = Vector3::Dot(dir, velocity);
  const Vector3 vOff = velocity - dir * vOn;
  const float vOffLen = vOff.Magnitude();
  const float aMax = maxAcceleration * std::min(1.0f, dist / deadZone);

  float t = velocity.Magnitude() / aMax;
  float aOff = 0.0f, aOn = 0.0f;
  for (int i = 0; i < 5; ++i) {
    if (vOffLen == 0.0f || t == 0.0f) aOff = 0.0f;
    else if (vOffLen < aMax * t) aOff = -vOffLen / t;
    else aOff = AccelerationFromTime(vOffLen, 0.0f, t);
    // The 0.99 keeps about 0.14 of aMax for the forward part even under the strongest sideways
    // braking.
    aOff = std::clamp(aOff, -0.99f * aMax, 0.99f * aMax);
    aOn = std::sqrt(aMax * aMax - aOff * aOff);
    t = TimeFromAcceleration(vOn, dist, aOn);
    const float tBrake = TimeFromAcceleration(vOn, dist, -aOn);
    // Takes the quicker of push and brake. At speed 2, distance 1 and aOn 1, stopping needs 2
    // units, so the push yields BigTime and the brake wins.
    if (!(t >= 0.0f && t < tBrake)) {
      aOn = -aOn;
      t = tBrake;
    }
  }
  // A move that ends inside this step is scaled down, or the full step would overshoot: with t a
  // quarter of the step, a quarter of the acceleration is applied.
  if (t < fixedStep) {
    aOn *= t / fixedStep;
    aOff *= t / fixedStep;
  }
  const Vector3 side = vOffLen > 0.0f ? vOff / vOffLen : Vector3::zero();
  return dir * aOn + side * aOff;
}
