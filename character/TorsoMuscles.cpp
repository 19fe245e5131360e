/*
 * Each fixed step advances two recovery clocks, clears the last step's results and picks a pose by
 * state. Most poses only choose strengths for ApplyTorsoPose, which turns the parts toward the
 * look angles, shares the lift among them and steers hips and head over the ball. The pose's
 * return value is kept in feedbackForce.
 */
#include "character/TorsoMuscles.h"

#include <cmath>

#include "character/CollisionSensor.h"
#include "character/Floppet.h"
#include "character/FloppetControls.h"
#include "character/FloppetMotion2.h"
#include "character/Ragdoll.h"
#include "character/SafeForces.h"
#include "character/SegmentOps.h"
#include "core/MathUtils.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

using engine::Mathf::Clamp01;
using engine::Mathf::InverseLerp;
using engine::Mathf::Lerp;
using engine::Quaternion;
using engine::Vector3;

namespace {

float Pitch(const Floppet& f) { return f.controls ? f.controls->targetPitchAngle : 0.0f; }
float Yaw(const Floppet& f) { return f.controls ? f.controls->targetYawAngle : 0.0f; }

bool HoldsJoint(const FloppetSegment& hand) { return hand.sensor && hand.sensor->grabJoint; }
bool HoldsBody(const FloppetSegment& hand) { return hand.sensor && hand.sensor->grabBody; }

}  // namespace

TorsoMuscles::TorsoMuscles(Floppet& f, Ragdoll& r, FloppetMotion2& m) : floppet(&f), ragdoll(&r), motion(&m) {}

void TorsoMuscles::OnFixedUpdate() {
  const float dt = engine::Time::FixedDeltaTime();
  timeSinceUnconsious += dt;
  timeSinceOffGround += dt;
  // Held at zero while airborne, so lift starts recovering only from the first step on the ground.
  if (!floppet->onGround) timeSinceOffGround = 0;
  // Cleared first, so that states without a pose leave no stale lift or feedback behind.
  feedbackForce = Vector3::zero();
  for (Vector3& l : lastLift) l = Vector3::zero();

  FloppetState s = floppet->state;
  // A falling figure that another one holds sways as if idle.
  if (s == FloppetState::Fall && floppet->grabbedByFloppet) s = FloppetState::Idle;
  switch (s) {
    case FloppetState::Idle:
    case FloppetState::Slide: feedbackForce = IdleAnimation(); break;
    case FloppetState::Walk: feedbackForce = StandAnimation(); break;
    case FloppetState::Climb: feedbackForce = ClimbAnimation(); break;
    case FloppetState::Jump: feedbackForce = JumpAnimation(); break;
    case FloppetState::Fall: feedbackForce = FallAnimation(); break;
    case FloppetState::FreeFall: feedbackForce = FreeFallAnimation(); break;
    // Restarts the clock on each unconscious step, so strength grows from zero on waking.
    case FloppetState::Unconscious: timeSinceUnconsious = 0; break;
    case FloppetState::Dead:
    case FloppetState::Spawning: break;
  }
}

Vector3 TorsoMuscles::IdleAnimation() {
  idleAnimationPhase = MathUtils::Wrap(idleAnimationPhase + engine::Time::FixedDeltaTime() / idleAnimationDuration, 1);
  // The bend swings around 0.25: the sine's low point gives 1, leaning forward, and its peak gives
  // -0.5, leaning back.
  const float bend = Lerp(1.0f, -0.5f, 0.5f + 0.5f * std::sin(2.0f * engine::Mathf::PI * idleAnimationPhase));
  return ApplyTorsoPose(1, 1, bend, 1);
}

Vector3 TorsoMuscles::StandAnimation() { return ApplyTorsoPose(1, 1, 0, 1); }

