#pragma once
// The arms of one figure (owned by FloppetMotion2, run first in its step): where each hand
// should be (from the look pitch and yaw, the arm pitches and how far each arm reaches), the
// grab timing of each hand, the search for something to grab near that point, the bounded
// muscle force that takes the hand there, carrying and aiming what a hand holds, climbing by
// pulling the body toward a held hand, and the swing of relaxed arms while walking. The grab
// joint itself is the hand sensor's; this only sets its grab flag, aim point, grab position and
// grab filter. Authoritative steps only.
#include <array>

#include "engine/math/Vector3.h"

namespace engine {
class Collider;
class RigidBody;
}  // namespace engine
class Floppet;
class Ragdoll;
class FloppetMotion2;
struct FloppetSegment;

class HandMuscles {
 public:
  enum class TargetingMode { Shoulder = 0, Chest = 1, Hips = 2, Ball = 3 };

  /// What a hand remembers between steps.
  struct ScanMem {
    /// End of the previous scan sweep.
    engine::Vector3 pos;
    engine::Vector3 shoulder;
    engine::Vector3 hand;
    /// Seconds since the grab input was last let go, and the pitch (degrees) at that moment.
    float grabTime = 0;
    float grabAngle = 0;
  };

  HandMuscles(Floppet& floppet, Ragdoll& ragdoll, FloppetMotion2& motion);

  /// Carry force: vertical and horizontal parts, and the spin damping of a carried body.
  float maxLiftForce = 500;
  float maxPushForce = 200;
  float liftDampSqr = 0.1f;
  float liftDamp = 0.1f;
  Floppet* floppet;
  Ragdoll* ragdoll;
  FloppetMotion2* motion;
  /// Where a free hand and a hand with a grab joint aim from.
  TargetingMode targetingMode = TargetingMode::Shoulder;
  TargetingMode grabTargetingMode = TargetingMode::Ball;
  ScanMem leftMem, rightMem;
  /// Apparent mass of a free arm, and the extra of a grabbing arm (the cap for held bodies).
  float armMass = 20;
  float bodyMass = 50;
  /// Force limits: a free hand, a grabbing hand looking ahead, a grabbing hand looking steeply
  /// down (climbing).
  float maxForce = 300;
  float grabMaxForce = 450;
  float climbMaxForce = 800;
  /// Constant upward force added to every hand force.
  float gravityForce = 100;

  /// Search distances (units).
  static constexpr float grabSnap = 0.3f;
  static constexpr float targetHelperSnap = 0.3f;
  static constexpr float targetHelperPull = 0.5f;
  static constexpr float targetSnap = 0.2f;
  static constexpr float targetPull = 0.5f;
  static constexpr float regularSnap = 0.1f;
  static constexpr float regularPull = 0.2f;
  /// A hand farther than this (squared, from the chest) never arms a grab.
  static constexpr float kMaxGrabDistanceSqr = 6.0f;
  /// The hand-force limit while another figure holding this one climbs.
  static constexpr float kCarriedLimit = 1200.0f;
  static constexpr float kLimit = 600.0f;

  /// One step of both arms.
  void OnFixedUpdate();

  /// One hand: grab timing, then reach (extend above 0.2) or relax.
  void ProcessHand(ScanMem& mem, const FloppetSegment& arm, const FloppetSegment& forearm, const FloppetSegment& hand,
                   engine::Vector3 worldPos, float extend, bool grab, float animationPhase, bool right);
  /// The point the hand should go to: `worldPos` drawn toward a target helper or a surface swept
  /// near the aim; `targetCollider` is set when the hand is close enough to snap onto it (a
  /// targeted grab), else null. Updates the scan memory (not on the helper path).
  engine::Vector3 FindTarget(ScanMem& mem, engine::Vector3 worldPos, engine::Collider*& targetCollider);
  /// Pushes the hand toward `worldPos` with a bounded force; a grabbing hand instead pulls the
  /// body toward itself (climbing). Nothing unless `active`.
  void PlaceHand(const FloppetSegment& hand, engine::Vector3 worldPos, bool active, bool grabbed,
                 engine::RigidBody* grabbedBody);
  /// Carries and aims the body a hand holds.
  void LiftBody(const FloppetSegment& hand, engine::RigidBody& body);
  /// The arm swing while walking.
  void AnimateHand(const FloppetSegment& arm, const FloppetSegment& forearm, float phase, float tonus, bool right);

  /// The hand-force limit at look pitch `pitch` (degrees) for a grabbing hand: grabMaxForce up to
  /// 50, climbMaxForce from 80, linear between.
  float GrabForceLimit(float pitch) const;

 private:
  float pitch = 0, yaw = 0;
  std::array<engine::Collider*, 20> colliders{};
};
