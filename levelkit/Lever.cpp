/*
 * Turns the lever's joint angle into an output value and springs the handle towards a snap angle.
 * A physics step measures the angle, maps it with ValueForAngle and, when snapTo is unlinked, goes
 * on to CheckSnap and Snap; Process enters at CheckSnap with snapTo's value. OnBuilt has to come
 * first, because a plain joint is measured against the rotation recorded there.
 */
#include "levelkit/Lever.h"

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "levelkit/ConfigurableJointExtensions.h"
#include "levelkit/PhysicsHelpers.h"
#include "levelkit/SignalManager.h"

namespace FloppetAPI {

using X = ConfigurableJointExtensions;

void Lever::OnBuilt() {
  if (AngularJoint* aj = angularJoint.Get(); centerCG && aj) {
    engine::Object& handle = aj->body ? *aj->body.Get() : aj->GetObject();
    if (!handle.GetComponent<CGShift>()) handle.AddComponent<CGShift>();
  }
  if (engine::ConfigurableJoint* j = joint.Get()) invInitialLocalRotation = X::ReadInitialRotation(*j);
  if (!HasJoint()) engine::Log::Error("Missing a joint", GetObject().Name());
}

// The edges of the dead zone still give 0. With toDeadAngle 10 and toAngle 60, an angle of 35
// gives 0.5, or 1 when discrete.
float Lever::ValueForAngle(float a) const {
  float v = 0;
  if (a < fromDeadAngle) v = discrete ? -1.0f : -engine::Mathf::InverseLerp(fromDeadAngle, fromAngle, a);
  if (a > toDeadAngle) v = discrete ? 1.0f : engine::Mathf::InverseLerp(toDeadAngle, toAngle, a);
  return v;
}

void Lever::PhysicsTick() {
  AngularJoint* aj = angularJoint.Get();
  if ((aj && !aj->jointCreated()) || !HasJoint()) return;
  angle = aj ? aj->GetValue() : X::GetXAngle(*joint.Get(), invInitialLocalRotation);
  const float v = ValueForAngle(angle);
  // This also gates snapping: while the value stays the same, no new snap target is set.
  if (output.value == v) return;
  output.SetValue(v);
  if (!snapTo.GetConnectedOutput()) CheckSnap(v, false);
}

void Lever::CheckSnap(float value, bool forcePosition) {
  if (!HasJoint()) engine::Log::Error("Missing a joint", GetObject().Name());
  if (value < -0.75f && snapNegative) Snap(fromAngle, forcePosition);
  else if (value > 0.75f && snapPositive) Snap(toAngle, forcePosition);
  else if (value > -0.5f && value < 0.5f && snapZero) Snap((fromDeadAngle + toDeadAngle) * 0.5f, forcePosition);
}

void Lever::Snap(float target, bool forcePosition) {
  // forcePosition only matters for the plain joint; an AngularJoint just gets a new target.
  if (AngularJoint* aj = angularJoint.Get()) {
    aj->SetTarget(target);
  } else if (engine::ConfigurableJoint* j = joint.Get()) {
    if (forcePosition) X::ApplyXAngle(*j, invInitialLocalRotation, target);
    else X::SetXAngleTarget(*j, target);
  }
}

void Lever::Process() {
  AngularJoint* aj = angularJoint.Get();
  if (!aj || aj->jointCreated()) CheckSnap(snapTo.value, SignalManager::skipTransitions);
}

}  // namespace FloppetAPI
