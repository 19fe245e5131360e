#include "levelkit/AngularJoint.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/Engine.h"
#include "multiplayer/NetGame.h"

namespace FloppetAPI {

using engine::ConfigurableJoint;
using engine::JointMotion;
using engine::Quaternion;
using engine::SoftJointLimit;
using engine::Vector3;

namespace {

constexpr float kGuardZone = 60.0f;     // a guard is made this close to an end
constexpr float kReleaseZone = 90.0f;   // and dropped once this far inside both ends
constexpr float kGuardWindow = 120.0f;  // the window a guard allows next to its end
constexpr float kWideRange = 270.0f;    // wider ranges are guarded by a limit joint

SoftJointLimit Limit(float degrees) {
  SoftJointLimit l;
  l.limit = degrees;
  return l;
}

}  // namespace

engine::Object& AngularJoint::Axis() const {
  engine::Object* a = axis.Get();
  return a ? *a : GetObject();
}

void AngularJoint::CreateMainJoint() {
  const engine::Transform& ax = Axis().GetTransform();
  engine::Transform& bt = Body().GetTransform();
  if (!_isKinematic) rigid->SetMaxAngularVelocity(100.0f);

  connectedAxis = ToAnchorDirection(ax.Right());
  connectedForward = ToAnchorDirection(ax.Forward());
  connectedCenter = ToAnchorPoint(ax.Position());

  const Vector3 localAnchor = bt.InverseTransformPoint(ax.Position());
  const Vector3 localAxis = bt.InverseTransformDirection(ax.Right());
  localForward = bt.InverseTransformDirection(ax.Forward());

  centerValue = 0;
  if (_isKinematic) return;

  useLimitJoint = useLimits && maxValue - minValue > kWideRange;
  if (useLimits && !useLimitJoint) {
    // The engine joint takes its zero from the pose it is made in: the middle of the range.
    centerValue = (maxValue + minValue) * 0.5f;
    SetValue(centerValue);
  }

  ConfigurableJoint& j = AddEngineJoint();
  j.SetAxis(localAxis);
  j.SetSecondaryAxis(localForward);
  j.SetAnchor(localAnchor);
  j.SetConnectedAnchor(EngineConnectedAnchor(connectedCenter));
  const bool limited = useLimits && !useLimitJoint;
  SetMotions(j, JointMotion::Locked, JointMotion::Locked, JointMotion::Locked, limited ? JointMotion::Limited : JointMotion::Free,
             JointMotion::Locked, JointMotion::Locked);
  if (limited) {
    // Symmetric about the zero, so the engine's opposite counting needs no swap.
    j.SetLowAngularXLimit(Limit(minValue - centerValue));
    j.SetHighAngularXLimit(Limit(maxValue - centerValue));
    SetValue(0);
  }
}

float AngularJoint::GetValue() {
  EnsureInitialized();
  Vector3 d = Body().GetTransform().Rotation() * localForward;
  if (anchor) d = ToAnchorDirection(d);
  // The unsigned angle between the two directions, from atan2 rather than acos: acos loses
  // every angle below a few hundredths of a degree, finer than the replicated step.
  float a = std::atan2(Vector3::Cross(connectedForward, d).Magnitude(), Vector3::Dot(connectedForward, d)) * engine::Mathf::Rad2Deg;
  if (Vector3::Dot(d, Vector3::Cross(connectedAxis, connectedForward)) < 0) a = -a;
  while (a - lastKnownAngle < -180.0f) a += 360.0f;
  while (a - lastKnownAngle > 180.0f) a -= 360.0f;
  lastKnownAngle = a;
  return a;
}

void AngularJoint::SetValue(float angle) {
  EnsureInitialized();
  lastKnownAngle = angle;
  const Quaternion r = FromAnchorRotation(Quaternion::AngleAxis(angle, connectedAxis) * relativeRotation);
  if (engine::RigidBody* rb = rigid.Get()) {
    rb->MoveRotation(r);
    if (rb->IsKinematic()) return;
  }
  Body().GetTransform().SetRotation(r);
}

void AngularJoint::PhysicsTick() {
  EnsureInitialized();
  if (disableOnClient && Multiplayer::NetGame::isClient) {
    if (auto* first = GetObject().GetComponent<AngularJoint>()) first->SetEnabled(false);
  }
  ConfigurableJoint* j = joint.Get();
  if (!j) return;
  UpdateLimitJoint();
  if (!useSpring) {
    const engine::JointDrive d = j->AngularXDrive();
    if (d.positionSpring != spring || d.positionDamper != damper) {
      engine::JointDrive next;
      next.maximumForce = maxForce;
      next.positionSpring = spring;
      next.positionDamper = damper;
      j->SetAngularXDrive(next);
    }
    return;
  }
  const engine::JointDrive drive = ComputeDrive(kDegToRad);
  const Quaternion targetRotation = Quaternion::AngleAxis(centerValue - target, Vector3::right());
  if (!(j->TargetRotation() == targetRotation.Normalized()) || !SameDrive(j->AngularXDrive(), drive)) {
    j->SetAngularXDrive(drive);
    j->SetTargetRotation(targetRotation);
    Wake();
  }
}

void AngularJoint::UpdateLimitJoint() {
  if (!useLimitJoint || !jointCreated()) return;
  const float v = GetValue();
  if (v == limitUpdateValue) return;
  // A destroyed guard goes at the end of the step; until then it still counts, so its
  // replacement comes at a later step.
  ConfigurableJoint* guard = limitJoint.Get();
  if (v < minValue + kGuardZone) {
    if (guard && !limitMin) {
      engine::Engine::Instance().Destroy(*guard);
    } else if (!guard) {
      limitJoint.Reset(&CreateLimitJoint(minValue - v, std::min(minValue - v + kGuardWindow, maxValue - v)));
      limitMin = true;
    }
  } else if (v > maxValue - kGuardZone) {
    if (guard && limitMin) {
      engine::Engine::Instance().Destroy(*guard);
    } else if (!guard) {
      limitJoint.Reset(&CreateLimitJoint(std::max(maxValue - v - kGuardWindow, minValue - v), maxValue - v));
      limitMin = false;
    }
  } else if (guard && v > minValue + kReleaseZone && v < maxValue - kReleaseZone) {
    engine::Engine::Instance().Destroy(*guard);
  }
  limitUpdateValue = v;
}

ConfigurableJoint& AngularJoint::CreateLimitJoint(float min, float max) {
  ConfigurableJoint& main = *joint.Get();
  auto& j = Body().AddComponent<ConfigurableJoint>();
  j.SetAutoConfigureConnectedAnchor(false);
  j.SetConnectedBody(main.ConnectedBody());
  j.SetAxis(main.Axis());
  j.SetSecondaryAxis(main.SecondaryAxis());
  j.SetAnchor(main.Anchor());
  j.SetConnectedAnchor(main.ConnectedAnchor());
  j.SetEnableCollision(main.EnableCollision());
  SetMotions(j, JointMotion::Free, JointMotion::Free, JointMotion::Free, JointMotion::Limited, JointMotion::Free, JointMotion::Free);
  // The engine's angle counts opposite to the value; this joint's zero is the current angle.
  j.SetLowAngularXLimit(Limit(-max));
  j.SetHighAngularXLimit(Limit(-min));
  return j;
}

void AngularJoint::ApplyState(Multiplayer::NetStream& state) {
  JointImplementation::ApplyState(state);
  UpdateLimitJoint();
}

void AngularJoint::ApplyLerpedState(Multiplayer::NetStream& state0, Multiplayer::NetStream& state1, float mix) {
  JointImplementation::ApplyLerpedState(state0, state1, mix);
  UpdateLimitJoint();
}

void AngularJoint::ResetState(int checkpoint) {
  if (ConfigurableJoint* guard = limitJoint.Get()) engine::Engine::Instance().Destroy(*guard);
  limitJoint.Reset();
  JointImplementation::ResetState(checkpoint);
}

void ArmJoint::UpdateLimitJoint() {
  ConfigurableJoint* j = joint.Get();
  if (!j) return;
  const float p = engine::Mathf::Lerp(minValue, maxValue, phase);
  j->SetLowAngularXLimit(Limit(centerValue - p));
  j->SetHighAngularXLimit(Limit(centerValue - p + 0.01f));
  Wake();
}

}  // namespace FloppetAPI
