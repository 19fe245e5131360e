/*
 * Drives both arms once per physics step, from the figure's controls to forces on its segments and
 * on held bodies. OnFixedUpdate computes a target point for each hand and passes it to
 * ProcessHand, which decides whether the sensor may grab. An extended arm then goes through
 * FindTarget (only while the hand has no joint), PlaceHand and, with a held body, LiftBody; an arm
 * at rest is swung or aligned instead. The ScanMem of each hand carries grab timing and the end of
 * the last sweep from step to step, and pitch and yaw must be stored before the hands are
 * processed because the helpers read them.
 */
#include "character/HandMuscles.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "character/Carryable.h"
#include "character/CollisionSensor.h"
#include "character/ConstantAccelerationControl.h"
#include "character/Floppet.h"
#include "character/FloppetControls.h"
#include "character/FloppetMotion2.h"
#include "character/GroundManager.h"
#include "character/LegMuscles.h"
#include "character/Ragdoll.h"
#include "character/SafeForces.h"
#include "character/SegmentOps.h"
#include "character/FloppetHooks.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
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

using segment::Push;
using segment::Up;

/// The point of segment a..b nearest p.
Vector3 NearestOnSegment(const Vector3& a, const Vector3& b, const Vector3& p) {
  // The projection is clamped to the ends: for a = (0, 0, 0), b = (2, 0, 0) and p = (3, 1, 0) it
  // is 6 / 4 = 1.5, cut to 1, which gives b. A segment of no length returns `a` and avoids the
  // division by zero.
  const Vector3 ab = b - a;
  const float len2 = ab.SqrMagnitude();
  if (len2 <= 0) return a;
  return a + ab * std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f);
}

}  // namespace

HandMuscles::HandMuscles(Floppet& f, Ragdoll& r, FloppetMotion2& m) : floppet(&f), ragdoll(&r), motion(&m) {}

// Blends by pitch: grabMaxForce at 50, the middle of both limits at 65, climbMaxForce at 80.
float HandMuscles::GrabForceLimit(float p) const { return Lerp(grabMaxForce, climbMaxForce, (p - 50.0f) / 30.0f); }

void HandMuscles::OnFixedUpdate() {
  const FloppetControls* c = floppet->controls.Get();
  if (!c) return;
  pitch = c->targetPitchAngle;
  yaw = c->targetYawAngle;
  const Ragdoll& r = *ragdoll;
  const Vector3 chest = segment::Position(r.partChest);
  // A hand may grab only near the chest.
  const bool leftGrab = c->leftGrab && (segment::Position(r.partLeftHand) - chest).SqrMagnitude() <= kMaxGrabDistanceSqr;
  const bool rightGrab = c->rightGrab && (segment::Position(r.partRightHand) - chest).SqrMagnitude() <= kMaxGrabDistanceSqr;

  const Quaternion Y = Quaternion::Euler(0, yaw, 0);
  // Forward shift of the target on the ground, growing with positive pitch: 45 gives 0.2, 90 gives
  // 0.4. It is zero in the air.
  const float C = floppet->onGround && pitch > 0 ? pitch * 0.4f / 90.0f : 0.0f;
  // `s` is -1 for the left and 1 for the right hand and mirrors the sideways offset. `extend`
  // scales the reach, so 0.5 puts the target half of handLength away from the anchor. The anchor
  // depends on the targeting mode, which may differ between a free hand and one with a joint.
  auto target = [&](const FloppetSegment& arm, const FloppetSegment& hand, float armPitch, float extend, float s) {
    const Vector3 reach = Quaternion::Euler(armPitch, yaw, 0) * Vector3{0, 0, extend * r.handLength};
    const bool joined = hand.sensor && hand.sensor->grabJoint;
    switch (joined ? grabTargetingMode : targetingMode) {
      case TargetingMode::Shoulder: return segment::Position(arm) + reach;
      case TargetingMode::Chest: return chest + Y * Vector3{0.2f * s, 0.15f, 0} + reach;
      case TargetingMode::Hips: {
        // Lowers the anchor as the pitch grows: at 90 it sits 0.65 - 0.3 = 0.35 above the hips.
        const float w = pitch > 0 ? -0.3f * pitch / 90.0f : 0.0f;
        return segment::Position(r.partHips) + Y * Vector3{0.2f * s, 0.65f + w, C} + reach;
      }
      case TargetingMode::Ball: {
        const float w = pitch > 0 ? -0.2f * pitch / 90.0f : 0.0f;
        // A joined hand drops the ground shift; while climbing its anchor moves 0.2 backward
        // instead.
        const float c2 = joined ? (floppet->isClimbing ? -0.2f : 0.0f) : C;
        return segment::Position(r.partBall) + Y * Vector3{0.2f * s, 0.7f + w, c2} + reach;
      }
    }
    return segment::Position(arm) + reach;
  };
  const Vector3 leftPos = target(r.partLeftArm, r.partLeftHand, c->targetLeftArmPitch, c->leftExtend, -1);
  const Vector3 rightPos = target(r.partRightArm, r.partRightHand, c->targetRightArmPitch, c->rightExtend, 1);
  // The arms swing in opposition to the legs.
  const float legPhase = motion->legs ? motion->legs->legPhase : 0.0f;
  ProcessHand(leftMem, r.partLeftArm, r.partLeftForearm, r.partLeftHand, leftPos, c->leftExtend, leftGrab,
              legPhase + 0.5f, false);
  ProcessHand(rightMem, r.partRightArm, r.partRightForearm, r.partRightHand, rightPos, c->rightExtend, rightGrab,
              legPhase, true);
}

