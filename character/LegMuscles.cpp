#include "character/LegMuscles.h"

#include <algorithm>
#include <cmath>

#include "character/HipBall.h"
#include "character/CollisionSensor.h"
#include "character/Floppet.h"
#include "character/FloppetControls.h"
#include "character/FloppetMotion2.h"
#include "character/GrabManager.h"
#include "character/GroundManager.h"
#include "character/Ragdoll.h"
#include "character/SafeForces.h"
#include "character/SegmentOps.h"
#include "character/FloppetHooks.h"
#include "core/save/Options.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

using engine::Vector3;

namespace {

using segment::Push;
using segment::Up;

}  // namespace

LegMuscles::LegMuscles(Floppet& f, Ragdoll& r, FloppetMotion2& m) : floppet(&f), ragdoll(&r), motion(&m) {
  // Own copies of the ball's and the left foot's materials: a slide changes their friction, and
  // shared materials of the level must not change with it.
  if (auto* c = ragdoll->partBall.collider.Get()) {
    ballMaterial = std::make_shared<engine::PhysicsMaterial>(c->EffectiveMaterial());
    ballFriction = ballMaterial->staticFriction;
    if (auto* sphere = dynamic_cast<engine::SphereCollider*>(c)) ballRadius = sphere->Radius();
  }
  if (auto* c = ragdoll->partLeftFoot.collider.Get()) {
    footMaterial = std::make_shared<engine::PhysicsMaterial>(c->EffectiveMaterial());
    footFriction = footMaterial->staticFriction;
  }
}

Vector3 LegMuscles::WalkDirection() const {
  return floppet->controls ? floppet->controls->walkDirection : Vector3::zero();
}

void LegMuscles::SetFriction(bool sliding) {
  if (!ballMaterial || !footMaterial) return;
  const float f = sliding ? 0.0f : ballFriction;
  // Written only when it changes (the colliders keep the template's material until the first
  // slide; the copies hold the same values).
  if (f == ballMaterial->staticFriction) return;
  ballMaterial->dynamicFriction = ballMaterial->staticFriction = f;
  footMaterial->dynamicFriction = footMaterial->staticFriction = sliding ? 0.0f : footFriction;
  for (const FloppetSegment* s : {&ragdoll->partBall, &ragdoll->partLeftFoot, &ragdoll->partRightFoot}) {
    engine::Collider* c = s->collider.Get();
    if (!c) continue;
    c->SetSharedMaterial(s == &ragdoll->partBall ? ballMaterial : footMaterial);
    c->MaterialChanged();
  }
}

void LegMuscles::OnFixedUpdate(Vector3 feedback) {
  stepToAlignOverride -= engine::Time::FixedDeltaTime();
  SetFriction(floppet->state == FloppetState::Slide);

  const FloppetControls* c = floppet->controls.Get();
  switch (floppet->state) {
    case FloppetState::Idle: {
      // Turn on the spot: step when the look has swung far from the hips.
      const float limit = c && (c->leftGrab || c->rightGrab) ? 75.0f : 90.0f;
      const float yaw = (c ? c->targetYawAngle : 0.0f) * engine::Mathf::Deg2Rad;
      const Vector3 hipsForward = ragdoll->partHips.transform ? ragdoll->partHips.transform->GetTransform().Forward()
                                                              : Vector3::forward();
      const Vector3 look{std::sin(yaw), 0, std::cos(yaw)};
      const Vector3 hips{hipsForward.x, 0, hipsForward.z};
      if (Vector3::Angle(look, hips) > limit) stepToAlignOverride = stepToAlignOverrideDuration;
      if (stepToAlignOverride > 0) RunAnimation(feedback, 0.5f);
      else StandAnimation(feedback, 1);
      break;
    }
    case FloppetState::Walk: RunAnimation(feedback, 1); break;
    case FloppetState::Climb:
      if (c && c->walkSpeed > 0) RunAnimation(feedback, 0);
      else StandAnimation(feedback, 0);
      break;
    case FloppetState::Jump: JumpAnimation(feedback); break;
    case FloppetState::Slide: StandAnimation(feedback, 1); break;
    case FloppetState::Fall:
    case FloppetState::FreeFall:
    case FloppetState::Unconscious:
    case FloppetState::Dead:
    case FloppetState::Spawning: NoAnimation(feedback); break;
  }
}

