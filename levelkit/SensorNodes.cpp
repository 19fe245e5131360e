/*
 * Measures joints, bodies and transforms and writes the results to node outputs, mostly once per
 * physics step. References and starting poses are captured in OnBuilt or OnActivated, and the
 * ticks compare the present state with them. A sensor whose source is missing returns early and
 * leaves its output at the last value. SignalAngle also acts on what it measures: it adds and
 * removes a limiting hinge, and its Process turns the hinge to match the output.
 */
#include "levelkit/SensorNodes.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Engine.h"
#include "levelkit/ConfigurableJointExtensions.h"
#include "levelkit/NodeClock.h"

namespace FloppetAPI {

using engine::Mathf::Clamp;
using engine::Mathf::Clamp01;
using engine::Quaternion;
using engine::Vector3;
using X = ConfigurableJointExtensions;

// --- SignalAngle ---

void SignalAngle::OnBuilt() {
  if (!joint) joint.Reset(GetObject().GetComponent<engine::HingeJoint>());
  engine::HingeJoint* j = joint.Get();
  if (!j) {
    engine::Log::Error("angle sensor has no hinge", GetObject().Name());
    return;
  }
  body.Reset(j->GetObject().GetComponent<engine::RigidBody>());
  // The reference for both reading and applying the angle, so it has to be taken while the hinge
  // is still in its built pose.
  invInitialLocalRotation = X::ReadInitialRotation(*j);
}

engine::HingeJoint& SignalAngle::MakeLimitJoint(float min, float max) {
  engine::HingeJoint& main = *joint.Get();
  auto& h = GetObject().AddComponent<engine::HingeJoint>();
  h.SetAnchor(main.Anchor());
  h.SetAxis(main.Axis());
  // Turned off before the connected anchor is set, so the copied anchor is used and not one worked
  // out by the engine.
  h.SetAutoConfigureConnectedAnchor(false);
  h.SetConnectedBody(main.ConnectedBody());
  h.SetConnectedAnchor(main.ConnectedAnchor());
  engine::JointLimits l;
  l.min = min;
  l.max = max;
  l.bounciness = 0;
  l.bounceMinVelocity = 0;
  l.contactDistance = 0;
  h.SetLimits(l);
  h.SetUseLimits(true);
  return h;
}

void SignalAngle::PhysicsTick() {
  engine::HingeJoint* j = joint.Get();
  if (!j) return;
  // Takes the shortest way round from the last angle: at 350 a reading of -5 gives -355, which
  // becomes +5 and so 355. This holds only while the hinge turns less than half a turn per step.
  float d = X::GetXAngle(*j, invInitialLocalRotation) - currentAngle;
  while (d < -180) d += 360;
  while (d > 180) d -= 360;
  currentAngle += d;
  if (d == 0) return;
  // A new hinge measures from the pose it is made in: its limits are the ends relative to now.
  if (currentAngle < fromAngle + kGuardZone) {
    // With a range of 0 to 300 and the hinge at 50, the limits are -50 and min(70, 250) = 70,
    // which is 0 to 120 in the sensor's angles.
    if (!limitJoint)
      limitJoint.Reset(&MakeLimitJoint(fromAngle - currentAngle, std::min(fromAngle - currentAngle + kGuardWindow, toAngle - currentAngle)));
  } else if (currentAngle > toAngle - kGuardZone) {
    // The mirror case: at 250 in the same range the limits are max(-70, -250) = -70 and 50, so 180
    // to 300.
    if (!limitJoint)
      limitJoint.Reset(&MakeLimitJoint(std::max(toAngle - currentAngle - kGuardWindow, fromAngle - currentAngle), toAngle - currentAngle));
  } else if (limitJoint && currentAngle > fromAngle + kReleaseZone && currentAngle < toAngle - kReleaseZone) {
    // Guards are made within 60 degrees of an end but dropped only beyond 90 from both, so a hinge
    // swaying around 60 does not create and destroy one every step.
    engine::Engine::Instance().DestroyImmediate(*limitJoint.Get());
    limitJoint.Reset();
  }
  currentAngle = Clamp(currentAngle, fromAngle, toAngle);
  currentValue = engine::Mathf::InverseLerp(fromAngle, toAngle, currentAngle);
  // An angle of 75 in 0 to 300 is the fraction 0.25, sent as -0.5 when signed.
  output.SetValue(signedOutput ? 2 * currentValue - 1 : currentValue);
}

void SignalAngle::Process() {
  float v = output.value;
  // Undoes the signed mapping of PhysicsTick: -0.5 becomes 0.25 again. Setting currentAngle along
  // with the hinge keeps the next step from seeing the turn as movement.
  if (signedOutput) v = Clamp01((v + 1) * 0.5f);
  currentValue = v;
  currentAngle = fromAngle + (toAngle - fromAngle) * v;
  if (engine::HingeJoint* j = joint.Get()) X::ApplyXAngle(*j, invInitialLocalRotation, currentAngle);
}

// --- SignalAngularVelocity ---

Quaternion SignalAngularVelocity::Relative(const Quaternion& r) const {
  // Expressed in the other object's frame, a rotation stays the same when both turn together, so
  // shared turning reads as no speed.
  engine::Object* rel = relativeTo.Get();
  return rel ? Quaternion::Inverse(rel->GetTransform().Rotation()) * r : r;
}

void SignalAngularVelocity::OnActivated() {
  if (!body) body.Reset(GetObject().GetComponent<engine::RigidBody>());
  parentAxis = GetTransform().TransformDirection(axis);
  // Seeds the comparison, so the first step does not measure a turn from some older pose. It is
  // made relative below because PhysicsTick compares relative rotations.
  oldRotation = body ? body->GetTransform().Rotation() : Quaternion::identity();
  if (engine::Object* rel = relativeTo.Get()) {
    oldRotation = Relative(oldRotation);
    parentAxis = rel->GetTransform().InverseTransformDirection(parentAxis);
    relativeBody.Reset(rel->GetComponent<engine::RigidBody>());
  }
  Node::OnActivated();
}

void SignalAngularVelocity::PhysicsTick() {
  engine::RigidBody* b = body.Get();
  if (!b) return;
  const Quaternion r = Relative(b->GetTransform().Rotation());
  // The angle between two rotations has no sign, so both directions read alike: 3 degrees in a
  // 0.02 s step is 150.
  velocity = Quaternion::Angle(r, oldRotation) / NodeClock::StepTime();
  oldRotation = r;
  float v = 0;
  // The bounds run downwards here: with fromDeadVelocity 10 and fromVelocity 0, a speed of 4 gives
  // 0.6 and is sent as -0.6. Between the two dead bounds the output stays 0.
  if (velocity < fromDeadVelocity) v = -engine::Mathf::InverseLerp(fromDeadVelocity, fromVelocity, velocity);
  if (velocity > toDeadVelocity) v = engine::Mathf::InverseLerp(toDeadVelocity, toVelocity, velocity);
  value.SetValue(v);
}

// --- SignalVelocity ---

void SignalVelocity::Debug(const char* text) const {
  if (showDebug) engine::Log::Info(GetObject().Name() + text, GetObject().Name());
}

void SignalVelocity::OnActivated() {
  Debug(" Enablec ");
  if (!body) body.Reset(GetObject().GetComponent<engine::RigidBody>());
  Node::OnActivated();
}

void SignalVelocity::PhysicsTick() {
  engine::RigidBody* b = body.Get();
  if (!b) return;
  Vector3 u = b->Velocity();
  if (engine::RigidBody* rel = relativeBody.Get()) u = u - rel->Velocity();
  else Debug(" Relative Body = null ");
  velocity = u.Magnitude();
  directionalVelocity = u;
  float v = 0;
  if (velocity > toDeadVelocity) {
    Debug(" velocity > toDeadVelocity ");
    v = engine::Mathf::InverseLerp(toDeadVelocity, toVelocity, velocity);
  }
  // Replaces the ramp value above. With no axis enabled, that 0..1 value is still what goes out.
  if (directional) {
    // The last enabled axis wins; components are signed and unclamped.
    if (xDirection) {
      Debug(" Use Velocity X Vector Value ");
      v = u.x;
    }
    if (yDirection) {
      Debug(" Use Velocity Y Vector Value ");
      v = u.y;
    }
    if (zDirection) {
      Debug(" Use Velocity Z Vector Value ");
      v = u.z;
    }
  }
  value.SetValue(v);
}

// --- SignalTranslation ---

void SignalTranslation::OnActivated() {
  Node::OnActivated();
  if (!body) body.Reset(GetObject().GetComponent<engine::RigidBody>());
  // Taken anew on every activation, so switching the node on again restarts the measurement from
  // where the body is then.
  if (engine::RigidBody* b = body.Get()) initialPosition = b->GetTransform().Position();
}

void SignalTranslation::PhysicsTick() {
  engine::RigidBody* b = body.Get();
  if (!b) return;
  float d = (b->GetTransform().Position() - initialPosition).Magnitude() / distance;
  // With distance 4, moving 3 gives 0.75; moving 6 gives 1, or 1.5 when unclamped.
  if (clampOutput) d = Clamp01(d);
  value.SetValue(d);
}

// --- SignalDistance, DisplacementSensor ---

void SignalDistance::FrameTick() {
  engine::Object* a = transform1.Get();
  engine::Object* b = transform2.Get();
  if (!a || !b) return;
  distance.SetValue((a->GetTransform().Position() - b->GetTransform().Position()).Magnitude());
}

void DisplacementSensor::OnBuilt() {
  startPos = GetTransform().Position();
  // Held in the other object's local space and turned back to world space each step, so the start
  // point travels with that object and being carried along counts as no displacement.
  if (engine::Object* rel = relativeTo.Get()) startPos = rel->GetTransform().InverseTransformPoint(startPos);
}

void DisplacementSensor::PhysicsTick() {
  const Vector3 here = GetTransform().Position();
  engine::Object* rel = relativeTo.Get();
  const Vector3 start = rel ? rel->GetTransform().TransformPoint(startPos) : startPos;
  value.SetValue((start - here).Magnitude());
}

// --- JointSensor ---

void JointSensor::OnBuilt() { joint.Reset(GetObject().GetComponent<JointBase>()); }

void JointSensor::PhysicsTick() {
  JointBase* j = joint.Get();
  if (!j) return;
  const float v = j->GetValue();
  value.SetValue(v);
  // An empty range has no fraction: valueNormalized keeps its last value, while value has already
  // been sent.
  if (j->minValue == j->maxValue) return;
  const float n = engine::Mathf::InverseLerp(j->minValue, j->maxValue, v);
  valueNormalized.SetValue(signedOutput ? 2 * n - 1 : n);
}

}  // namespace FloppetAPI