// Here `sensor->grab` still holds the result of the previous step, which is how a held grab, a new
// one and a let-go are told apart. A new grab has to pass two times counted from the last let-go:
// after t1 it is armed, and after t2 the sensor is switched on.
void HandMuscles::ProcessHand(ScanMem& mem, const FloppetSegment& arm, const FloppetSegment& forearm,
                              const FloppetSegment& hand, Vector3 worldPos, float extend, bool grab,
                              float animationPhase, bool right) {
  CollisionSensor* sensor = hand.sensor.Get();
  if (!sensor) return;
  // After a let-go the hand re-arms later the farther the look has turned since.
  const float a = 0.1f + std::fabs(pitch - mem.grabAngle) * 0.14f / 80.0f;
  float t1 = a, t2 = 2 * a;
  if (FloppetHooks::climbCheat && FloppetHooks::climbCheat()) t1 = t2 = 0.25f * a;
  bool armed = false;
  if (grab) {
    if (sensor->grab) {
      armed = true;
    } else if (mem.grabTime > t1) {
      // Repeated in each step between t1 and t2, so the first sweep of the new grab starts at the
      // shoulder and covers the way out to the hand.
      mem.pos = segment::Position(arm);
      armed = true;
    }
  }
  // The clock runs while the hand is free and goes on during a grab. Only the step in which a
  // running grab is let go resets it and notes the pitch.
  if (armed || !sensor->grab) {
    mem.grabTime += engine::Time::FixedDeltaTime();
  } else {
    // The input was let go while grabbing.
    mem.grabTime = 0;
    mem.grabAngle = pitch;
  }
  sensor->grab = armed && mem.grabTime > t2;

  if (extend > 0.2f) {
    // The sensor gets the raw target here; grabPosition below gets the point after FindTarget has
    // corrected it.
    sensor->targetPosition = worldPos;
    mem.shoulder = segment::Position(arm);
    mem.hand = segment::Position(hand);
    const bool joined = static_cast<bool>(sensor->grabJoint);
    if (!joined) {
      engine::Collider* found = nullptr;
      // A joined hand skips the search, because its point is already fixed and snapping elsewhere
      // would pull the figure off course.
      worldPos = FindTarget(mem, worldPos, found);
      sensor->grabFilter = found;
    }
    PlaceHand(hand, worldPos, true, joined, sensor->grabBody.Get());
    if (engine::RigidBody* held = sensor->grabBody.Get()) LiftBody(hand, *held);
    sensor->grabPosition = worldPos;
    return;
  }
  sensor->grabFilter.Reset();
  if (floppet->state == FloppetState::Walk) {
    AnimateHand(arm, forearm, animationPhase, 1, right);
    return;
  }
  // The two arm segments are aligned in opposite horizontal directions, ten times more weakly in
  // free fall than in the other states that get here.
  const Vector3 d{floppet->targetDirection.x, 0, floppet->targetDirection.z};
  const float spring = floppet->state == FloppetState::FreeFall ? 2.0f : 20.0f;
  FloppetMotion2::AlignToVector(arm, Up(arm), -d, spring);
  FloppetMotion2::AlignToVector(forearm, Up(forearm), d, spring);
}