Vector3 TorsoMuscles::ClimbAnimation() {
  // Looking down while climbing lifts harder: pitch 10 or less gives lift 0.2, 40 gives 0.6, 70 or
  // more gives 1.
  const float t = Clamp01((Pitch(*floppet) - 10.0f) / 60.0f);
  const FloppetControls* c = floppet->controls.Get();
  // A hand counts as holding from the grab input alone, even before a joint exists.
  const bool left = HoldsJoint(ragdoll->partLeftHand) || (c && c->leftGrab);
  const bool right = HoldsJoint(ragdoll->partRightHand) || (c && c->rightGrab);
  // Hanging by one hand leaves chest, waist and hips limp; only the head keeps its pose.
  return ApplyTorsoPose(left && right ? 1.0f : 0.0f, 1, 0, Lerp(0.2f, 1.0f, t));
}

Vector3 TorsoMuscles::JumpAnimation() { return ApplyTorsoPose(1, 1, 0, 1); }

Vector3 TorsoMuscles::FallAnimation() { return ApplyTorsoPose(0.5f, 1, 0, 0.3f); }

Vector3 TorsoMuscles::FreeFallAnimation() {
  floppet->AddRandomTorque(0.01f);
  const float a = 0.1f * std::sin(3.0f * static_cast<float>(engine::Time::FixedTime()));
  // Hips and chest get equal and opposite forces of at most a tenth of the weight, so the flailing
  // adds no net push and the feedback is zero.
  const Vector3 f = Vector3::up() * floppet->weight * a;
  segment::Push(ragdoll->partHips, -f);
  segment::Push(ragdoll->partChest, f);
  return Vector3::zero();
}

Vector3 TorsoMuscles::ApplyTorsoPose(float torsoTonus, float headTonus, float torsoBend, float lift) {
  // Lift returns over 3 s after waking and is at 80 % when just landed, full after 1 s on the
  // ground; the torso's orientation strength returns over 1 s.
  const float c1 = Clamp01(timeSinceUnconsious / 3.0f);
  const float c2 = Clamp01(timeSinceOffGround * 0.2f + 0.8f);
  const float c3 = Clamp01(timeSinceUnconsious);
  const float pitch = Pitch(*floppet), yaw = Yaw(*floppet);

  // Holding something, the head looks at most straight ahead.
  const float headPitch = floppet->hasGrabbed ? (pitch + 80.0f) * 0.5f - 80.0f : pitch;
  // While holding, the pitch range is halved toward looking up: 80 becomes 0, 0 becomes -40 and
  // -80 stays. The head is turned in the air too, unlike the torso below.
  FloppetMotion2::AlignLook(ragdoll->partHead, Quaternion::Euler(headPitch, yaw, 0), 4 * headTonus, 20 * headTonus);

  const float k = 2.0f * c3 * torsoTonus;
  // In the air the torso is not oriented, but it still receives its share of lift.
  if (floppet->onGround || floppet->state == FloppetState::Climb) {
    // The bend fades down the spine: a torsoBend of 1 adds 40 degrees to the chest, 20 to the
    // waist and none to the hips.
    FloppetMotion2::AlignLook(ragdoll->partChest, Quaternion::Euler(pitch + 40 * torsoBend, yaw, 0), 2 * k, 10 * k);
    FloppetMotion2::AlignLook(ragdoll->partWaist, Quaternion::Euler(pitch + 20 * torsoBend, yaw, 0), k, 15 * k);
    FloppetMotion2::AlignLook(ragdoll->partHips, Quaternion::Euler(pitch, yaw, 0), k / 2, 20 * k);
  }

  // Looking straight ahead the chest carries most; looking down or up shifts the lift to waist
  // and hips. A hand carrying a body while standing makes looking up count more.
  const float y = floppet->targetDirection.y;
  float t;
  // Straight up gives t = 0.25, or about 0.56 with both hands carrying bodies on the ground;
  // straight down gives 1.
  if (y > 0) {
    t = 0.25f * y;
    if (floppet->onGround) {
      if (HoldsBody(ragdoll->partLeftHand)) t *= 1.5f;
      if (HoldsBody(ragdoll->partRightHand)) t *= 1.5f;
    }
  } else {
    t = -y;
  }
  const float W = c1 * c2 * lift * 0.8f * floppet->weight;
  const Vector3 up = Vector3::up();
  // At full strength (k = 2, headTonus 1) the four shares add up to 2 W for t from 0 to 1, so the
  // look direction moves lift between parts without changing the total. At t = 0 they are 0.4,
  // 1.2, 0.4 and 0; at t = 1 they are 0, 0, 1 and 1. Keep that sum when tuning the pairs.
  lastLift[0] = up * 2 * headTonus * W * Lerp(0.2f, 0.0f, t);
  lastLift[1] = up * k * W * Lerp(0.6f, 0.0f, t);
  lastLift[2] = up * k * W * Lerp(0.2f, 0.5f, t);
  lastLift[3] = up * k * W * Lerp(0.0f, 0.5f, t);

  if (const FloppetControls* c = floppet->controls.Get()) {
    if (c->leftGrab) UnblockArmBehindTheBack(ragdoll->partLeftHand, -1);
    if (c->rightGrab) UnblockArmBehindTheBack(ragdoll->partRightHand, 1);
  }

  const FloppetSegment* parts[] = {&ragdoll->partHead, &ragdoll->partChest, &ragdoll->partWaist, &ragdoll->partHips};
  for (int i = 0; i < 4; ++i) segment::Push(*parts[i], lastLift[i]);

  engine::RigidBody* ball = ragdoll->partBall.rigidbody.Get();
  const float at = std::fabs(t);
  // Balancing needs a bound ball. It eases off as the look tilts: at t = 1 the hips keep a quarter
  // and the head gets none, leaving the body free to lean.
  if (ball) {
    if (auto* hips = ragdoll->partHips.rigidbody.Get())
      StabilizeHorizontal(*hips, *ball, c1 * c2 * lift * Lerp(1.0f, 0.25f, at));
    if (auto* head = ragdoll->partHead.rigidbody.Get())
      StabilizeHorizontal(*head, *ball, c1 * c2 * lift * 0.2f * Lerp(1.0f, 0.0f, at));
  }
  return -(lastLift[0] + lastLift[1] + lastLift[2] + lastLift[3]);
}

