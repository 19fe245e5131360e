/*
 * Applies recorded rest poses to listed bodies and snapshots joints so that a destroyed one can be
 * rebuilt. SetRecordedInfo finds an entry of initialState by object path, keeps the pose there and
 * moves the body at once. FromJoint fills a JointState, and RecreateJoint later reads it and keeps
 * its joint reference current. The level reset ends in an empty Reset, so it touches neither list.
 */
#include "core/level/RestartableRigid.h"

#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

void RestartableRigid::ResetState(int) { Reset(engine::Vector3::zero()); }

void RestartableRigid::Reset(const engine::Vector3&) {}

std::string RestartableRigid::ObjectPath(const engine::Object& object) { return object.Path(); }

void RestartableRigid::SetRecordedInfo(const std::string& rigidBodyName, const engine::Vector3& pos, const engine::Quaternion& rot) {
  for (RigidState& s : initialState) {
    engine::RigidBody* b = s.rigid.Get();
    // The null test must come first, because an entry whose body no longer resolves has no object
    // to take a path from.
    if (!b || ObjectPath(b->GetObject()) != rigidBodyName) continue;
    s.recorded = true;
    s.recordedPosition = pos;
    s.recordedRotation = rot;
    b->MovePosition(pos);
    b->MoveRotation(rot);
    b->GetTransform().SetPositionAndRotation(pos, rot);
    b->SetVelocity(engine::Vector3::zero());
    b->SetAngularVelocity(engine::Vector3::zero());
    // Sleep comes after the pose and velocity writes, so none of them can disturb it.
    b->Sleep();
    return;
  }
}

RestartableRigid::JointState RestartableRigid::JointState::FromJoint(engine::Joint& j) {
  JointState s;
  auto* hinge = dynamic_cast<engine::HingeJoint*>(&j);
  // Any other joint kind leaves this false; its general settings are still copied, but
  // RecreateJoint returns null for it.
  s.valid = hinge || dynamic_cast<engine::FixedJoint*>(&j);
  s.isHinge = hinge != nullptr;
  s.joint = &j;
  s.rigid = j.GetObject().GetComponent<engine::RigidBody>();
  s.anchor = j.Anchor();
  s.axis = j.Axis();
  s.breakForce = j.BreakForce();
  s.breakTorque = j.BreakTorque();
  s.connectedAnchor = j.ConnectedAnchor();
  s.connectedBody = j.ConnectedBody();
  s.enableCollision = j.EnableCollision();
  s.enablePreprocessing = j.EnablePreprocessing();
  if (hinge) {
    s.limits = hinge->Limits();
    s.motor = hinge->Motor();
    s.spring = hinge->Spring();
    s.useLimits = hinge->UseLimits();
    s.useMotor = hinge->UseMotor();
    s.useSpring = hinge->UseSpring();
  }
  return s;
}

engine::Joint* RestartableRigid::JointState::RecreateJoint() {
  if (!valid) return nullptr;
  if (engine::Joint* existing = joint.Get()) return existing;
  engine::RigidBody* body = rigid.Get();
  if (!body) return nullptr;  // nothing left to hang a joint on
  engine::Object& o = body->GetObject();
  engine::Joint* j = isHinge ? static_cast<engine::Joint*>(&o.AddComponent<engine::HingeJoint>())
                             : static_cast<engine::Joint*>(&o.AddComponent<engine::FixedJoint>());
  // Storing the new joint makes a repeated call return it instead of adding a second one.
  joint = j;
  j->SetAutoConfigureConnectedAnchor(false);
  j->SetConnectedBody(connectedBody.Get());
  j->SetAnchor(anchor);
  j->SetAxis(axis);
  j->SetBreakForce(breakForce);
  j->SetBreakTorque(breakTorque);
  j->SetConnectedAnchor(connectedAnchor);
  j->SetEnableCollision(enableCollision);
  j->SetEnablePreprocessing(enablePreprocessing);
  if (auto* h = dynamic_cast<engine::HingeJoint*>(j)) {
    h->SetLimits(limits);
    h->SetMotor(motor);
    h->SetSpring(spring);
    h->SetUseLimits(useLimits);
    h->SetUseMotor(useMotor);
    h->SetUseSpring(useSpring);
  }
  return j;
}