// Corrects the aim toward something worth grabbing, first by target helpers and then by sphere
// sweeps. `targetCollider` is set only when the result snaps onto a point; a mere pull leaves it
// null, and the caller stores that as no filter.
Vector3 HandMuscles::FindTarget(ScanMem& mem, Vector3 worldPos, engine::Collider*& targetCollider) {
  targetCollider = nullptr;
  engine::PhysicsWorld* world = engine::PhysicsWorld::Find();
  if (!world) return worldPos;
  const uint32_t layers = motion->grabLayers;

  // Target helpers: the first overlapping collider with one decides.
  const int n = world->OverlapCapsule(mem.shoulder, worldPos, 0.5f, std::span<engine::Collider*>(colliders), layers,
                                      engine::QueryTriggers::Ignore);
  for (int i = 0; i < n; ++i) {
    engine::Collider* col = colliders[static_cast<size_t>(i)];
    const TargetHelper* helper = col ? col->GetObject().GetComponentInChildren<TargetHelper>() : nullptr;
    if (!helper) continue;
    const Vector3 h = helper->GetTransform().Position();
    const Vector3 toHelper = h - worldPos;
    const float dh = Vector3::Distance(NearestOnSegment(mem.shoulder, worldPos, h), h);
    if (dh < targetHelperSnap && (h - mem.hand).SqrMagnitude() < grabSnap * grabSnap) {
      targetCollider = col;
      return h;
    }
    // The pull is 0 at the distance targetHelperPull and 1 at targetHelperSnap. Were these 0.3 and
    // 0.1, a helper 0.2 off the line would draw the target halfway toward it.
    return worldPos + toHelper * InverseLerp(targetHelperPull, targetHelperSnap, dh);
  }

  // Sweep from where the previous sweep ended to the aim, at most 0.3 ahead of the hand.
  const Vector3 aim = mem.hand + Vector3::ClampMagnitude(worldPos - mem.hand, 0.3f);
  const Vector3 v = aim - mem.pos;
  const float len = v.Magnitude();
  const Vector3 toAim = (worldPos - mem.shoulder).Normalized();
  bool found = false;
  bool foundTarget = false;
  float best = 0;
  Vector3 bestPoint;
  engine::Collider* bestCollider = nullptr;
  // The hand may not have moved since the last sweep; without a length there is no direction to
  // divide out.
  if (len > 0) {
    const Vector3 dir = v / len;
    // Nine radii, 0.05 to 0.45, stepped in single precision as the tuning was done.
    for (float radius = 0.05f; radius <= 0.5f; radius += 0.05f) {
      engine::RaycastHit hit;
      if (!world->SphereCast(mem.pos, radius, dir, hit, len, layers, engine::QueryTriggers::Ignore) || !hit.collider)
        continue;
      const float dAim = Vector3::Distance(aim, hit.point);
      const bool isTarget = hit.collider->GetObject().CompareTag("Target");
      float score;
      // The division by 100 sets the preference: a target hit at radius 0.45 and 0.8 from the aim
      // scores (0.045 + 0.8) / 100 = 0.00845 and beats a plain hit at radius 0.05 and 0.02 from
      // it, which scores 0.025.
      if (isTarget) {
        // A preferred surface wins over any plain one.
        score = (radius / 10.0f + dAim) / 100.0f;
      } else {
        if (radius > 0.2f) continue;
        // Plain surfaces must lie within about 45 degrees of the arm's direction, seen from the
        // shoulder, so the hand does not catch on things beside it.
        if (Vector3::Dot(toAim, (hit.point - mem.shoulder).Normalized()) < 0.7f) continue;
        score = radius / 10.0f + dAim;
      }
      if (!found || score < best) {
        found = true;
        best = score;
        bestPoint = hit.point;
        bestCollider = hit.collider;
        foundTarget = isTarget;
      }
    }
  }

  Vector3 result = worldPos;
  if (found) {
    const Vector3 off = bestPoint - aim;
    // Measured from the swept line, not from its end: a hit right beside the path counts as near
    // even if the aim is past it. The snap tests below add a second limit, 0.5 from the hand for a
    // preferred surface and 0.1 from the aim for a plain one (both compared squared).
    const float e = Vector3::Distance(bestPoint, NearestOnSegment(mem.pos, aim, bestPoint));
    if (foundTarget) {
      if (e < targetSnap && (mem.hand - bestPoint).SqrMagnitude() < 0.25f) {
        result = bestPoint;
        targetCollider = bestCollider;
      } else {
        result = aim + off * InverseLerp(targetPull, targetSnap, e);
      }
    } else if (e < regularSnap && off.SqrMagnitude() < 0.01f) {
      result = bestPoint;
      targetCollider = bestCollider;
    } else {
      result = aim + off * InverseLerp(regularPull, regularSnap, e);
    }
  }
  // The next sweep starts here, so successive sweeps join up and a fast hand leaves no gap between
  // them.
  mem.pos = aim;
  return result;
}

