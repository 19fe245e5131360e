/*
 * Breaks, weakens or re-creates joints in answer to a signal, a movement or a contact, and eases a
 * box collider back to its size. The classes do not call one another: most run from engine
 * callbacks, while FixFixedJoint waits for a caller. Several take a reference value at the start,
 * such as a position, a break force or a size, and measure or scale from it later.
 */
#include "destruction/JointBreakers.h"

#include <algorithm>

#include "audio/Sound2.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "levelkit/PhysicsHelpers.h"

// ---------------------------------------------------------------- BreakOnSignal

void BreakOnSignal::OnBuilt() {
  // The holder must be noted while the joint exists, because after a break it is the only way for
  // PostResetState to find a new one.
  if (!jointHolder && jointToBreak) jointHolder.Reset(&jointToBreak->GetObject());
  if (engine::Object* holder = jointHolder.Get(); holder && holder->GetComponents<engine::Joint>().size() > 1)
    engine::Log::Error("BreakOnSignal has multiple jooints", GetObject().Name());
}

void BreakOnSignal::OnActivated() {
  if (SignalBase* s = source.Get()) {
    token_ = s->Subscribe([this](float v) { SignalChanged(v); });
    // Remembers the signal actually subscribed to, so OnDeactivated leaves the right one even if
    // `source` has changed since.
    listening_.Reset(s);
  }
}

void BreakOnSignal::OnDeactivated() {
  if (SignalBase* s = listening_.Get()) s->Unsubscribe(token_);
  listening_.Reset(nullptr);
}

void BreakOnSignal::SignalChanged(float value) {
  // A value equal to the threshold does not break the joint, and in this form NaN is refused too.
  if (!Enabled() || !(value > treshold)) return;
  if (engine::Joint* j = jointToBreak.Get()) {
    if (auto* cg = j->GetObject().GetComponent<FloppetAPI::CGShift>()) cg->ResetCG();
    engine::Engine::Instance().DestroyImmediate(*j);
  }
  jointToBreak.Reset(nullptr);
  SetEnabled(false);
  if (Sound2* s = sound.Get()) s->PlayOneShot(1, 1, 0);
}

// The holder needs its new joint by now. If it has none, the next signal above the threshold still
// plays the sound and disables the component, but breaks nothing.
void BreakOnSignal::PostResetState(int) {
  SetEnabled(true);
  engine::Object* holder = jointHolder.Get();
  jointToBreak.Reset(holder ? holder->GetComponent<engine::Joint>() : nullptr);
}

// ---------------------------------------------------------------- BreakOnDisplacement

void BreakOnDisplacement::OnFirstFrame() {
  if (auto* body = GetObject().GetComponent<engine::RigidBody>()) startingPos = body->GetTransform().Position();
}

void BreakOnDisplacement::Process() {
  Node::Process();
  if (startChecking.value > 0.5f) areWeBroken = true;
}

void BreakOnDisplacement::FrameTick() {
  if (!areWeBroken) return;
  auto* body = GetObject().GetComponent<engine::RigidBody>();
  // The distance must exceed the limit: with the default 0.5, a move of (0.3, 0.4, 0) is exactly
  // 0.5 and the joint holds.
  if (!body || engine::Vector3::Distance(startingPos, body->GetTransform().Position()) <= breakDiscplacement) return;
  if (auto* j = GetObject().GetComponent<engine::Joint>()) engine::Engine::Instance().DestroyImmediate(*j);
  broken.SetValue(1);
}

// ---------------------------------------------------------------- BreakForceScale

void BreakForceScale::OnFirstFrame() {
  if (engine::Joint* j = joint.Get()) initialBreakForce = j->BreakForce();
}

void BreakForceScale::OnContactEnter(const engine::Contact& contact) {
  engine::Joint* j = joint.Get();
  if (!j || contact.rigidBody != contactBody.Get()) return;
  // Only the first of several overlapping contacts weakens the joint, and only the last to end
  // restores it. With a force of 1000 and a factor of 0.1, the first contact sets 100, a second
  // changes nothing, and 1000 returns when both have ended.
  if (contacts++ == 0) j->SetBreakForce(initialBreakForce * scaleFactor);
}

void BreakForceScale::OnContactExit(const engine::Contact& contact) {
  engine::Joint* j = joint.Get();
  if (!j || contact.rigidBody != contactBody.Get()) return;
  if (contacts-- == 1) j->SetBreakForce(initialBreakForce);
}

// ---------------------------------------------------------------- FixFixedJoint

void FixFixedJoint::ReAddJoint() {
  if (GetObject().GetComponent<engine::FixedJoint>()) return;
  auto& j = GetObject().AddComponent<engine::FixedJoint>();
  j.SetConnectedBody(nullptr);
  j.SetBreakForce(engine::kInfinity);
  j.SetBreakTorque(engine::kInfinity);
  j.SetEnableCollision(false);
  j.SetMassScale(1);
  j.SetConnectedMassScale(1);
  j.SetEnablePreprocessing(true);
}

void FixFixedJoint::MakeJointBreakable() {
  if (auto* j = GetObject().GetComponent<engine::FixedJoint>()) {
    j->SetBreakForce(0);
    j->SetBreakTorque(0);
  }
}

// ---------------------------------------------------------------- ShrinkColliderOnImpact

void ShrinkColliderOnImpact::OnActivated() {
  collider.Reset(GetObject().GetComponent<engine::BoxCollider>());
  if (collider) size = collider->Size();
}

void ShrinkColliderOnImpact::PhysicsTick() {
  if (scale == 1) return;
  // MoveTowards stops at exactly 1, so the test above ends the work; from 0.5 that takes about 50
  // steps. Scaling the stored size, not the current one, keeps the steps from compounding.
  scale = engine::Mathf::MoveTowards(scale, 1, 0.01f);
  if (engine::BoxCollider* c = collider.Get()) c->SetSize(size * scale);
}
