/*
 * Runs a siege engine's wind-and-throw cycle as a small state machine around catapultAngle and
 * firing. On the simulating peer PhysicsTick checks who holds the ratchet and the release, may
 * call StartThrow, then sets the arm: at rest the ratchet dictates the angle, during a throw the
 * curve dictates both angle and ratchet. Since the two stay in step, the ratchet phase alone
 * describes the arm, so CollectState sends that phase and the flag, and Apply rebuilds the angle
 * from them. OnBuilt has to run before the first tick, because mass changes scale the masses it
 * records.
 */
#include "mechanisms/CatapultNew.h"

#include "audio/Sound2.h"
#include "character/CollisionSensor.h"
#include "character/Floppet.h"
#include "character/FloppetHooks.h"
#include "character/GrabManager.h"
#include "character/GroundManager.h"
#include "character/Ragdoll.h"
#include "engine/math/Mathf.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "levelkit/FigureQueries.h"
#include "levelkit/NetSignal.h"
#include "levelkit/RatchetJoint.h"
#include "mechanisms/CatapultRope.h"
#include "multiplayer/NetFloat.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetReplaySeam.h"
#include "multiplayer/NetStream.h"

using FloppetAPI::AngularJoint;
using FloppetAPI::FigureQueries;
using Multiplayer::NetStream;

namespace {
const Multiplayer::NetBoolEncoder kFiringEncoder;

engine::Object* BodyOf(AngularJoint* j) { return j ? j->body.Get() : nullptr; }
bool Grabbed(engine::Object* o) { return o && FigureQueries::IsGrabbedAny(*o); }
bool HandHolds(const FloppetSegment& hand, const engine::RigidBody* body) {
  const CollisionSensor* s = hand.sensor.Get();
  return body && s && s->grabBody.Get() == body;
}
}  // namespace

// Firing is tested first, so grabbing the machine during a throw does not make it lighter.
float CatapultNew::MassFactor(bool firing, bool hasFloppet, bool held, bool atControls) {
  if (firing) return hasFloppet ? 2.0f : 1.5f;
  return held && !atControls ? 0.2f : 1.0f;
}

float CatapultNew::RatchetPhase() const {
  const FloppetAPI::RatchetJoint* r = ratchet.Get();
  // Without a ratchet the phase is 0, which the angle mapping turns into the arm's maxValue, its
  // top position.
  return r ? engine::Mathf::InverseLerp(r->minValue, r->maxValue, const_cast<FloppetAPI::RatchetJoint*>(r)->GetValue()) : 0.0f;
}

void CatapultNew::OnBuilt() {
  if (auto* b = GetObject().GetComponent<engine::RigidBody>()) initialMass = b->Mass();
  if (engine::Object* a = BodyOf(arm.Get()))
    if (auto* b = a->GetComponent<engine::RigidBody>()) armMass = b->Mass();
}

void CatapultNew::AfterFrameTick() {
  // There is no host check here, so a client's rope follows its own ratchet too. A ratchet value
  // of 720 gives 720 / 360 + 1.5 = 3.5 turns.
  if (CatapultRope* r = rope.Get())
    if (FloppetAPI::RatchetJoint* j = ratchet.Get()) r->catapultWindCount = j->GetValue() / 360.0f + 1.5f;
}

void CatapultNew::PlayRelease() {
  ++releasesPlayed;
  if (Sound2* s = releaseSound.Get()) s->PlayOneShot(1, 1, 0);
}

// Expects a non-null ratchet and release, which PhysicsTick has checked: both are dereferenced
// below without a test.
void CatapultNew::StartThrow() {
  engine::Object* armObj = BodyOf(arm.Get());
  engine::Object* releaseObj = BodyOf(release.Get());
  engine::RigidBody* armBody = armObj ? armObj->GetComponent<engine::RigidBody>() : nullptr;
  hasFloppet = false;
  for (engine::Ref<Floppet>& ref : Floppet::all) {
    Floppet* f = ref.Get();
    if (!f) continue;
    GroundManager* g = f->groundManager.Get();
    GrabManager* h = f->grabManager.Get();
    // A rider is a character standing on the arm or gripping it; either is enough, but the
    // achievement further down needs standing.
    const bool stands = g && g->IsStanding(armObj);
    if (!stands && !(h && h->IsGrabbed(armObj))) continue;
    // A rider who pulled the release is let go of it at once, so the lever does not hold them back
    // as the arm rises.
    f->ReleaseGrab(releaseObj, 0);
    hasFloppet = true;
    if (Ragdoll* r = f->ragdoll.Get()) r->ToggleHeavyArms(HandHolds(r->partLeftHand, armBody), HandHolds(r->partRightHand, armBody));
    if (stands && FloppetHooks::unlockAchievement) FloppetHooks::unlockAchievement("ACH_SIEGE_FLOPPET_CANNON");
  }
  firing = true;
  fireTime = 0;
  // The throw starts from the wound angle, so a partly wound arm begins higher and has a shorter
  // way to the top.
  fireStart = catapultAngle;
  PlayRelease();
  OnThrowStarted();
  ratchet->release = true;
  release->SetTarget(release->maxValue);
}

