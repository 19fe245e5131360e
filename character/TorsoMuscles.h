#pragma once
// The torso muscle group of one figure (owned by FloppetMotion2): by the figure's state it turns
// head, chest, waist and hips toward the look direction, lifts them against gravity with forces
// in proportion to the figure's weight, keeps hips and head over the rolling ball, frees an arm
// caught behind the head, sways while idle and flails in free fall. The negated sum of its lift
// forces (`feedbackForce`) goes to the legs, which press it into the ground, so lifting does not
// make momentum from nothing. Authoritative steps only.
#include "engine/math/Vector3.h"

namespace engine {
class RigidBody;
}
class Floppet;
class Ragdoll;
class FloppetMotion2;
struct FloppetSegment;

class TorsoMuscles {
 public:
  TorsoMuscles(Floppet& floppet, Ragdoll& ragdoll, FloppetMotion2& motion);

  Floppet* floppet;
  Ragdoll* ragdoll;
  FloppetMotion2* motion;
  /// Negated sum of this step's lift forces; zero in states without a pose.
  engine::Vector3 feedbackForce;
  /// Seconds since the figure was last unconscious / off the ground (both start at 0, so a new
  /// figure starts limp and gains strength).
  float timeSinceUnconsious = 0;
  float timeSinceOffGround = 0;
  /// Idle sway phase (0..1) and the seconds per sway.
  float idleAnimationPhase = 0;
  float idleAnimationDuration = 3;

  /// One step: the pose of the figure's state; sets feedbackForce.
  void OnFixedUpdate();

  // The poses; each returns the feedback (negated lift).
  engine::Vector3 IdleAnimation();
  engine::Vector3 StandAnimation();
  engine::Vector3 ClimbAnimation();
  engine::Vector3 JumpAnimation();
  engine::Vector3 FallAnimation();
  engine::Vector3 FreeFallAnimation();
  /// Orientation torques (tonus 0..1 each for torso and head; `torsoBend` leans the chest and
  /// waist forward, negative back) and lift forces scaled by `lift` x the figure's weight.
  engine::Vector3 ApplyTorsoPose(float torsoTonus, float headTonus, float torsoBend, float lift);
  /// Pushes a hand that crossed behind the head back to its own side (`direction` -1 left, +1
  /// right), and the head the other way.
  void UnblockArmBehindTheBack(const FloppetSegment& hand, float direction);
  /// Steers `top` horizontally over the predicted position of `bottom`; `bottom` gets the
  /// reaction.
  static void StabilizeHorizontal(engine::RigidBody& top, engine::RigidBody& bottom, float multiplier);

  /// The lift forces of the latest pose, head, chest, waist, hips (for tests and tuning).
  engine::Vector3 lastLift[4];
};
