/*
 * Swaps physical settings while an object is held and puts them back afterwards. Mass, spring and
 * damper are recorded at activation, so activation has to come before the first grab or there is
 * nothing right to restore. The weld works the other way round: it exists while nobody holds the
 * object. The stepped rotation uses no grab events and asks the ground managers each frame
 * instead. Registration names the fields a scene can set and leaves the recorded values out.
 */
#include "levelkit/figures/GrabAware.h"

#include "character/GroundManager.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflection.h"

namespace FloppetAPI {

// --- MassChangeOnGrab ---

void MassChangeOnGrab::OnActivated() {
  if (!rigid) rigid.Reset(GetObject().GetComponent<engine::RigidBody>());
  if (engine::RigidBody* b = rigid.Get()) mass = b->Mass();
}

void MassChangeOnGrab::OnGrab() {
  if (engine::RigidBody* b = rigid.Get()) b->SetMass(mass * massMultiplyOnGrab);
}

void MassChangeOnGrab::OnRelease() {
  // Sets the recorded number instead of dividing by the multiplier, so repeated grabs add no
  // rounding drift and a multiplier of 0 can be undone: 10 kg times 3 is 30 while held, then 10
  // again.
  if (engine::RigidBody* b = rigid.Get()) b->SetMass(mass);
}

// --- FixOnRelease ---

void FixOnRelease::Weld() {
  // A release without a grab before it (the first frame's weld is still there, or a figure reset
  // let go twice) must not stack a second weld.
  if (joint) return;
  auto& j = GetObject().AddComponent<engine::FixedJoint>();
  j.SetConnectedBody(lockParent.Get());
  joint.Reset(&j);
}

void FixOnRelease::OnFirstFrame() { Weld(); }

void FixOnRelease::OnGrab() {
  if (engine::FixedJoint* j = joint.Get()) engine::Engine::Instance().Destroy(*j);
  // Cleared by hand so that Weld, which returns early while this is set, makes a new joint at the
  // next release.
  joint.Reset();
  // A welded object has long gone to sleep; without a wake it would hang where the weld was.
  if (auto* b = GetObject().GetComponent<engine::RigidBody>()) b->WakeUp();
}

void FixOnRelease::OnRelease() { Weld(); }

// --- RotateWhenStepped ---

void RotateWhenStepped::OnActivated() { joint.Reset(GetObject().GetComponent<engine::ConfigurableJoint>()); }

void RotateWhenStepped::FrameTick() {
  engine::ConfigurableJoint* j = joint.Get();
  if (!j) return;
  const bool stepped = GroundManager::IsStandingAny(&GetObject());
  j->SetTargetRotation(engine::Quaternion::Euler(stepped ? rotationStepped : rotationNotStepped));
}

// --- JointParamsOnGrab ---

void JointParamsOnGrab::OnActivated() {
  if (!joint) joint.Reset(GetObject().GetComponent<JointBase>());
  if (JointBase* j = joint.Get()) {
    originalDamper = j->damper;
    originalSpring = j->spring;
  }
}

void JointParamsOnGrab::OnGrab() {
  JointBase* j = joint.Get();
  if (!j) return;
  j->damper = damper;
  j->spring = spring;
  j->useSpring = false;
}

void JointParamsOnGrab::OnRelease() {
  JointBase* j = joint.Get();
  if (!j) return;
  j->damper = originalDamper;
  j->spring = originalSpring;
  j->useSpring = true;
  // The spring pulls towards the target, so the target moves to where the joint is now. Let go at
  // 30 with an old target of 0, it stays at 30 instead of swinging back.
  j->target = j->GetValue();
}

void RegisterGrabAwareTypes() {
  auto& r = engine::TypeRegistry::Instance();
  r.Register<GrabSensor>("FloppetAPI::GrabSensor").Base<Node>().Field("output", &GrabSensor::output);
  r.Register<MassChangeOnGrab>("FloppetAPI::MassChangeOnGrab")
      .Field("massMultiplyOnGrab", &MassChangeOnGrab::massMultiplyOnGrab)
      .Field("rigid", &MassChangeOnGrab::rigid);
  r.Register<FixOnRelease>("FloppetAPI::FixOnRelease").Field("lockParent", &FixOnRelease::lockParent);
  r.Register<RotateWhenStepped>("FloppetAPI::RotateWhenStepped")
      .Field("rotationNotStepped", &RotateWhenStepped::rotationNotStepped)
      .Field("rotationStepped", &RotateWhenStepped::rotationStepped);
  r.Register<JointParamsOnGrab>("FloppetAPI::JointParamsOnGrab")
      .Field("damper", &JointParamsOnGrab::damper)
      .Field("spring", &JointParamsOnGrab::spring)
      .Field("joint", &JointParamsOnGrab::joint);
}

}  // namespace FloppetAPI