void HandMuscles::PlaceHand(const FloppetSegment& hand, Vector3 worldPos, bool active, bool grabbed,
                            engine::RigidBody* grabbedBody) {
  engine::RigidBody* handBody = hand.rigidbody.Get();
  if (!active || !handBody) return;
  const Vector3 offset = worldPos - handBody->WorldCenterOfMass();
  // Taken relative to the ball, so that the figure's own travel is not braked as if it were hand
  // movement.
  const Vector3 relV = handBody->Velocity() - segment::Velocity(ragdoll->partBall);

  float m = armMass;
  float limit;
  if (grabbed) {
    // A held body adds half its mass, at most bodyMass: a mass of 10 adds 5. A joint without a
    // body, as on fixed ground, adds the full bodyMass.
    m += grabbedBody ? std::clamp(grabbedBody->Mass() * 0.5f, 0.0f, bodyMass) : bodyMass;
    limit = GrabForceLimit(pitch);
  } else {
    limit = maxForce;
  }
  // The force limit is turned into an acceleration limit for the solver and the result back into a
  // force by the same mass. The upward gravityForce is added afterwards and is not part of that
  // limit.
  const Vector3 acc = ConstantAccelerationControl::Solve(offset, relV, limit / m, 0.1f);
  Vector3 force = acc * m + Vector3::up() * gravityForce;

  float L = kLimit;
  // Held by a climbing figure: this one helps harder.
  if (const Floppet* holder = floppet->grabbedByFloppet.Get(); holder && holder->state == FloppetState::Climb) {
    force = force * 1.7f;
    L = kCarriedLimit;
  }

  if (!grabbed) {
    SafeForces::SafeAddForce(*handBody, force);
    // The hips take the opposite force, so moving a free hand does not push the figure as a whole.
    Push(ragdoll->partHips, -force);
    return;
  }

  // The hand is held fast: the body is pulled toward it instead.
  const Vector3 dir = Vector3{floppet->targetDirection.x, 0, floppet->targetDirection.z}.Normalized();
  // Splits off the part of the force that points against the target direction; it is zero when the
  // force points along it. In the gentle share this part counts for only a tenth: for the
  // direction (0, 0, 1) and the force (0, 0, -4) the chest gets 0.4 and the ball nothing, while
  // the full share gives them 1 and 3.
  const Vector3 back = dir * std::min(0.0f, Vector3::Dot(dir, force));
  const Vector3 fwd = force - back;
  const Vector3 vert{0, force.y, 0};
  const Vector3 chest0 = -0.1f * force - 0.5f * vert - 0.25f * fwd;
  const Vector3 ball0 = -0.2f * vert - 0.4f * fwd;
  float k = 1;
  if (grabbedBody)
    if (const Carryable* carry = grabbedBody->GetObject().GetComponent<Carryable>()) k = carry->handForceMultiplier;
  const Vector3 chest1 = -0.25f * force * k;
  const Vector3 ball1 = -0.75f * force * k;
  // A hand below its target pulls with the full share, one above it with the gentle one.
  const float t = offset.y + 0.5f;
  // While climbing, the pull fades with the pitch: nothing at 10, half at 40, all of it from 70
  // on.
  const float c = floppet->state == FloppetState::Climb ? Clamp01((pitch - 10.0f) / 60.0f) : 1.0f;
  Vector3 chestF = Vector3::Lerp(chest0, chest1, t) * c;
  Vector3 ballF = Vector3::Lerp(ball0, ball1, t) * c;
  const float vertical = std::fabs(chestF.y + ballF.y);
  // Only the vertical sum is limited, but both vectors are scaled whole, so their directions and
  // the split between chest and ball stay the same.
  if (vertical > L) {
    chestF = chestF * (L / vertical);
    ballF = ballF * (L / vertical);
  }
  Push(ragdoll->partChest, chestF);
  Push(ragdoll->partBall, ballF);
  // The hand gets the exact opposite of what chest and ball got, so the three forces cancel out
  // within the figure and the joint passes the hand's part on to what it holds.
  SafeForces::SafeAddForce(*handBody, -(chestF + ballF));
}