void LegMuscles::RunAnimation(Vector3 feedback, float tonus) {
  // The cycle follows the physics clock: every step moves it on by the same part of a cycle,
  // however many steps a rendered frame holds (a clock read per frame would hold the legs still
  // for all the steps of a slow frame, then jump them on).
  legPhase = static_cast<float>(engine::Time::FixedTime() * 1.5);
  feedback += AnimateLeg(ragdoll->partLeftThigh, ragdoll->partLeftLeg, ragdoll->partLeftFoot, legPhase, feedback, tonus);
  feedback +=
      AnimateLeg(ragdoll->partRightThigh, ragdoll->partRightLeg, ragdoll->partRightFoot, legPhase + 0.5f, feedback, tonus);
  Push(ragdoll->partBall, feedback);
  RotateBall();
  AddWalkForce();
}

Vector3 LegMuscles::AnimateLeg(const FloppetSegment& thigh, const FloppetSegment& leg, const FloppetSegment& foot,
                               float phase, Vector3 feedback, float tonus) {
  const float p = phase - std::floor(phase);
  const float k = 20.0f * tonus;
  const Vector3 wd = WalkDirection();
  const Vector3 up = Vector3::up(), down = Vector3::down();
  // Both parts turn the thigh's up axis, as the cycle was tuned with.
  const Vector3 axis = Up(thigh);
  auto align = [&](const Vector3& thighTarget, float thighSpring, const Vector3& legTarget, float legSpring) {
    FloppetMotion2::AlignToVector(thigh, axis, thighTarget, thighSpring);
    FloppetMotion2::AlignToVector(leg, axis, legTarget, legSpring);
  };
  if (p < 0.2f) {  // lift
    align(wd + down, 3 * k, -wd - up, k);
    Push(foot, up * 20.0f);
    return -up * 20.0f;
  }
  if (p < 0.5f) {  // swing
    align(wd, 2 * k, wd, 3 * k);
    return Vector3::zero();
  }
  if (p < 0.7f) {  // plant
    Push(foot, feedback * 0.2f);
    align(wd + down, k, down, k);
    return -feedback * 0.2f;
  }
  if (p < 0.9f) {  // push
    Push(foot, feedback * 0.2f);
    align(-wd + down, k, -wd + down, k);
    return -feedback * 0.2f;
  }
  align(-wd + down, k, -wd, k);  // recover
  return Vector3::zero();
}

void LegMuscles::StandAnimation(Vector3 feedback, float tonus) {
  const float s = 10.0f * tonus;
  for (const FloppetSegment* part :
       {&ragdoll->partLeftThigh, &ragdoll->partRightThigh, &ragdoll->partLeftLeg, &ragdoll->partRightLeg})
    FloppetMotion2::AlignToVector(*part, -Up(*part), Vector3::up(), s);
  Push(ragdoll->partBall, feedback * 0.2f);
  Push(ragdoll->partLeftFoot, feedback * 0.4f);
  Push(ragdoll->partRightFoot, feedback * 0.4f);
  if (auto* ball = ragdoll->partBall.rigidbody.Get()) ball->SetAngularVelocity(Vector3::zero());
}

void LegMuscles::RotateBall() {
  engine::RigidBody* ball = ragdoll->partBall.rigidbody.Get();
  if (!ball || ballRadius <= 0) return;
  const float speed = floppet->state == FloppetState::Walk ? 2.5f : 1.2f;
  const Vector3 wd = WalkDirection();
  const Vector3 spin = Vector3{wd.z, 0, -wd.x} * speed / ballRadius;
  // The ball never spins faster than it was last driven. The cap goes first: setting the spin
  // clamps it to the cap in force, and a cap read back from a clamped spin could only ever fall
  // (after one slow step the figure could never roll fast again).
  ball->SetMaxAngularVelocity(spin.Magnitude());
  ball->SetAngularVelocity(spin);
}

void LegMuscles::AddWalkForce() {
  engine::RigidBody* ball = ragdoll->partBall.rigidbody.Get();
  if (!ball) return;
  const Vector3 f = WalkDirection() * 300.0f;
  SafeForces::SafeAddForce(*ball, f);
  if (floppet->onGround) {
    if (floppet->groundManager) floppet->groundManager->DistributeForce(-f, ball->Position());
  } else if (floppet->hasGrabbed && floppet->grabManager) {
    floppet->grabManager->DistributeForce(-f * 0.5f);
  }
}

