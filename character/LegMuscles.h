#pragma once
// The leg muscle group of one figure (owned by FloppetMotion2): moves the legs and the hidden
// ball under the hips, which really carries and rolls the figure. By the figure's state it
// stands the legs straight, runs the step cycle while the ball is spun and pushed along the
// walking direction, steps on the spot to turn when the look swings far from the hips, throws
// the body up and forward in a jump, steers a little in the air and goes limp when falling. It
// presses the torso's feedback (the reaction of the lift) into the ball and feet, and hands the
// reactions of walking and jumping to what the figure stands on or holds. Authoritative steps
// only.
#include <memory>

#include "engine/math/Vector3.h"

namespace engine {
class PhysicsMaterial;
}
class Floppet;
class Ragdoll;
class FloppetMotion2;
struct FloppetSegment;

class LegMuscles {
 public:
  LegMuscles(Floppet& floppet, Ragdoll& ragdoll, FloppetMotion2& motion);

  Floppet* floppet;
  Ragdoll* ragdoll;
  FloppetMotion2* motion;
  /// Static friction of the ball's and the left foot's materials when the legs were made; a
  /// slide sets both to 0 and leaving it brings them back.
  float ballFriction = 0;
  float footFriction = 0;
  float ballRadius = 0.2f;
  /// Seconds the figure keeps stepping once a turn on the spot starts, and the time left.
  float stepToAlignOverrideDuration = 0.5f;
  float stepToAlignOverride = 0;
  /// Phase of the step cycle (one cycle per unit; the right leg half a cycle later): the physics
  /// clock x 1.5, one cycle every 2/3 s of simulated time.
  float legPhase = 0;
  /// Pending jump impulse (forward and up parts) and the steps left to apply it.
  float forwardImpulse = 0;
  float upImpulse = 0;
  int framesToApplyJumpImpulse = 0;

  /// Jump height (units) the impulse aims for, and with the developer cheats on.
  static constexpr float kJumpHeight = 1.5f;
  static constexpr float kCheatJumpHeight = 21.5f;
  /// Largest force of the air steering.
  static constexpr float kMaxAirSteer = 500.0f;
  /// Share of a jump impulse each body gets: head, chest, waist, hips and ball 0.1; thighs,
  /// legs, feet, arms and forearms 0.05; the hands nothing.
  static constexpr float kTorsoJumpShare = 0.1f;
  static constexpr float kLimbJumpShare = 0.05f;

  /// One step with the torso's `torsoFeedback`.
  void OnFixedUpdate(engine::Vector3 torsoFeedback);

  void RunAnimation(engine::Vector3 torsoFeedback, float tonus);
  void StandAnimation(engine::Vector3 torsoFeedback, float tonus);
  void JumpAnimation(engine::Vector3 torsoFeedback);
  void NoAnimation(engine::Vector3 torsoFeedback);
  /// One leg's pose of the step cycle at `phase` (its fraction picks lift, swing, plant, push or
  /// recover); returns the reaction to add to the feedback.
  engine::Vector3 AnimateLeg(const FloppetSegment& thigh, const FloppetSegment& leg, const FloppetSegment& foot,
                             float phase, engine::Vector3 torsoFeedback, float tonus);
  /// Spins the ball to roll along the walking direction and caps its spin there.
  void RotateBall();
  /// Pushes the ball along the walking direction; what the figure stands on (or holds, in the
  /// air) takes the reaction.
  void AddWalkForce();
  /// Applies the pending impulses to fifteen bodies; the ground takes the upward reaction.
  void ApplyJumpImpulses();

 private:
  engine::Vector3 WalkDirection() const;
  void SetFriction(bool sliding);
  std::shared_ptr<engine::PhysicsMaterial> ballMaterial;
  std::shared_ptr<engine::PhysicsMaterial> footMaterial;
};
