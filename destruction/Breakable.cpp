/*
 * Moves an object between intact and broken. A high signal, gathered impacts and the engine's
 * joint-break callback all end in Shatter, which removes the joint; pulling only lowers the
 * joint's break force and leaves the break to the engine. ResetState is the way back and makes the
 * joint when there is none, so pulling has nothing to act on before the first reset. Replicated
 * state enters through ApplyShatter, which acts only when the flag differs.
 */
#include "destruction/Breakable.h"

#include <algorithm>
#include <string>

#include "audio/Sound2.h"
#include "character/CollisionSensor.h"
#include "character/ContactReport.h"
#include "character/Floppet.h"
#include "character/FloppetControls.h"
#include "character/Ragdoll.h"
#include "core/CollisionExtensions.h"
#include "destruction/ShatterHardness.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "multiplayer/NetBody.h"

void Breakable::Trace(const std::string& text) const {
  if (showDebug) engine::Log::Info(GetObject().Name() + text);
}

engine::FixedJoint& Breakable::CreateJoint() {
  auto& j = GetObject().AddComponent<engine::FixedJoint>();
  j.SetConnectedBody(connectedBody.Get());
  j.SetEnableCollision(collideWithConnected);
  j.SetBreakForce(breakForce);
  j.SetBreakTorque(breakTorque);
  Trace(" A new joint finalised ");
  return j;
}

void Breakable::Shatter() {
  Trace(" Shatter ");
  // Raised first, so that the contact, signal and physics hooks treat the object as broken from
  // here on.
  shattered = true;
  if (Sound2* s = sound.Get()) s->PlayOneShot(1, 1, 0);
  if (engine::FixedJoint* j = joint.Get()) engine::Engine::Instance().Destroy(*j);
  // Cleared at once, so that a following ResetState sees no joint and makes a new one instead of
  // keeping the one being destroyed.
  joint.Reset(nullptr);
  broken.SetValue(1);
}

void Breakable::Process() {
  Node::Process();
  // The flag check stops a signal that stays high from replaying the break on each call. After a
  // reset, a signal still above the threshold breaks the object again.
  if (!shattered && breakSignal.value > signalTreshold) Shatter();
  // Trace checks showDebug itself, but its text is built before the call; this guard saves the
  // number formatting.
  if (showDebug) {
    Trace(" breakSignal.value " + std::to_string(breakSignal.value));
    Trace(" signalTreshold " + std::to_string(signalTreshold));
  }
}

void Breakable::OnContactEnter(const engine::Contact& contact) {
  if (!shattered && breakOnImpact) HandleCollision(contact);
}

// A lasting contact is gathered again on every callback, so steady pressure can wear the object
// down as well as blows.
void Breakable::OnContactStay(const engine::Contact& contact) {
  if (!shattered && breakOnImpact) HandleCollision(contact);
}

void Breakable::HandleCollision(const engine::Contact& contact) {
  if (contact.contacts.empty()) return;
  const engine::Vector3 impulse = CollisionExtensions::GetImpulse(ToCollisionReport(contact));
  // The raw impulse is tested, before weighting: with the default of 10, an impulse of 9 is
  // dropped however hard the hitter, and exactly 10 counts.
  if (impulse.Magnitude() < impulseTreshold) return;
  const engine::Object* other = contact.collider ? &contact.collider->GetObject() : contact.object;
  // The locks that hold the object lean on it all the time.
  if (other && other->Name().starts_with("Lock")) return;
  const float weight = ShatterHardness::WeightOf(other, floppetHardness, [this](const engine::Object&) {
    Trace(" T != Null ");
  });
  // Vectors are summed, so equal hits from opposite sides within one step cancel out.
  adjustedImpulse += impulse * weight;
  if (showDebug) {
    Trace(" adjustedImpulse " + std::to_string(adjustedImpulse.Magnitude()));
    Trace(" impulse " + std::to_string(impulse.Magnitude()));
    Trace(" hardnessValue " + std::to_string(weight));
  }
}

// A pull ends here: PullStep lowers the limit, and the engine calls this once the load on the
// joint exceeds it.
void Breakable::OnJointBroken(float) {
  Trace(" Joint Break  ");
  Shatter();
}

void Breakable::PhysicsTick() {
  if (shattered) return;
  if (breakOnImpact) ImpactStep();
  if (breakOnPull) PullStep();
}

void Breakable::ImpactStep() {
  // Lengths are added here, so hits from opposite sides in different steps both count as wear.
  // With the defaults, four steps of 80 with quiet steps between them reach 320 and break it,
  // though none exceeds 100 alone.
  accumulatedImpact += adjustedImpulse.Magnitude();
  const bool worn = accumulatedImpact > accumulatedBreakTreshold;
  // Adding the previous step catches a blow spread over two steps: 60 and 60 in the same direction
  // make 120, above the default 100.
  if ((adjustedImpulse + lastFrameImpact).Magnitude() > breakTreshold || worn) Shatter();
  // This step's sum becomes the previous one before it is zeroed for the next contacts; the other
  // order would lose it.
  lastFrameImpact = adjustedImpulse;
  adjustedImpulse = engine::Vector3::zero();
}

float Breakable::HandRelief(bool holds, const engine::Vector3& walkDirection) const {
  if (!holds) return 0;
  const engine::Vector3 n = GetTransform().TransformVector(breakNormal).Normalized();
  // For a walk direction of length 1 the dot product is the cosine of the angle to the pull
  // direction: 0.7 gives (0.7 - 0.5) / 0.4 = 0.5, and 0.5 or less gives nothing.
  return std::max(0.0f, engine::Mathf::InverseLerp(0.5f, 0.9f, engine::Vector3::Dot(n, walkDirection)));
}

