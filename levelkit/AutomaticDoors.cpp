/*
 * Turns a signal into drive targets for sliding doors. The single door aims its joint's drive past
 * the chosen end and writes target, spring and damper whenever a value is applied. The pair
 * instead works as a loop: each physics step measures the gap, moves it toward the wanted gap,
 * adds a lead and writes the result to both joints. While transitions are skipped, the pair is
 * placed directly at its target. Joint set-up and direct placement come from
 * ConfigurableJointExtensions.
 */
#include "levelkit/AutomaticDoors.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "levelkit/ConfigurableJointExtensions.h"
#include "levelkit/NodeClock.h"
#include "levelkit/PositiveSetting.h"
#include "levelkit/SignalManager.h"

namespace FloppetAPI {

using engine::Mathf::Clamp01;
using X = ConfigurableJointExtensions;

namespace {

// A changed drive has no effect on a sleeping body, so writers of a drive call this last.
void Wake(engine::Component& c) {
  if (auto* rb = c.GetObject().GetComponent<engine::RigidBody>()) rb->WakeUp();
}

}  // namespace

// --- AutomaticDoor ---

void AutomaticDoor::SetDoorSpeed(float v) {
  if (PositiveSetting(v, "AutomaticDoor", "doorSpeed", "it divides the drive's damper", *this)) doorSpeed_ = v;
}

void AutomaticDoor::SetTension(float v) {
  if (std::isfinite(v) && v >= 0 && v < 1) {
    tension_ = v;
    return;
  }
  engine::Log::Error("AutomaticDoor tension must be at least 0 and below 1 (1 - tension divides the overshoot); got " +
                         std::to_string(v),
                     GetObject().Name());
}

float AutomaticDoor::Overshoot() const {
  const float l = slideJoint ? slideJoint->LinearLimit().limit : 0;
  // With limit 1 and tension 0.9 this is 1 + 1.8 / 0.1 = 19, so the drive aims 18 beyond the stop.
  // Tension is thereby the share of doorForce still pressing once the door has arrived.
  return l + 2 * l * tension_ / (1 - tension_);
}

float AutomaticDoor::TargetFor(float v) const {
  const float o = Overshoot();
  return o + (-o - o) * Clamp01(v);
}

void AutomaticDoor::ApplyValue(float v) {
  engine::ConfigurableJoint* j = slideJoint.Get();
  if (!j) return;
  const float l = j->LinearLimit().limit;
  if (!(l > 0)) {
    // The spring is doorForce over (L + O): a joint without travel has nothing to drive.
    engine::Log::Error("AutomaticDoor needs a slide joint with a linear limit above 0", GetObject().Name());
    return;
  }
  j->SetTargetPosition({TargetFor(v), 0, 0});
  engine::JointDrive d = j->XDrive();
  // With limit 1 and overshoot 19 the spring is 1000 / 20 = 50: a door at the opposite end is
  // pushed with 50 x 20 = 1000, and one resting at its end with 50 x 18 = 900.
  d.positionSpring = doorForce / (l + Overshoot());
  d.positionDamper = doorForce / doorSpeed_;
  j->SetXDrive(d);
  Wake(*j);
}

// --- AutomaticDoorDual ---

void AutomaticDoorDual::SetDoorSpeed(float v) {
  if (PositiveSetting(v, "AutomaticDoorDual", "doorSpeed", "it divides the drive's damper", *this)) doorSpeed_ = v;
}

void AutomaticDoorDual::SetTensionDist(float v) {
  if (PositiveSetting(v, "AutomaticDoorDual", "tensionDist", "it divides the drive's spring", *this)) tensionDist_ = v;
}

void AutomaticDoorDual::OnBuilt() {
  if (!HasJoints()) {
    engine::Log::Error("AutomaticDoorDual needs both door joints", GetObject().Name());
    return;
  }
  leftDoor.Reset(leftJoint->GetObject().GetComponent<engine::RigidBody>());
  rightDoor.Reset(rightJoint->GetObject().GetComponent<engine::RigidBody>());
  const engine::Vector3 c = (leftJoint->GetTransform().Position() + rightJoint->GetTransform().Position()) * 0.5f;
  for (engine::ConfigurableJoint* j : {leftJoint.Get(), rightJoint.Get()}) {
    j->SetAutoConfigureConnectedAnchor(false);
    // Must precede the call below, which derives the connected anchor from this anchor.
    j->SetAnchor(j->GetTransform().InverseTransformPoint(c));
    // With gap 2 each door gets limit 0.5 about a centre 0.5 along its axis, so the place where it
    // was built is one end of its travel: the closed one.
    X::SetXMotionAnchorsAndLimits(*j, gap * 0.25f, gap * 0.5f);
  }
}

float AutomaticDoorDual::MeasuredGap() const {
  if (!HasJoints()) return 0;
  // The left joint's anchor serves both doors: mirrored doors share the same local point.
  const engine::Vector3 a = leftJoint->Anchor();
  const engine::Transform& l = leftDoor ? leftDoor->GetTransform() : leftJoint->GetTransform();
  const engine::Transform& r = rightDoor ? rightDoor->GetTransform() : rightJoint->GetTransform();
  return (l.TransformPoint(a) - r.TransformPoint(a)).Magnitude();
}

void AutomaticDoorDual::PhysicsTick() {
  if (!HasJoints()) return;
  const float old = targetGap;
  const float wanted = gap * Clamp01(input.value);
  // Starts from the measured gap, not the last target, so the target cannot run away from a
  // blocked door.
  float t = engine::Mathf::MoveTowards(MeasuredGap(), wanted, doorSpeed_ * NodeClock::StepTime());
  // The lead is shared by two doors, so each is off by tensionDist, which the spring doorForce /
  // tensionDist turns into doorForce.
  t += std::fabs(input.value) >= 0.5f ? 2 * tensionDist_ : -2 * tensionDist_;
  targetGap = engine::Mathf::Clamp(t, 0.0f, gap);
  if (targetGap != old) ApplyTargetGap();
}

void AutomaticDoorDual::ApplyTargetGap() {
  if (!HasJoints()) return;
  engine::JointDrive d = leftJoint->XDrive();
  d.positionSpring = doorForce / tensionDist_;
  d.positionDamper = doorForce / doorSpeed_;
  // With gap 2, a target gap of 0 gives 0.5 and one of 2 gives -0.5, the two ends of the joint
  // limit.
  const engine::Vector3 target{gap * 0.25f - targetGap * 0.5f, 0, 0};
  for (engine::ConfigurableJoint* j : {leftJoint.Get(), rightJoint.Get()}) {
    j->SetXDrive(d);
    j->SetTargetPosition(target);
    Wake(*j);
  }
}

void AutomaticDoorDual::Process() {
  if (!SignalManager::skipTransitions || !HasJoints()) return;
  targetGap = gap * Clamp01(input.value);
  ApplyTargetGap();
  // Reads the target written by ApplyTargetGap, so it has to come after it.
  X::ApplyXMotionTarget(*leftJoint);
  X::ApplyXMotionTarget(*rightJoint);
}

}  // namespace FloppetAPI
