/*
 * Builds a joint that slides along one axis and converts between the body's position and its
 * distance along that axis. CreateMainJoint records the axis and the zero position, which GetValue
 * and SetValue both rely on, so they call EnsureInitialized first. PhysicsTick follows a moved
 * anchor and then keeps the spring drive up to date.
 */
#include "levelkit/LinearJoint.h"

#include "engine/core/Log.h"

namespace FloppetAPI {

using engine::JointMotion;
using engine::Vector3;

void LinearJoint::Debug(const char* text) const {
  if (showDebug) engine::Log::Info(GetObject().Name() + text, GetObject().Name());
}

void LinearJoint::CreateMainJoint() {
  Debug(" Creating configurable joint ");
  engine::Object& ax = axis ? *axis.Get() : GetObject();
  const engine::Transform& at = ax.GetTransform();
  engine::Transform& bt = Body().GetTransform();
  connectedAxis = at.Forward();
  connectedCenter = bt.Position();
  if (engine::Object* a = anchorTransform.Get()) {
    Debug(" No Transform for the axis ");
    // Kept in the anchor's frame, the slide line travels with the anchor when it moves.
    connectedAxis = ToAnchorDirection(connectedAxis);
    connectedCenter = ToAnchorPoint(connectedCenter);
    lastAnchorPosition = a->GetTransform().Position();
  }
  const Vector3 localAxis = bt.InverseTransformDirection(at.Forward());
  const Vector3 localSecondary = bt.InverseTransformDirection(at.Right());

  centerValue = 0;
  // A kinematic body gets no engine joint; the axis and centre recorded above are enough for
  // GetValue and SetValue.
  if (_isKinematic) return;
  Debug(" Kinematic Not Set ");
  if (useLimits) {
    Debug(" Limits Set ");
    centerValue = (maxValue + minValue) * 0.5f;
  }
  engine::ConfigurableJoint& j = AddEngineJoint();
  j.SetAxis(localAxis);
  j.SetSecondaryAxis(localSecondary);
  j.SetAnchor(Vector3::zero());
  // The linear limit reaches equally far both ways, so the connected anchor sits mid-range. With
  // minValue 0 and maxValue 4 it lies 2 along the axis and the limit is 2.
  j.SetConnectedAnchor(EngineConnectedAnchor(connectedCenter + connectedAxis * centerValue));
  SetMotions(j, useLimits ? JointMotion::Limited : JointMotion::Free, JointMotion::Locked, JointMotion::Locked,
             JointMotion::Locked, JointMotion::Locked, JointMotion::Locked);
  if (useLimits) {
    engine::SoftJointLimit l = j.LinearLimit();
    l.limit = (maxValue - minValue) * 0.5f;
    j.SetLinearLimit(l);
  }
}

float LinearJoint::GetValue() {
  Debug(" Getting value ");
  EnsureInitialized();
  const Vector3 p = ToAnchorPoint(Body().GetTransform().Position());
  // The projection ignores any sideways offset from the slide line.
  return Vector3::Dot(p - connectedCenter, connectedAxis);
}

void LinearJoint::SetValue(float pos) {
  Debug(" Setting value ");
  EnsureInitialized();
  const Vector3 p = FromAnchorPoint(connectedCenter + connectedAxis * pos);
  if (engine::RigidBody* rb = rigid.Get()) {
    rb->MovePosition(p);
    // For a kinematic body MovePosition carries out the move in the physics step, so the transform
    // is not set as well.
    if (rb->IsKinematic()) {
      lastValue = pos;
      return;
    }
  }
  Body().GetTransform().SetPosition(p);
  lastValue = pos;
}

void LinearJoint::PhysicsTick() {
  EnsureInitialized();
  if (engine::Object* a = anchorTransform.Get(); updateValueIfAnchorMoves && a) {
    const Vector3 now = a->GetTransform().Position();
    if (!(now == lastAnchorPosition)) {
      SetValue(lastValue);
      lastAnchorPosition = now;
    }
  }
  engine::ConfigurableJoint* j = joint.Get();
  if (!j || !useSpring) return;
  const engine::JointDrive drive = ComputeDrive(1.0f);
  // The target is relative to the middle of the range, with its sign reversed: centre 2 and target
  // 3 give -1.
  const Vector3 targetPosition(centerValue - target, 0, 0);
  // Writing only on a change avoids calling Wake every step.
  if (!(j->TargetPosition() == targetPosition) || !SameDrive(j->XDrive(), drive)) {
    j->SetXDrive(drive);
    j->SetTargetPosition(targetPosition);
    Wake();
  }
}

}  // namespace FloppetAPI