float Breakable::PullTarget() const {
  float target = 0;
  // Hands add up: one figure pulling straight with both gives 2, and two such figures give 4.
  for (const engine::Ref<Floppet>& ref : Floppet::all) {
    const Floppet* f = ref.Get();
    const Ragdoll* body = f ? f->ragdoll.Get() : nullptr;
    const FloppetControls* controls = f ? f->controls.Get() : nullptr;
    if (!body || !controls) continue;
    for (const FloppetSegment* hand : {&body->partLeftHand, &body->partRightHand}) {
      const CollisionSensor* sensor = hand->sensor.Get();
      target += HandRelief(sensor && sensor->IsGrabbed(&GetObject()), controls->walkDirection);
      Trace(" Get Force Relief ");
    }
  }
  return target;
}

void Breakable::PullStep() {
  // The impact part may have broken it this step: then there is no joint.
  engine::FixedJoint* j = joint.Get();
  if (!grabbed || !j || shattered) {
    // The next grab then starts its build-up from 0 again.
    usedForceRelief = 0;
    return;
  }
  // Since the target is also the rate, a steady pull takes about one second from 0 to full relief,
  // whether the target is 0.5 or 2.
  const float target = PullTarget();
  // Rises toward the target at the target's rate per second; drops to it at once.
  usedForceRelief = std::min(target, engine::Mathf::MoveTowards(usedForceRelief, target,
                                                                target * engine::Time::FixedDeltaTime()));
  // With the defaults, a relief of 0.5 leaves 1500 - 750 = 750 and a relief of 1 leaves 0; the
  // lower bound keeps stronger pulls from making the force negative.
  j->SetBreakForce(std::max(0.0f, grabbedBreakForce - usedForceRelief * pullRelief));
}

void Breakable::OnGrab() {
  Trace(" On Grab ");
  // Without breakOnPull, grabbed stays false and the joint keeps its ordinary limits. A second
  // call while already held changes nothing, so the relief gained so far is kept.
  if (!breakOnPull || grabbed) return;
  grabbed = true;
  if (engine::FixedJoint* j = joint.Get()) {
    j->SetBreakForce(grabbedBreakForce);
    j->SetBreakTorque(grabbedBreakTorque);
  }
}

void Breakable::OnRelease() {
  Trace(" On Release ");
  if (!breakOnPull || !grabbed) return;
  grabbed = false;
  // The joint may have broken while held, in which case there are no limits to restore.
  if (engine::FixedJoint* j = joint.Get()) {
    j->SetBreakForce(breakForce);
    j->SetBreakTorque(breakTorque);
  }
}

void Breakable::ResetState(int checkpoint) {
  Trace(" Reset the state ");
  shattered = false;
  broken.SetValue(0);
  // Both bodies go back before a joint is made, because a fixed joint locks the relative pose they
  // have at that moment.
  if (auto* body = GetObject().GetComponent<Multiplayer::NetBody>()) body->ResetState(checkpoint);
  if (engine::RigidBody* other = connectedBody.Get())
    if (auto* body = other->GetObject().GetComponent<Multiplayer::NetBody>()) body->ResetState(checkpoint);
  // An object that never broke keeps its joint, so repeated resets do not stack up several.
  if (!joint) {
    Trace(" A new joint is being created ");
    joint.Reset(&CreateJoint());
  }
  if (breakOnImpact) {
    Trace(" Reset on Impact ");
    accumulatedImpact = 0;
    // Clearing the previous step too keeps a hit from before the reset from adding to the first
    // one after it.
    adjustedImpulse = lastFrameImpact = engine::Vector3::zero();
  }
  if (breakOnPull) {
    Trace(" Reset on Pull ");
    usedForceRelief = 0;
    // The joint exists here, because the block above has made one if it was missing.
    joint->SetBreakForce(breakForce);
    joint->SetBreakTorque(breakTorque);
  }
}

void Breakable::ApplyShatter(bool shatter) {
  Trace(" Apply Shatter ");
  // States arrive repeatedly; without this check each would replay the sound or respawn the
  // bodies. The replicated flag carries no checkpoint, so a reset from here uses 0.
  if (shatter == shattered) return;
  if (shatter) Shatter();
  else ResetState(0);
}

void Breakable::CollectState(Multiplayer::NetStream& stream) {
  Trace(" CollectState ");
  encoder_.CollectState(stream, shattered);
}

void Breakable::ApplyLerpedState(Multiplayer::NetStream& state0, Multiplayer::NetStream& state1, float mix) {
  Trace(" Lerped State ");
  ApplyShatter(encoder_.ApplyLerpedState(state0, state1, mix));
}

void Breakable::ApplyState(Multiplayer::NetStream& state) {
  Trace(" Apply State ");
  ApplyShatter(encoder_.ApplyState(state));
}

void Breakable::CalculateDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& state1,
                               Multiplayer::NetStream& delta) {
  Trace(" Calc Delta ");
  encoder_.CalculateDelta(state0, state1, delta, false);
}

void Breakable::AddDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& delta,
                         Multiplayer::NetStream& result) {
  Trace(" Add Delta ");
  encoder_.AddDelta(state0, &delta, result, false);
}

int Breakable::CalculateMaxDeltaSizeInBits() {
  Trace(" Max Delta size ");
  return encoder_.CalculateMaxDeltaSizeInBits();
}

void BreakableLockSensor::OnContactEnter(const engine::Contact& contact) {
  // The lock applies its own shattered and breakOnImpact checks, and forwarded hits join the same
  // impulse sum as its direct ones.
  if (BreakableLock* lock = theLock.Get()) lock->OnContactEnter(contact);
}

void BreakableLockSensor::OnContactStay(const engine::Contact& contact) {
  if (BreakableLock* lock = theLock.Get()) lock->OnContactStay(contact);
}
