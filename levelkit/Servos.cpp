#include "levelkit/Servos.h"

#include "levelkit/ConfigurableJointExtensions.h"
#include "levelkit/SignalManager.h"

namespace FloppetAPI {

using engine::Vector3;

namespace {

using X = ConfigurableJointExtensions;

/// The body (own by default), its object and its configurable joint.
void FindBody(ServoBase& servo, engine::Ref<engine::RigidBody>& body, engine::Ref<engine::Object>& bodyTransform,
              engine::Ref<engine::ConfigurableJoint>& joint) {
  if (!body) body.Reset(servo.GetObject().GetComponent<engine::RigidBody>());
  engine::Object& o = body ? body->GetObject() : servo.GetObject();
  bodyTransform.Reset(&o);
  joint.Reset(o.GetComponent<engine::ConfigurableJoint>());
  servo.isKinematic = body && body->IsKinematic();
}

engine::JointDrive Drive(float maximumForce, float spring, float damper) {
  engine::JointDrive d;
  d.maximumForce = maximumForce;
  d.positionSpring = spring;
  d.positionDamper = damper;
  return d;
}

void Wake(engine::RigidBody* body) {
  if (body) body->WakeUp();
}

}  // namespace

// --- angular ---

void AngularServo::OnBuilt() {
  FindBody(*this, body, bodyTransform, joint);
  if (engine::ConfigurableJoint* j = joint.Get()) {
    invInitialLocalRotation = X::ReadInitialRotation(*j);
    X::SetXMotionAnchorsAndLimits(*j, (maxValue - minValue) * 0.5f - (initialValue - minValue), maxValue - minValue);
    engine::SoftJointLimit low = j->LowAngularXLimit(), high = j->HighAngularXLimit();
    low.limit = minValue - initialValue;
    high.limit = maxValue - initialValue;
    j->SetLowAngularXLimit(low);
    j->SetHighAngularXLimit(high);
    j->SetAngularXDrive(Drive(maxForce, 0, 0));
  }
  ServoBase::OnBuilt();
}

float AngularServo::GetActualPosition() {
  engine::ConfigurableJoint* j = joint.Get();
  return j ? X::GetXAngle(*j, invInitialLocalRotation) - initialValue : 0.0f;
}

void AngularServo::SetJoint(float pos, float spring, float damper) {
  engine::ConfigurableJoint* j = joint.Get();
  if (!j) return;
  X::SetXAngleTarget(*j, pos);
  j->SetAngularXDrive(Drive(j->AngularXDrive().maximumForce, spring, damper));
  if (SignalManager::skipTransitions) X::ApplyXAngle(*j, invInitialLocalRotation, pos);
  else Wake(body.Get());
}

// --- linear ---

Vector3 LinearServo::ConnectedPosition() {
  engine::Object* bt = bodyTransform.Get();
  if (!bt) return Vector3::zero();
  const engine::Transform& t = bt->GetTransform();
  if (isKinematic) {
    engine::Transform* parent = t.Parent();
    return t.InverseTransformPoint(parent ? parent->Position() : Vector3::zero());
  }
  engine::ConfigurableJoint* j = joint.Get();
  if (!j) return Vector3::zero();
  axis = j->Axis();
  engine::RigidBody* c = j->ConnectedBody();
  return t.InverseTransformPoint(c ? c->Position() : Vector3::zero());
}

void LinearServo::OnBuilt() {
  FindBody(*this, body, bodyTransform, joint);
  initialConnectedBodyPos = ConnectedPosition();
  if (engine::ConfigurableJoint* j = joint.Get()) {
    X::SetXMotionAnchorsAndLimits(*j, (maxValue - minValue) * 0.5f - (initialValue - minValue), maxValue - minValue);
    j->SetXDrive(Drive(maxForce, 0, 0));
  }
  ServoBase::OnBuilt();
}

float LinearServo::GetActualPosition() {
  const Vector3 c = ConnectedPosition();
  return Vector3::Dot(c - initialConnectedBodyPos, -axis) - initialValue;
}

void LinearServo::SetJoint(float pos, float spring, float damper) {
  engine::ConfigurableJoint* j = joint.Get();
  if (!j) return;
  j->SetTargetPosition(Vector3(-(pos - (maxValue - minValue) * 0.5f), 0, 0));
  j->SetXDrive(Drive(j->XDrive().maximumForce, spring, damper));
  if (SignalManager::skipTransitions) X::ApplyXMotionTarget(*j);
  else Wake(body.Get());
}

void LinearServo::SetStatic(float pos) {
  engine::Object* bt = bodyTransform.Get();
  if (!bt) return;
  const Vector3 c = ConnectedPosition();
  const Vector3 goal = initialConnectedBodyPos - axis * pos;
  engine::Transform& t = bt->GetTransform();
  // The transform, not the body: a kinematic body's own pose lags a move until the next step.
  const Vector3 p = t.Position() + t.TransformDirection(c - goal);
  if (engine::RigidBody* rb = body.Get()) rb->MovePosition(p);
  t.SetPosition(p);
}

}  // namespace FloppetAPI
