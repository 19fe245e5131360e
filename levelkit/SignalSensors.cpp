/*
 * Physical readings become signal values here once a step or frame. The hinge and turning-speed
 * sensors pass theirs through DeadZoneValue, while the displacement sensor latches at 1 and the
 * bellows clamps at 0. The hinge sensor also drives its own joint: the pose taken at activation is
 * its zero, each physics step publishes the angle first, and the spring is then set from that
 * published value. A level reset centres the spring and holds back further changes for a while.
 */
#include "levelkit/SignalSensors.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "levelkit/NodeClock.h"

using engine::Mathf::InverseLerp;

// With from -40, fromDead -10, toDead 10 and to 40, a reading of 25 gives (25 - 10) / (40 - 10) =
// 0.5, -25 gives -0.5, and 5 gives exactly 0.
float DeadZoneValue(float r, float from, float fromDead, float toDead, float to) {
  float v = 0;
  if (r < fromDead) v = -InverseLerp(fromDead, from, r);
  if (r > toDead) v = InverseLerp(toDead, to, r);
  return v;
}

// --- hinge angle ---

engine::Object* SignalBroadcastAngle::Holder() const {
  if (engine::Object* h = jointHolder.Get()) return h;
  engine::HingeJoint* j = joint.Get();
  return j ? &j->GetObject() : nullptr;
}

void SignalBroadcastAngle::OnBuilt() {
  // Remembering the object as well as the hinge lets PostResetState look the hinge up again once
  // the joint reference reads null.
  if (!jointHolder)
    if (engine::HingeJoint* j = joint.Get()) jointHolder.Reset(&j->GetObject());
  if (engine::Object* h = jointHolder.Get(); h && h->GetComponents<engine::HingeJoint>().size() > 1)
    engine::Log::Error("SignalBroadcastAngle has multiple jooints", GetObject().Path());
}

void SignalBroadcastAngle::OnActivated() {
  SignalBase::OnActivated();
  HoldZero();
  if (engine::Object* h = Holder())
    invInitialLocalRotation = engine::Quaternion::Inverse(h->GetTransform().LocalRotation());
}

float SignalBroadcastAngle::JointAngle() const {
  engine::HingeJoint* j = joint.Get();
  engine::Object* h = Holder();
  if (!j || !h) return 0;
  const engine::Quaternion q = invInitialLocalRotation * h->GetTransform().LocalRotation();
  float angle = 0;
  engine::Vector3 ax;
  q.ToAngleAxis(angle, ax);
  // The same turn can come back about either direction of the axis, so 30 degrees about the
  // opposite of the hinge's axis must read as -30.
  if (engine::Vector3::Dot(ax, j->Axis()) < 0) angle = -angle;
  return angle;
}

void SignalBroadcastAngle::HoldZero() {
  if (holdZeroSpringWhenNoSnap == 0) return;
  engine::HingeJoint* j = joint.Get();
  if (!j) return;
  engine::JointSpring s = j->Spring();
  // The exact comparison works because DeadZoneValue returns a plain 0 throughout the dead zone.
  const float strength = value == 0 ? holdZeroSpringWhenNoSnap : 0.0f;
  const float target = value == 0 ? Centre() : s.targetPosition;
  // The joint is written only when something differs, not on every step.
  if (strength != s.spring || target != s.targetPosition) {
    s.spring = strength;
    s.targetPosition = target;
    j->SetSpring(s);
  }
}

void SignalBroadcastAngle::PhysicsTick() {
  engine::HingeJoint* j = joint.Get();
  if (!j) return;
  const float v = DeadZoneValue(JointAngle(), fromAngle, fromDeadAngle, toDeadAngle, toAngle);
  // Must come before HoldZero, which reads the stored value. It also runs while the spring is
  // blocked, so listeners still follow the hinge after a reset.
  SetValue(v);
  if (respringBlock > 0) {
    respringBlock -= FloppetAPI::NodeClock::StepTime();
    if (respringBlock > 0) return;
  }
  HoldZero();
  // Read after HoldZero, which may just have changed the spring; an older copy would undo that.
  engine::JointSpring s = j->Spring();
  float target = s.targetPosition;
  // Between the snap ranges the target stays as it was: at v = 0.6 a hinge snapped to toAngle
  // keeps pulling there until v drops below 0.5.
  if (v < -0.75f && snapNegative) target = fromAngle;
  if (v > 0.75f && snapPositive) target = toAngle;
  if (v > -0.5f && v < 0.5f && snapZero) target = Centre();
  if (target != s.targetPosition) {
    s.targetPosition = target;
    j->SetSpring(s);
  }
}

void SignalBroadcastAngle::PostResetState(int) {
  if (!joint)
    if (engine::Object* h = jointHolder.Get()) joint.Reset(h->GetComponent<engine::HingeJoint>());
  if (engine::HingeJoint* j = joint.Get()) {
    engine::JointSpring s = j->Spring();
    s.targetPosition = Centre();
    j->SetSpring(s);
  }
  respringBlock = 0.5f;
  HoldZero();
}

// --- displacement ---

void SignalOnDisplace::OnFirstFrame() {
  if (auto* b = GetObject().GetComponent<engine::RigidBody>()) startingPos = b->Position();
  else startingPos = GetTransform().Position();
}

void SignalOnDisplace::FrameTick() {
  auto* b = GetObject().GetComponent<engine::RigidBody>();
  const engine::Vector3 p = b ? b->Position() : GetTransform().Position();
  // Nothing here writes 0, so moving back does not clear the signal.
  if (engine::Vector3::Distance(startingPos, p) > breakDiscplacement) SetValue(1.0f);
}

namespace FloppetAPI {

void SignalBroadcastAngularVelocity::OnActivated() {
  if (!body) body.Reset(GetObject().GetComponent<engine::RigidBody>());
  // The axis is not normalised, so its length scales the measured speed. It also stays fixed in
  // the world while the object turns.
  worldAxis = GetTransform().Rotation() * axis;
  Node::OnActivated();
}

void SignalBroadcastAngularVelocity::PhysicsTick() {
  engine::RigidBody* b = body.Get();
  if (!b) {
    if (showDebug) engine::Log::Info(GetObject().Name() + " There is nothing set within the body var ");
    return;
  }
  const float w = engine::Vector3::Dot(b->AngularVelocity(), worldAxis) * 57.29578f;
  output.SetValue(DeadZoneValue(w, fromVelocity, fromDeadVelocity, toDeadVelocity, toVelocity));
}

void Bellows::PhysicsTick() {
  if (engine::RigidBody* b = topBellow.Get()) output.SetValue(std::max(b->AngularVelocity().x * velocityOutputScale, 0.0f));
}

}  // namespace FloppetAPI
