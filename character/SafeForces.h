#pragma once
// The one gate through which the figure's muscles and the level's mechanisms push rigid bodies.
// A force computed from a degenerate state (a zero-length direction, a vanishing distance, a
// runaway feedback) must not reach the physics engine: one NaN or enormous vector poisons the
// body and every body jointed to it. Each call checks the vector, applies it once when it is sane
// and otherwise drops it with one ordinary log line, e.g. "invalid force (1.0, NaN, 0.0) for hips".
// Stateless; callers pass a body that exists.
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {
class RigidBody;
}

class SafeForces {
 public:
  /// Squared-length limits: forces and force positions up to 500000 long, torques up to 100000.
  static constexpr float kMaxForceSqr = 2.5e11f;
  static constexpr float kMaxPositionSqr = 2.5e11f;
  static constexpr float kMaxTorqueSqr = 1e10f;

  /// Applies `force` at the body's centre of mass unless it has a NaN component or is longer
  /// than 500000 (then logs "invalid force ...").
  static void SafeAddForce(engine::RigidBody& body, const engine::Vector3& force,
                           engine::ForceMode mode = engine::ForceMode::Force);
  /// Applies `force` at the world point `position`; the force is tested first ("invalid force
  /// ..."), then the position, which may be at most 500000 from the origin and must not hold a
  /// NaN ("invalid position ..."). Nothing is applied when either fails.
  static void SafeAddForceAtPosition(engine::RigidBody& body, const engine::Vector3& force,
                                     const engine::Vector3& position,
                                     engine::ForceMode mode = engine::ForceMode::Force);
  /// Applies `torque` unless it has a NaN component or is longer than 100000 (then logs
  /// "invalid torque ...").
  static void SafeAddTorque(engine::RigidBody& body, const engine::Vector3& torque,
                            engine::ForceMode mode = engine::ForceMode::Force);

  /// True when no component is NaN and the squared length is at most `maxSqr` (an infinite
  /// component fails through its infinite length).
  static bool IsValid(const engine::Vector3& v, float maxSqr);
};
