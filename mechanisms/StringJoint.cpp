/*
 * Turns the string's settings into a joint with limited linear and free angular motion, once, when
 * the object is built. Later changes to the settings do not reach the joint.
 */
#include "mechanisms/StringJoint.h"

#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

using engine::Vector3;

void StringJoint::OnBuilt() {
  if (joint_.Get()) return;
  engine::RigidBody* other = connectedBody.Get();
  const Vector3 w = GetTransform().TransformPoint(anchor);
  // Comes before the length, which is measured to this anchor. With both options on, the two
  // points coincide and the length is 0; a given anchor 3 units away yields 3.
  if (autoConfigureConnectedAnchor) connectedAnchor = other ? other->GetTransform().InverseTransformPoint(w) : w;
  if (autoconfigureStringLength) {
    const Vector3 c = other ? other->GetTransform().TransformPoint(connectedAnchor) : connectedAnchor;
    stringLength = Vector3::Distance(w, c);
  }
  auto& j = GetObject().AddComponent<engine::ConfigurableJoint>();
  j.SetAnchor(anchor);
  j.SetAutoConfigureConnectedAnchor(false);
  j.SetConnectedBody(other);
  j.SetConnectedAnchor(connectedAnchor);
  engine::SoftJointLimit limit;
  limit.limit = stringLength;
  j.SetLinearLimit(limit);
  j.SetXMotion(engine::JointMotion::Limited);
  j.SetYMotion(engine::JointMotion::Limited);
  j.SetZMotion(engine::JointMotion::Limited);
  j.SetAngularXMotion(engine::JointMotion::Free);
  j.SetAngularYMotion(engine::JointMotion::Free);
  j.SetAngularZMotion(engine::JointMotion::Free);
  joint_ = &j;
}
