/*
 * Implements the joint operations of three servos: one that turns a body, one that slides a body
 * on an existing joint, and one that builds its own sliding joint. OnBuilt records the start pose
 * as the reference for later measurements, sets up the joint, and then runs the base set-up. After
 * that the base reads the measured position and passes back a position, spring and damper for the
 * drive, or a position alone for a kinematic body. Drive changes keep the maximum force set at
 * build time, and outside a reset they wake the body.
 */
#include "levelkit/Servos.h"

#include "engine/core/Log.h"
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
  // The joint is looked for on the body's object, which may differ from the servo's own object.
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

/// The linear servos' drive: the target centred on half the range (not the joint's zero; see
/// the header), spring and damper replaced, a jump inside the reset bracket.
void DriveSlide(engine::ConfigurableJoint* j, engine::RigidBody* body, float pos, float range, float spring, float damper) {
  if (!j) return;
  // The drive target runs opposite to the servo's position, hence the minus, and is counted from
  // half the range. With range 4, position 1 gives a target of +1 and position 3 gives -1.
  j->SetTargetPosition(Vector3(-(pos - range * 0.5f), 0, 0));
  // The maximum force is read back from the current drive, so the value set in OnBuilt survives
  // each change of spring and damper.
  j->SetXDrive(Drive(j->XDrive().maximumForce, spring, damper));
  // Outside a reset only the drive moves the body, and a sleeping body would not respond to the
  // new target until woken.
  if (SignalManager::skipTransitions) X::ApplyXMotionTarget(*j);
  else Wake(body);
}

}  // namespace

// --- angular ---