void CatapultNew::PhysicsTick() {
  // Clients and replays take their state through Apply; simulating here as well would compete with
  // it.
  if (Multiplayer::NetReplaySeam::isPlaying || Multiplayer::NetGame::isClient) return;
  FloppetAPI::RatchetJoint* r = ratchet.Get();
  AngularJoint* a = arm.Get();
  AngularJoint* rel = release.Get();
  if (!r || !a || !rel) return;
  const float dt = engine::Engine::Instance().fixedDeltaTime;
  const bool atRelease = Grabbed(BodyOf(rel));
  const bool atRatchet = Grabbed(BodyOf(r));
  // The 10 degree margin also stops a lever that is still held after a throw from firing again, as
  // the arm then rests at maxValue until it is wound.
  if (!atRatchet && !firing && atRelease && rel->GetValue() > rel->centerValue && catapultAngle < a->maxValue - 10)
    StartThrow();
  // Exact float equality works because Clamp returns maxValue itself once the curve passes it. The
  // end is therefore noticed on the tick after the arm's target reached the top.
  if (firing && catapultAngle == a->maxValue) {
    firing = false;
    if (engine::Object* anchor = a->anchor.Get())
      if (auto* b = anchor->GetComponent<engine::RigidBody>()) b->SetIsKinematic(false);
    r->release = false;
    rel->SetTarget(rel->minValue);
    releaseArmIn = 0.12f;
  }
  // The countdown starts in the tick that ends the throw and fires once, when it crosses zero. It
  // frees every character's grip on the arm, not just that of the riders found at the start.
  if (releaseArmIn > 0) {
    releaseArmIn -= dt;
    if (releaseArmIn <= 0) {
      engine::Object* armObj = BodyOf(a);
      for (engine::Ref<Floppet>& ref : Floppet::all)
        if (Floppet* f = ref.Get()) {
          f->ReleaseGrab(armObj, 0.1f);
          if (Ragdoll* rd = f->ragdoll.Get()) rd->ReleaseHeavyArms();
        }
    }
  }
  if (firing) {
    fireTime += dt;
    // With the default accelerations, a start of 0 and 0.5 s elapsed, the curve gives 11.25 +
    // 11.25 = 22.5 before clamping.
    catapultAngle = engine::Mathf::Clamp(Profile(fireStart, fireTime), a->minValue, a->maxValue);
    a->SetTarget(catapultAngle);
    const float q = engine::Mathf::InverseLerp(a->maxValue, a->minValue, catapultAngle);
    // This is the inverse of the mapping used at rest. With an arm range of 0 to 60, an angle of
    // 45 gives q = 0.25, a quarter of the ratchet's range. At the top q is 0, so the arm stays put
    // when control returns to the ratchet.
    r->SetValue(engine::Mathf::Lerp(r->minValue, r->maxValue, q));
  } else {
    catapultAngle = engine::Mathf::Lerp(a->maxValue, a->minValue, RatchetPhase());
    a->SetTarget(catapultAngle);
  }
  const float k = MassFactor(firing, hasFloppet, Grabbed(&GetObject()), atRelease || atRatchet);
  engine::RigidBody* own = GetObject().GetComponent<engine::RigidBody>();
  // Both masses are scaled from the recorded originals, so factors never pile up, and they are
  // written only when the factor changes.
  if (own && own->Mass() != k * initialMass) {
    own->SetMass(k * initialMass);
    if (engine::Object* armObj = BodyOf(a))
      if (auto* b = armObj->GetComponent<engine::RigidBody>()) b->SetMass(k * armMass);
  }
}

void CatapultNew::Apply(float ratchetPhase, bool nowFiring) {
  AngularJoint* a = arm.Get();
  AngularJoint* rel = release.Get();
  // The angle is updated before the flag is handled, because the sound test below depends on it.
  if (a) catapultAngle = engine::Mathf::Lerp(a->maxValue, a->minValue, ratchetPhase);
  if (nowFiring != firing) {
    if (FloppetAPI::RatchetJoint* r = ratchet.Get()) r->release = nowFiring;
    if (nowFiring) {
      firing = true;
      if (rel) rel->SetTarget(rel->maxValue);
      if (a && catapultAngle < a->maxValue - 10) PlayRelease();
    } else {
      ResetState(0);  // clears the flag
      if (rel) rel->SetTarget(rel->minValue);
    }
  }
  // The curve's origin follows the latest received angle, so if PhysicsTick takes over in
  // mid-throw it continues from there.
  fireTime = 0;
  fireStart = catapultAngle;
}

void CatapultNew::CollectState(NetStream& stream) {
  FloppetAPI::NetSignal::encoder.CollectState(stream, RatchetPhase());
  kFiringEncoder.CollectState(stream, firing);
}

void CatapultNew::ApplyState(NetStream& state) {
  // The phase is read in its own statement because C++ does not fix the order of argument
  // evaluation, and the stream must be read in the order CollectState wrote it.
  const float p = FloppetAPI::NetSignal::encoder.ApplyState(state);
  Apply(p, kFiringEncoder.ApplyState(state));
}

void CatapultNew::ApplyLerpedState(NetStream& state0, NetStream& state1, float mix) {
  const float p = FloppetAPI::NetSignal::encoder.ApplyLerpedState(state0, state1, mix);
  Apply(p, kFiringEncoder.ApplyLerpedState(state0, state1, mix));
}

void CatapultNew::CalculateDelta(NetStream* state0, NetStream& state1, NetStream& delta) {
  FloppetAPI::NetSignal::encoder.CalculateDelta(state0, state1, delta);
  kFiringEncoder.CalculateDelta(state0, state1, delta, true);
}

void CatapultNew::AddDelta(NetStream* state0, NetStream& delta, NetStream& result) {
  FloppetAPI::NetSignal::encoder.AddDelta(state0, &delta, result);
  kFiringEncoder.AddDelta(state0, &delta, result, true);
}

int CatapultNew::CalculateMaxDeltaSizeInBits() {
  return FloppetAPI::NetSignal::encoder.CalculateMaxDeltaSizeInBits() + kFiringEncoder.CalculateMaxDeltaSizeInBits();
}