void TorsoMuscles::UnblockArmBehindTheBack(const FloppetSegment& hand, float direction) {
  const engine::Collider* handCollider = hand.collider.Get();
  const engine::Collider* headCollider = ragdoll->partHead.collider.Get();
  engine::RigidBody* handBody = hand.rigidbody.Get();
  engine::RigidBody* headBody = ragdoll->partHead.rigidbody.Get();
  const engine::Object* chest = ragdoll->partChest.transform.Get();
  if (!handCollider || !headCollider || !handBody || !headBody || !chest) return;
  const engine::Transform& chestT = chest->GetTransform();
  // Measured in the chest's axes, so behind and across follow the torso however the figure is
  // turned.
  const Vector3 d =
      chestT.InverseTransformDirection(handCollider->WorldBounds().center - headCollider->WorldBounds().center);
  // Behind the head, crossed toward the other side, and not far below the head.
  const float s = InverseLerp(0, -0.1f, d.z) * InverseLerp(0.1f, -0.1f, d.x * direction) * InverseLerp(-0.3f, -0.1f, d.y);
  // The factors multiply, so one at zero cancels the push. A hand 0.05 behind the head, centred
  // and level with it, gives 0.5 x 0.5 x 1 = 0.25, a force of 50.
  if (s <= 0) return;
  const Vector3 f = chestT.Right() * (s * direction * 200.0f);
  SafeForces::SafeAddForce(*headBody, -f);
  SafeForces::SafeAddForce(*handBody, f);
}

void TorsoMuscles::StabilizeHorizontal(engine::RigidBody& top, engine::RigidBody& bottom, float multiplier) {
  const float dt = engine::Time::FixedDeltaTime();
  // Looks one step ahead for the bottom but three for the top, so the top's own speed acts as
  // damping and brakes it before it overshoots.
  const Vector3 d = (bottom.Position() + bottom.Velocity() * dt) - top.Position() - top.Velocity() * dt * 3.0f;
  // Height is dropped, leaving lift to the pose. With dt 0.02 and multiplier 1, an offset of 0.1
  // at rest gives 5 times the top's mass.
  const Vector3 f = Vector3{d.x, 0, d.z} * top.Mass() / dt * multiplier;
  SafeForces::SafeAddForce(top, f);
  // The equal opposite force keeps the pair's total momentum unchanged.
  SafeForces::SafeAddForce(bottom, -f);
}