void AngularServo::OnBuilt() {
  FindBody(*this, body, bodyTransform, joint);
  if (engine::ConfigurableJoint* j = joint.Get()) {
    // Reference for GetXAngle and ApplyXAngle, so it has to be read while the body is still in its
    // start pose.
    invInitialLocalRotation = X::ReadInitialRotation(*j);
    X::SetXMotionAnchorsAndLimits(*j, (maxValue - minValue) * 0.5f - (initialValue - minValue), maxValue - minValue);
    engine::SoftJointLimit low = j->LowAngularXLimit(), high = j->HighAngularXLimit();
    low.limit = minValue - initialValue;
    high.limit = maxValue - initialValue;
    j->SetLowAngularXLimit(low);
    j->SetHighAngularXLimit(high);
    // With spring and damper at 0 the drive exerts nothing yet; this call only stores the force
    // limit that SetJoint later reads back.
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
  // A kinematic body is measured against its parent and keeps the axis set in the scene.
  if (isKinematic) {
    engine::Transform* parent = t.Parent();
    return t.InverseTransformPoint(parent ? parent->Position() : Vector3::zero());
  }
  engine::ConfigurableJoint* j = joint.Get();
  if (!j) return Vector3::zero();
  // Refreshes the axis as a side effect, so callers fetch the connected position before they use
  // the axis.
  axis = j->Axis();
  engine::RigidBody* c = j->ConnectedBody();
  return t.InverseTransformPoint(c ? c->Position() : Vector3::zero());
}

void LinearServo::OnBuilt() {
  FindBody(*this, body, bodyTransform, joint);
  // Zero point of later measurements, taken before the joint's anchors and limits are changed.
  initialConnectedBodyPos = ConnectedPosition();
  if (engine::ConfigurableJoint* j = joint.Get()) {
    X::SetXMotionAnchorsAndLimits(*j, (maxValue - minValue) * 0.5f - (initialValue - minValue), maxValue - minValue);
    j->SetXDrive(Drive(maxForce, 0, 0));
  }
  ServoBase::OnBuilt();
}

float LinearServo::GetActualPosition() {
  const Vector3 c = ConnectedPosition();
  // Seen from the body, the connected point moves backward as the body moves forward, hence the
  // negated axis. A body that slid 2 along its axis sees the point shifted by -2, which reads as
  // +2 before initialValue is taken off.
  return Vector3::Dot(c - initialConnectedBodyPos, -axis) - initialValue;
}

void LinearServo::SetJoint(float pos, float spring, float damper) {
  DriveSlide(joint.Get(), body.Get(), pos, maxValue - minValue, spring, damper);
}

void LinearServo::SetStatic(float pos) {
  engine::Object* bt = bodyTransform.Get();
  if (!bt) return;
  const Vector3 c = ConnectedPosition();
  // Where the connected point should appear from the body once it stands at pos. With axis
  // (1,0,0), a start reading of 0 and pos 3, the goal is (-3,0,0); a body now at 1 reads (-1,0,0),
  // so the difference moves it 2 forward.
  const Vector3 goal = initialConnectedBodyPos - axis * pos;
  engine::Transform& t = bt->GetTransform();
  // The transform, not the body: a kinematic body's own pose lags a move until the next step.
  const Vector3 p = t.Position() + t.TransformDirection(c - goal);
  if (engine::RigidBody* rb = body.Get()) rb->MovePosition(p);
  // ConnectedPosition reads the transform, so writing it here lets the next measurement see the
  // new place at once.
  t.SetPosition(p);
}

// --- linear with its own joint ---

void LinearServoJoint::OnBuilt() {
  engine::RigidBody* b = body.Get();
  if (!b) {
    engine::Log::Error("linear servo joint has no body", GetObject().Name());
    ServoBase::OnBuilt();
    return;
  }
  isKinematic = b->IsKinematic();
  const engine::Transform& self = GetTransform();
  connectedAxis = self.Forward();
  connectedCenter = self.Position();
  connectedOffset = b->GetTransform().Position() - connectedCenter;
  // The slide is stored in the connected body's frame, so it travels and turns with that body.
  if (engine::RigidBody* c = connectedBody.Get()) {
    const engine::Transform& ct = c->GetTransform();
    connectedAxis = ct.InverseTransformDirection(connectedAxis);
    connectedCenter = ct.InverseTransformPoint(connectedCenter);
    connectedOffset = ct.InverseTransformVector(connectedOffset);
  }
  engine::Transform& bt = b->GetTransform();
  // Anchor and axes are taken from the pose the scene gave the body. Once SetPosition below has
  // moved it, the same world point would give a different local anchor.
  const Vector3 localAnchor = bt.InverseTransformPoint(self.Position());
  localForward = bt.InverseTransformDirection(self.Forward());
  const Vector3 localSecondary = bt.InverseTransformDirection(self.Right());
  if (!isKinematic) {
    // The linear limit reaches equally far both ways from the joint's zero, so the body is joined
    // at mid-range: a range of 0..4 joins it at 2 with a limit of 2.
    SetPosition((maxValue + minValue) * 0.5f);
    auto& j = b->GetObject().AddComponent<engine::ConfigurableJoint>();
    j.SetAxis(localForward);
    j.SetSecondaryAxis(localSecondary);
    j.SetAnchor(localAnchor);
    j.SetConnectedBody(connectedBody.Get());
    // Automatic configuration would replace the connected anchor that is set explicitly below.
    j.SetAutoConfigureConnectedAnchor(false);
    // The anchor where it lies now, at mid-range, as the connected body sees it.
    const Vector3 at = bt.TransformPoint(localAnchor);
    engine::RigidBody* c = connectedBody.Get();
    j.SetConnectedAnchor(c ? c->GetTransform().InverseTransformPoint(at) : at);
    // X is the one axis left to slide on; the other two directions and all rotation are locked.
    j.SetXMotion(engine::JointMotion::Limited);
    j.SetYMotion(engine::JointMotion::Locked);
    j.SetZMotion(engine::JointMotion::Locked);
    j.SetAngularXMotion(engine::JointMotion::Locked);
    j.SetAngularYMotion(engine::JointMotion::Locked);
    j.SetAngularZMotion(engine::JointMotion::Locked);
    engine::SoftJointLimit l = j.LinearLimit();
    l.limit = (maxValue - minValue) * 0.5f;
    j.SetLinearLimit(l);
    // As the levels were tuned; the servo's first drive step replaces spring and damper.
    constexpr float kDegToRad = 0.017453292f;
    j.SetXDrive(Drive(maxForce, maxForce / kDegToRad, maxForce / (MaxSpeed() * kDegToRad)));
    joint.Reset(&j);
  }
  ServoBase::OnBuilt();
}

float LinearServoJoint::GetActualPosition() {
  engine::RigidBody* b = body.Get();
  if (!b) return 0;
  Vector3 p = b->GetTransform().Position();
  if (engine::RigidBody* c = connectedBody.Get()) p = c->GetTransform().InverseTransformPoint(p);
  // Inverse of SetPosition: the distance of the body's origin from the stored centre along the
  // slide, with sideways offset ignored.
  return Vector3::Dot(p - connectedCenter, connectedAxis);
}

void LinearServoJoint::SetJoint(float pos, float spring, float damper) {
  DriveSlide(joint.Get(), body.Get(), pos, maxValue - minValue, spring, damper);
}

void LinearServoJoint::SetPosition(float pos) {
  engine::RigidBody* b = body.Get();
  if (!b) return;
  Vector3 p = connectedCenter + connectedAxis * pos;
  if (engine::RigidBody* c = connectedBody.Get()) p = c->GetTransform().TransformPoint(p);
  b->MovePosition(p);
  // OnBuilt depends on this immediate move, since it reads the body's transform right afterwards
  // to place the connected anchor.
  if (!b->IsKinematic()) b->GetTransform().SetPosition(p);
}

}  // namespace FloppetAPI
