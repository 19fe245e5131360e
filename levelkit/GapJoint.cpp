/*
 * Splits one gap between two leaf joints. Set-up writes halved settings into the leaves and then
 * initializes them; from then on values and targets are halved on the way down and summed on the
 * way up, so this joint keeps no target of its own.
 */
#include "levelkit/GapJoint.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Engine.h"
#include "levelkit/JamDoorAchievement.h"

namespace FloppetAPI {

namespace {

// Writes the fields directly, past the checked setters; half of a positive maxSpeed or tensionDist
// is still positive. Halving maxForce together with tensionDist and maxSpeed leaves the quotients,
// and so each leaf's spring and damper, the same as for the whole.
void CopyHalves(const JointBase& from, JointBase& to) {
  to.useLimits = from.useLimits;
  to.useSpring = from.useSpring;
  to.minValue = from.minValue * 0.5f;
  to.maxValue = from.maxValue * 0.5f;
  to.maxSpeed = from.maxSpeed * 0.5f;
  to.maxAcceleration = from.maxAcceleration * 0.5f;
  to.tensionDist = from.tensionDist * 0.5f;
  to.maxForce = from.maxForce * 0.5f;
}

}  // namespace

void GapJoint::EnsureInitialized() {
  if (initialized) return;
  // Set before the leaves are checked, so a missing leaf is logged once and not at every call.
  initialized = true;
  JointBase* a = jointA.Get();
  JointBase* b = jointB.Get();
  if (!a || !b) {
    // A gap with a missing leaf is a scene error; without both leaves it does nothing.
    engine::Log::Error("gap joint needs both leaves (jointA and jointB)", GetObject().Name());
    return;
  }
  // The halves must be in place before the leaves initialize, because their set-up works from
  // these settings.
  CopyHalves(*this, *a);
  CopyHalves(*this, *b);
  a->EnsureInitialized();
  b->EnsureInitialized();
  _isKinematic = a->isKinematic();

  // An exact float comparison: a gap of 1.69 or 1.71 gets no trigger.
  if (maxValue == kJamDoorGap) {
    engine::Object& child = engine::Engine::Instance().CreateObject("JamDoorAchievement");
    child.SetParent(&GetObject(), false);
    child.SetLayer(15);
    child.GetTransform().SetLocalPosition({0, 1, -1});
    child.GetTransform().SetLocalRotation(engine::Quaternion::AngleAxis(90.0f, engine::Vector3::right()));
    child.AddComponent<JamDoorAchievement>().door.Reset(this);
    auto& box = child.AddComponent<engine::BoxCollider>();
    box.SetIsTrigger(true);
    box.SetCenter({0.25f, 1, 0});
    box.SetSize({1, 2, 2});
  }
}

float GapJoint::GetValue() {
  JointBase* a = jointA.Get();
  JointBase* b = jointB.Get();
  // A missing leaf adds 0. Leaves at 0.4 and 0.5 give a gap of 0.9.
  return (a ? a->GetValue() : 0.0f) + (b ? b->GetValue() : 0.0f);
}

float GapJoint::GetTarget() {
  JointBase* a = jointA.Get();
  JointBase* b = jointB.Get();
  return (a ? a->GetTarget() : 0.0f) + (b ? b->GetTarget() : 0.0f);
}

void GapJoint::SetValue(float v) {
  if (JointBase* a = jointA.Get()) a->SetValue(v * 0.5f);
  if (JointBase* b = jointB.Get()) b->SetValue(v * 0.5f);
}

void GapJoint::SetTarget(float v) {
  if (JointBase* a = jointA.Get()) a->SetTarget(v * 0.5f);
  if (JointBase* b = jointB.Get()) b->SetTarget(v * 0.5f);
}

}  // namespace FloppetAPI