void HandMuscles::LiftBody(const FloppetSegment& hand, engine::RigidBody& body) {
  engine::Object& object = body.GetObject();
  // A figure that stands on the body it holds gets no lift, since it would otherwise raise the
  // ground under its own feet.
  if (floppet->groundManager && floppet->groundManager->IsStanding(&object)) return;
  if (object.CompareTag("NoLift")) return;

  const Vector3 l = floppet->targetLiftDirection;
  // A downward lift direction adds no force; the body is then only pushed sideways.
  const Vector3 base{l.x * maxPushForce, std::max(0.0f, l.y) * maxLiftForce, l.z * maxPushForce};
  // Lighter bodies get less: factor 0.5 at mass 0, 0.75 at 50 and 1 at 100.
  float g = 0.5f + 0.5f * InverseLerp(0, 100, body.Mass());
  const Vector3 handPos = segment::Position(hand);
  const Vector3 com = body.WorldCenterOfMass();
  const float dist = Vector3::Distance(handPos, com);
  float half = 1, damping = 1;
  Carryable* carry = object.GetComponent<Carryable>();
  if (carry) {
    if (carry->forceHalfDistance <= 0) {
      // A level set-up error: report it once and leave the body uncarried, rather than failing
      // the whole figure's step (torso and legs run after the hands).
      if (!carry->reportedHalfDistance) {
        carry->reportedHalfDistance = true;
        engine::Log::Error("halfdistance cant be 0 or less!", object.Name());
      }
      return;
    }
    g *= carry->liftForceMultiplier;
    half = carry->forceHalfDistance;
    damping = carry->damping;
  }
  // `half` is the distance at which the force has dropped to one half; at three times that
  // distance a quarter is left. Without a Carryable it is 1.
  const Vector3 force = base * g * half / (dist + half);
  SafeForces::SafeAddForce(body, force);
  Push(hand, -0.5f * force);
  Push(ragdoll->partChest, -0.5f * force);

  const Vector3 w = body.AngularVelocity();
  // Spin is braked by one term that grows with the speed and one that grows with its square. Both
  // are accelerations, so heavy and light bodies slow down alike, and a body held by two hands is
  // braked twice.
  SafeForces::SafeAddTorque(body, -w * liftDamp * damping, engine::ForceMode::Acceleration);
  SafeForces::SafeAddTorque(body, -w.Normalized() * w.SqrMagnitude() * liftDampSqr * damping,
                            engine::ForceMode::Acceleration);

  if (!carry || carry->aiming == CarryableAiming::None) return;
  Vector3 target = l;
  if (carry->limitAlignToHorizontal) target = Vector3{target.x, 0, target.z}.Normalized();
  const Vector3 axis = carry->aiming == CarryableAiming::ForwardAxis ? body.GetTransform().Forward()
                                                                     : (com - handPos).Normalized();
  float f;
  if (carry->alwaysForward) {
    // The factor is 1 when aligned, 0.5 at a right angle and 0 when pointing backward, so the body
    // is turned toward one end only.
    f = 0.5f + 0.5f * Vector3::Dot(axis, target);
  } else {
    f = Vector3::Dot(axis, target);
    if (f < 0) {
      // Either end may lead: at a dot product of -0.6 the target is reversed and the factor
      // becomes 0.6, which takes the shorter turn.
      target = -target;
      f = -f;
    }
  }
  // A non-finite aimTorque stands for not set, and aimSpring takes its place. With an
  // aimAnglePower of 0 the power is 1, so the torque does not depend on the angle.
  float T = (std::isfinite(carry->aimTorque) ? carry->aimTorque : carry->aimSpring) * std::pow(f, carry->aimAnglePower);
  if (carry->aimDistPower != 0) T *= std::pow((com - handPos).Magnitude(), carry->aimDistPower);
  FloppetMotion2::AlignToVector(body, axis, target, carry->aimSpring, T);
}

void HandMuscles::AnimateHand(const FloppetSegment& arm, const FloppetSegment& forearm, float phase, float tonus,
                              bool right) {
  const float walkSpeed = floppet->controls ? floppet->controls->walkSpeed : 0.0f;
  // Scales with the walking speed: 1 gives 150 at a tonus of 1, and without controls the strength
  // is 0.
  const float k = walkSpeed * 50.0f * tonus * 3.0f;
  const Quaternion Y = Quaternion::Euler(0, yaw, 0);
  const Vector3 fwd = Y * Vector3::forward();
  const Vector3 side = right ? Y * Vector3::right() : -(Y * Vector3::right());
  if (phase - std::floor(phase) < 0.5f) {
    FloppetMotion2::AlignToVector(arm, Up(arm), Vector3::down() + side / 2, k);
    FloppetMotion2::AlignToVector(forearm, Up(forearm), fwd / 2 - side, k);
  } else {
    FloppetMotion2::AlignToVector(arm, Up(arm), -fwd + side / 2, k);
    FloppetMotion2::AlignToVector(forearm, Up(forearm), fwd + Vector3::down(), k);
  }
}