void LegMuscles::JumpAnimation(Vector3 feedback) {
  Push(ragdoll->partHips, feedback);
  const FloppetControls* c = floppet->controls.Get();
  const float walk = c ? c->unsmoothedWalkSpeed : 0.0f;
  const Vector3 wd = WalkDirection().Normalized();
  const float dt = engine::Time::FixedDeltaTime();
  if (floppet->jump) {
    const float height = Options::CheatsEnabled ? kCheatJumpHeight : kJumpHeight;
    engine::PhysicsWorld* world = engine::PhysicsWorld::Find();
    const float g = world ? world->Gravity().Magnitude() : 9.81f;
    const float rise = std::sqrt(height / g);
    const Vector3 groundSpeed = floppet->groundManager ? floppet->groundManager->groudSpeed() : Vector3::zero();
    const float gs = std::pow(std::clamp(groundSpeed.y, 0.0f, 100.0f), 1.2f);
    const float upTarget = (rise + gs / g) * floppet->weight;
    const float forwardTarget = (gs * 0.5f + 2.0f) * walk * floppet->mass;
    const Vector3 m = floppet->Momentum();
    const float along = Vector3::Dot(wd, m);
    upImpulse = std::max(0.0f, upTarget - m.y);
    forwardImpulse = std::max(0.0f, forwardTarget - std::max(0.0f, along));
    framesToApplyJumpImpulse = 1;
    const Ball* hipBall = floppet->GetObject().GetComponent<Ball>();
    const bool freshContact =
        hipBall && engine::Time::FixedTime() - hipBall->timeSinceLastNonzeroImpulse < 0.2;
    if (floppet->onGround || freshContact) {
      upImpulse /= static_cast<float>(framesToApplyJumpImpulse);
      forwardImpulse /= static_cast<float>(framesToApplyJumpImpulse);
      ApplyJumpImpulses();
      --framesToApplyJumpImpulse;
    }
    floppet->skipLimiting = true;
    floppet->jump = false;
    return;
  }
  // A jump that found no fresh contact in its own step is applied one step later.
  if (framesToApplyJumpImpulse-- >= 1) ApplyJumpImpulses();
  // Air steering along the walking direction, bounded.
  const float target = walk * 3.0f * floppet->mass;
  const float f = std::clamp((target - Vector3::Dot(wd, floppet->Momentum())) / dt, 0.0f, kMaxAirSteer);
  Push(ragdoll->partChest, wd * f);
}

void LegMuscles::ApplyJumpImpulses() {
  float a = 1.0f;
  // Jumping off something the figure holds: it pushes its own hold away, so less comes back.
  if (floppet->groundManager && floppet->grabManager)
    for (const auto& o : floppet->groundManager->groundObjects)
      if (o && floppet->grabManager->IsGrabbed(o.Get())) {
        a = 0.75f;
        break;
      }
  const Vector3 up = Vector3::up() * upImpulse * a;
  const Vector3 fw = WalkDirection().Normalized() * forwardImpulse * a;
  const Vector3 total = up + fw;
  Ragdoll& r = *ragdoll;
  for (const FloppetSegment* s : {&r.partHead, &r.partChest, &r.partWaist, &r.partHips, &r.partBall})
    Push(*s, total * kTorsoJumpShare, engine::ForceMode::Impulse);
  for (const FloppetSegment* s : {&r.partLeftThigh, &r.partRightThigh, &r.partLeftLeg, &r.partRightLeg,
                                  &r.partLeftFoot, &r.partRightFoot, &r.partLeftArm, &r.partRightArm,
                                  &r.partLeftForearm, &r.partRightForearm})
    Push(*s, total * kLimbJumpShare, engine::ForceMode::Impulse);
  if (floppet->groundManager && r.partBall.rigidbody)
    floppet->groundManager->DistributeForce(-up / engine::Time::FixedDeltaTime(), r.partBall.rigidbody->Position());
}

void LegMuscles::NoAnimation(Vector3 feedback) {
  // With the throw cheat a held, falling figure hangs loose so it can be thrown.
  if (FloppetHooks::throwCheat && FloppetHooks::throwCheat() && floppet->state == FloppetState::Fall && floppet->grabbedByFloppet) return;
  Push(ragdoll->partHips, feedback);
}
