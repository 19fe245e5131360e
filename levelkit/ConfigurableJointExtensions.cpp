/*
 * Holds the shared geometry for moving or measuring a body along or about a joint's axis. The
 * linear pair works together: the set-up places the connected anchor at the centre of travel, and
 * the direct move puts the body where the drive would take it. The angle helpers share the
 * inverted initial rotation, which the caller reads once at set-up and passes back in.
 */
#include "levelkit/ConfigurableJointExtensions.h"

#include "engine/math/Mathf.h"
#include "engine/physics/RigidBody.h"

namespace FloppetAPI {

using engine::Quaternion;
using engine::Vector3;

void ConfigurableJointExtensions::SetXMotionAnchorsAndLimits(engine::ConfigurableJoint& joint, float centerOffset,
                                                             float actionRange) {
  engine::SoftJointLimit limit = joint.LinearLimit();
  limit.limit = actionRange * 0.5f;
  joint.SetLinearLimit(limit);
  joint.SetXMotion(engine::JointMotion::Limited);
  joint.SetAutoConfigureConnectedAnchor(false);
  // Uses the body's present pose, so the call fixes where in the travel it starts: an offset of
  // half the range puts it at one end.
  const Vector3 p = joint.GetTransform().TransformPoint(joint.Anchor() + joint.Axis() * centerOffset);
  engine::RigidBody* connected = joint.ConnectedBody();
  joint.SetConnectedAnchor(connected ? connected->GetTransform().InverseTransformPoint(p) : p);
}

void ConfigurableJointExtensions::ApplyXMotionTarget(engine::ConfigurableJoint& joint) {
  engine::RigidBody* connected = joint.ConnectedBody();
  const Vector3 c = connected ? connected->GetTransform().TransformPoint(joint.ConnectedAnchor()) : joint.ConnectedAnchor();
  float t = joint.TargetPosition().x;
  const float l = joint.LinearLimit().limit;
  // A limit of 0 or less leaves the target unclamped.
  if (l > 0) t = engine::Mathf::Clamp(t, -l, l);
  engine::Transform& tr = joint.GetTransform();
  // A positive target puts the body back along its axis, as the point ahead of the anchor is what
  // meets the connected anchor.
  const Vector3 a = tr.TransformPoint(joint.Anchor() + joint.Axis() * t);
  tr.SetPosition(tr.Position() + (c - a));
  if (auto* rb = joint.GetObject().GetComponent<engine::RigidBody>()) {
    // Otherwise the body would carry its old motion on from the new place.
    rb->SetVelocity(Vector3::zero());
    rb->SetAngularVelocity(Vector3::zero());
  }
}

float ConfigurableJointExtensions::GetXAngle(const engine::Joint& joint, const Quaternion& invInitialLocalRotation) {
  const Quaternion q = invInitialLocalRotation * joint.GetTransform().LocalRotation();
  float angle = 0;
  Vector3 axis;
  q.ToAngleAxis(angle, axis);
  // A turn of -30 can come out as 30 about the opposite axis; the negative dot product restores
  // the sign.
  return Vector3::Dot(axis, joint.Axis()) < 0 ? -angle : angle;
}

void ConfigurableJointExtensions::SetXAngleTarget(engine::ConfigurableJoint& joint, float angle) {
  const Quaternion r = Quaternion::AngleAxis(-angle, Vector3::right());
  if (!(joint.TargetRotation() == r)) joint.SetTargetRotation(r);
}

void ConfigurableJointExtensions::ApplyXAngle(engine::Joint& joint, const Quaternion& invInitialLocalRotation, float angle) {
  // Inverting the stored inverse gives back the initial rotation. GetXAngle cancels that same
  // factor, so it reads back the angle set here.
  joint.GetTransform().SetLocalRotation(Quaternion::Inverse(invInitialLocalRotation) *
                                        Quaternion::AngleAxis(angle, joint.Axis()));
  if (auto* rb = joint.GetObject().GetComponent<engine::RigidBody>()) {
    rb->SetVelocity(Vector3::zero());
    rb->SetAngularVelocity(Vector3::zero());
  }
}

Quaternion ConfigurableJointExtensions::ReadInitialRotation(const engine::Joint& joint) {
  return Quaternion::Inverse(joint.GetTransform().LocalRotation());
}

}  // namespace FloppetAPI
