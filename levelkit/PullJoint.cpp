/*
 * Ties a hook on the body to an anchor point by a distance limit and exposes the change in length
 * as the joint's value. CreateMainJoint measures the set-up and stores the starting length in
 * centerValue, so the limit is centerValue plus the value. GetValue and SetValue use the engine
 * joint when there is one, and otherwise work on the body's position along connectedAxis. Both,
 * like PhysicsTick, call EnsureInitialized before relying on those measurements.
 */
#include "levelkit/PullJoint.h"

#include "engine/core/Log.h"

namespace FloppetAPI {

using engine::JointMotion;
using engine::Vector3;

void PullJoint::CreateMainJoint() {
  if (!anchorTransform) engine::Log::Error("Pull joint needs an achor to function", GetObject().Name());
  if (useSpring) engine::Log::Error("Pull joint can't use spring", GetObject().Name());
  if (!hook) hook.Reset(&GetObject());
  if (!anchorPoint) anchorPoint.Reset(anchor.Get());
  engine::Object* ap = anchorPoint.Get();
  if (!ap) {
    // Neither an anchor point nor an anchor: there is nothing to measure a tether from.
    engine::Log::Error("Pull joint has no anchor point", GetObject().Name());
    return;
  }
  const Vector3 hookWorld = hook->GetTransform().Position();
  const Vector3 anchorWorld = ap->GetTransform().Position();
  centerValue = Vector3::Distance(hookWorld, anchorWorld);
  connectedAxis = (hookWorld - anchorWorld).Normalized();
  connectedCenter = anchorWorld;
  if (anchorTransform) {
    connectedAxis = ToAnchorDirection(connectedAxis);
    connectedCenter = ToAnchorPoint(connectedCenter);
  }
  localPos = Body().GetTransform().InverseTransformPoint(hookWorld);
  // A kinematic body gets no engine joint; the measurements above are enough for the branches of
  // GetValue and SetValue that work without one.
  if (_isKinematic) return;

  engine::ConfigurableJoint& j = AddEngineJoint();
  j.SetAnchor(localPos);
  j.SetConnectedAnchor(EngineConnectedAnchor(connectedCenter));
  // All three linear axes limited together: a limit on the distance between the anchors.
  SetMotions(j, JointMotion::Limited, JointMotion::Limited, JointMotion::Limited, JointMotion::Free, JointMotion::Free,
             JointMotion::Free);
  // Reads the limit, changes one field and writes it back, keeping the others. A hook 3 units away
  // gives a limit of 3, and SetValue(-1) later makes it 2.
  engine::SoftJointLimit l = j.LinearLimit();
  l.limit = centerValue;
  j.SetLinearLimit(l);
}

void PullJoint::SetLength(float length) {
  engine::ConfigurableJoint* j = joint.Get();
  engine::SoftJointLimit l = j->LinearLimit();
  // Returning before Wake matters because PhysicsTick may call this every step: an unchanged
  // target must not keep the body awake.
  if (l.limit == length) return;
  l.limit = length;
  j->SetLinearLimit(l);
  Wake();
}

void PullJoint::PhysicsTick() {
  EnsureInitialized();
  if (!joint || !useSpring) return;
  SetLength(centerValue + target);
}

float PullJoint::GetValue() {
  EnsureInitialized();
  // This is the allowed length, not the present distance, so a slack tether reads the same as a
  // taut one.
  if (engine::ConfigurableJoint* j = joint.Get()) return j->LinearLimit().limit - centerValue;
  const Vector3 h = ToAnchorPoint(Body().GetTransform().TransformPoint(localPos));
  // Only the distance along connectedAxis counts; sideways movement of the hook does not change
  // the value.
  return Vector3::Dot(h - connectedCenter, connectedAxis) - centerValue;
}

void PullJoint::SetValue(float pos) {
  EnsureInitialized();
  if (joint) {
    SetLength(centerValue + pos);
    return;
  }
  engine::Transform& bt = Body().GetTransform();
  const Vector3 p = FromAnchorPoint(connectedCenter + connectedAxis * (centerValue + pos));
  // Subtracts the rotated hook offset so that the hook, not the body's origin, lands on p.
  const Vector3 at = p - bt.Rotation() * localPos;
  if (engine::RigidBody* rb = rigid.Get()) {
    rb->MovePosition(at);
    if (rb->IsKinematic()) return;
  }
  bt.SetPosition(at);
}

}  // namespace FloppetAPI
