/*
 * Runs the machine around one number, windlassAngle, from which the poses of the arm and the drum
 * are both written. In Wind the angle is read from the drum the players turn; in Fire it is driven
 * by an accelerating speed. PhysicsTick calls the update of the current state on the authoritative
 * peer, and the updates change state through SetState, which restores the old state's locks before
 * opening the new one's. Elsewhere Apply sets the angle and state directly from the stream. The
 * stream methods all handle the angle first and the state second, and must keep that order.
 */
#include "mechanisms/Catapult.h"

#include "audio/Sound2.h"
#include "character/CollisionSensor.h"
#include "character/Floppet.h"
#include "character/FloppetHooks.h"
#include "character/GroundManager.h"
#include "character/Ragdoll.h"
#include "character/SafeForces.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "levelkit/FigureQueries.h"
#include "mechanisms/CatapultRope.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetIdentity.h"
#include "multiplayer/NetReplaySeam.h"
#include "multiplayer/NetStream.h"

using engine::Quaternion;
using engine::RigidBody;
using engine::Vector3;
using Multiplayer::NetStream;

namespace {
// Two bits hold exactly the four states, 0 to 3; a fifth state would need a third bit.
constexpr uint16_t kStateBits = 2;

// A null `b` must give false: an empty hand has a null grabBody, and the two would compare equal.
bool Holds(const FloppetSegment& hand, const RigidBody* b) {
  const CollisionSensor* s = hand.sensor.Get();
  return b && s && s->grabBody.Get() == b;
}

// The drum and arm angles are relative to the parent, while MoveRotation takes a world rotation.
Quaternion ParentRotation(const RigidBody& b) {
  engine::Transform* p = b.GetTransform().Parent();
  return p ? p->Rotation() : Quaternion::identity();
}
}  // namespace

// A drum at 350 that reads 10 has d = -340, brought to 20, and gives 370 rather than a jump back.
// This holds only while the drum turns less than half a turn between two reads.
float Catapult::Unwrap(float previous, float z) {
  float d = z - previous;
  while (d <= -180) d += 360;
  while (d > 180) d -= 360;
  return previous + d;
}

// With the default angles, a drum at 192 is halfway from 660 to -276 and clicks at 0.75.
float Catapult::ClickPitch(float drumAngle) const {
  return 0.5f + 0.5f * engine::Mathf::InverseLerp(topWindlassAngle, bottomWindlassAngle, drumAngle);
}

bool Catapult::Authoritative() { return !Multiplayer::NetGame::isClient && !Multiplayer::NetReplaySeam::isPlaying; }

bool Catapult::Grabbed(const RigidBody* b) const { return b && FloppetAPI::FigureQueries::IsGrabbedAny(b->GetObject()); }

// PostResetState returns to these three values, so they have to be taken before the first reset.
void Catapult::OnBuilt() {
  startPos = GetTransform().Position();
  startRot = GetTransform().Rotation();
  initialWindlassAngle = windlassAngle;
}

void Catapult::OnFirstFrame() {
  LockPull();
  LockTrigger();
  PostResetState(0);
}

void Catapult::StartNetwork(Multiplayer::NetIdentity& identity) {
  // Until this has run evtCannon is 0, and Fire sends no event.
  evtCannon = identity.RegisterEvent([this](NetStream& s) { OnCannon(s); });
}

void Catapult::Lock(RigidBody* part) {
  if (!part || !body.Get() || part == body.Get()) return;
  // Locked already: a second joint would outlive the next unlock.
  if (auto* j = part->GetObject().GetComponent<engine::FixedJoint>(); j && j->ConnectedBody() == body.Get()) return;
  part->GetObject().AddComponent<engine::FixedJoint>().SetConnectedBody(body.Get());
}

void Catapult::Unlock(RigidBody* part) {
  if (!part) return;
  // Destroyed at once because PostResetState unlocks and locks again in one call. A joint still
  // waiting to be destroyed would make Lock return early, and the part would then be left with
  // none.
  if (auto* j = part->GetObject().GetComponent<engine::FixedJoint>()) engine::Engine::Instance().DestroyImmediate(*j);
}

void Catapult::LockPull() { Lock(windlass.Get()); }
void Catapult::LockTrigger() { Lock(release.Get() ? release->GetObject().GetComponent<RigidBody>() : nullptr); }
void Catapult::UnlockPull() { Unlock(windlass.Get()); }
void Catapult::UnlockTrigger() { Unlock(release.Get() ? release->GetObject().GetComponent<RigidBody>() : nullptr); }

void Catapult::PostResetState(int) {
  shoot = armed = false;
  windlassAngle = currentTooth = initialWindlassAngle;
  SetState(CatapultState::Idle);
  // SetState does nothing if the state was already Idle and joins the arm again if it was not.
  // Either way the arm must be free and kinematic before it is posed below.
  LeaveIdle();
  UnlockPull();
  UnlockTrigger();
  if (RigidBody* b = body.Get()) {
    b->SetVelocity(Vector3::zero());
    b->SetAngularVelocity(Vector3::zero());
  }
  GetTransform().SetPositionAndRotation(startPos, startRot);
  // Computed after the catapult is back in place, since both build on the parent's rotation. The
  // transforms are then set directly as well, so that the parts stand in the start pose before the
  // joints are made.
  const Quaternion a = WriteArm(), w = WriteWindlass();
  if (arm.Get()) arm->GetTransform().SetRotation(a);
  if (windlass.Get()) windlass->GetTransform().SetRotation(w);
  LockPull();
  LockTrigger();
  EnterIdle();
}

// In Idle the body and the arm are dynamic and joined, so the machine moves as one piece. In the
// other states both are kinematic and the arm is turned by WriteArm.
void Catapult::EnterIdle() {
  if (body.Get()) body->SetIsKinematic(false);
  if (arm.Get()) arm->SetIsKinematic(false);
  Lock(arm.Get());
}

void Catapult::LeaveIdle() {
  // The joint goes first, so that it does not hold the arm against the turning that follows.
  Unlock(arm.Get());
  if (body.Get()) body->SetIsKinematic(true);
  if (arm.Get()) arm->SetIsKinematic(true);
}

void Catapult::SetState(CatapultState next) {
  if (next == state) return;
  switch (state) {
    case CatapultState::Idle: LeaveIdle(); break;
    case CatapultState::Wind:
    case CatapultState::Trigger:
    case CatapultState::Fire:
      // Trigger frees only the lever, so the drum is still locked when that state ends.
      if (state != CatapultState::Trigger) LockPull();
      LockTrigger();
      break;
  }
  state = next;
  switch (state) {
    case CatapultState::Idle: EnterIdle(); break;
    case CatapultState::Wind:
      UnlockPull();
      UnlockTrigger();
      break;
    case CatapultState::Trigger: UnlockTrigger(); break;
    case CatapultState::Fire:
      armed = false;
      UnlockPull();
      UnlockTrigger();
      // Makes UpdateFire begin with the swing rather than with the wait for the lever.
      fired = false;
      break;
  }
}

Quaternion Catapult::WriteArm() {
  RigidBody* a = arm.Get();
  if (!a) return Quaternion::identity();
  // With a gear ratio of 12, the drum's run from 660 down to -276 turns the arm from -55 to 23
  // degrees.
  const Quaternion r = ParentRotation(*a) * Quaternion::Euler(ArmAngle(windlassAngle), 0, 0);
  a->MoveRotation(r);
  return r;
}

Quaternion Catapult::WriteWindlass() {
  RigidBody* w = windlass.Get();
  if (!w) return Quaternion::identity();
  // The angle has to stay in z, because ReadWindlass reads it back from there.
  const Quaternion r = ParentRotation(*w) * Quaternion::Euler(0, -90, windlassAngle);
  w->MoveRotation(r);
  return r;
}

void Catapult::ReadWindlass() {
  if (RigidBody* w = windlass.Get()) windlassAngle = Unwrap(windlassAngle, w->GetTransform().LocalEulerAngles().z);
}

Vector3 Catapult::SpringPoint() const {
  return springRatchet.Get() ? springRatchet->GetTransform().Position() : GetTransform().Position();
}

// The drum and the body get opposite forces at the same point, so the spring as a whole does not
// push the machine along.
void Catapult::PullBackWindlass() {
  RigidBody* w = windlass.Get();
  RigidBody* b = body.Get();
  if (!w || !b) return;
  const float f = WindlassPull();
  const Vector3 forward = b->GetTransform().Forward();
  SafeForces::SafeAddForceAtPosition(*w, forward * -f, SpringPoint());
  SafeForces::SafeAddForceAtPosition(*b, forward * f, SpringPoint());
}

void Catapult::PullDownTrigger() {
  RigidBody* r = release.Get() ? release->GetObject().GetComponent<RigidBody>() : nullptr;
  RigidBody* b = body.Get();
  if (!r || !b) return;
  const float f = TriggerPull();
  const Vector3 up = b->GetTransform().Up();
  SafeForces::SafeAddForceAtPosition(*r, up * -f, SpringPoint());
  SafeForces::SafeAddForceAtPosition(*b, up * f, SpringPoint());
}

void Catapult::Click(float pitch) {
  ++clicks;
  if (Sound2* s = ratchetSound.Get()) s->PlayOneShot(1, pitch, 0);
}

void Catapult::PlayRelease() {
  ++releases;
  if (Sound2* s = releaseSound.Get()) s->PlayOneShot(1, 1, 0);
}

void Catapult::PhysicsTick() {
  if (Authoritative()) {
    switch (state) {
      case CatapultState::Idle: UpdateIdle(); break;
      case CatapultState::Wind: UpdateWind(); break;
      case CatapultState::Trigger: UpdateTrigger(); break;
      case CatapultState::Fire: UpdateFire(); break;
    }
  }
  // Outside the check above, so that a client's rope follows the replicated angle too. The default
  // range gives about -0.33 turns at 660 and 2.27 at -276.
  if (CatapultRope* r = rope.Get()) r->catapultWindCount = WindCount(windlassAngle);
}

// The drum wins when both parts are held. At exactly topWindlassAngle, where a finished shot
// leaves the drum, the lever does nothing because there is no swing left.
void Catapult::UpdateIdle() {
  if (Grabbed(windlass.Get())) {
    SetState(CatapultState::Wind);
  } else if (windlassAngle != topWindlassAngle && release.Get() &&
             Grabbed(release->GetObject().GetComponent<RigidBody>())) {
    SetState(CatapultState::Trigger);
  }
}

void Catapult::UpdateWind() {
  const float dt = engine::Engine::Instance().fixedDeltaTime;
  if (!Grabbed(windlass.Get())) {
    // Players may let go for up to a second to change grip; a new grab starts the count again.
    if (timeReleased > 1) {
      SetState(CatapultState::Idle);
      return;
    }
    timeReleased += dt;
  } else {
    timeReleased = 0;
  }
  // Once armed, the drum is written and no longer read, so turning it has no effect until a shot
  // or a reset clears the flag.
  if (armed) {
    WriteWindlass();
    WriteArm();
    return;
  }
  ReadWindlass();
  if (windlassAngle < bottomWindlassAngle) {
    armed = true;
    Click(1);
  } else if (windlassAngle < currentTooth - toothStep) {
    Click(ClickPitch(windlassAngle));
    // Moves by one step, so at most one click sounds per tick. From a tooth at 0 the first click
    // comes below -30 and the next below -60; turning back up leaves the tooth where it is.
    currentTooth -= toothStep;
  }
  WriteArm();
  // On the tick that arms the machine this pulls with 2000 instead of 30; later ticks return
  // before reaching it.
  PullBackWindlass();
  PullDownTrigger();
}

void Catapult::UpdateTrigger() {
  engine::HingeJoint* h = release.Get();
  RigidBody* lever = h ? h->GetObject().GetComponent<RigidBody>() : nullptr;
  if (!Grabbed(lever)) {
    SetState(CatapultState::Idle);
    return;
  }
  // h is not null here, since Grabbed is false for a null lever. armed is not consulted: a partly
  // wound machine fires too, with a shorter swing.
  if (h->Angle() < -5) Fire();
}

void Catapult::Fire() {
  shoot = true;
  speed = 0;
  RigidBody* lever = release.Get() ? release->GetObject().GetComponent<RigidBody>() : nullptr;
  RigidBody* a = arm.Get();
  const engine::Object* armObj = a ? &a->GetObject() : nullptr;
  // Riders are looked up before the state changes, while the arm is still at rest beneath them.
  bool riders = false;
  for (engine::Ref<Floppet>& ref : Floppet::all) {
    Floppet* f = ref.Get();
    if (!f) continue;
    GroundManager* g = f->groundManager.Get();
    const bool stands = g && g->IsStanding(armObj);
    Ragdoll* r = f->ragdoll.Get();
    const bool left = r && Holds(r->partLeftHand, a), right = r && Holds(r->partRightHand, a);
    if (r) {
      // A rider lets go of the lever; so does a hand whose other hand holds the arm.
      if ((stands || right) && Holds(r->partLeftHand, lever)) r->partLeftHand.sensor->ReleaseGrab(1);
      if ((stands || left) && Holds(r->partRightHand, lever)) r->partRightHand.sensor->ReleaseGrab(1);
      // Called even when neither hand holds the arm. UpdateFire calls ReleaseHeavyArms once the
      // swing reaches the top.
      r->ToggleHeavyArms(left, right);
    }
    // Only standing on the arm counts; hanging from it by the hands does not.
    riders = riders || stands;
  }
  if (riders) {
    AwardLocalRiders();
    // The event carries no data: each client looks for its own riders in OnCannon.
    if (Multiplayer::NetGame::isServer && evtCannon) {
      if (Multiplayer::NetIdentity* id = GetObject().GetComponent<Multiplayer::NetIdentity>()) {
        id->BeginEvent(evtCannon);
        id->EndEvent();
      }
    }
  }
  SetState(CatapultState::Fire);
  PlayRelease();
}

void Catapult::AwardLocalRiders() {
  const engine::Object* armObj = arm.Get() ? &arm->GetObject() : nullptr;
  for (engine::Ref<Floppet>& ref : Floppet::all) {
    Floppet* f = ref.Get();
    GroundManager* g = f ? f->groundManager.Get() : nullptr;
    if (f && f->isLocalPlayer && g && g->IsStanding(armObj) && FloppetHooks::unlockAchievement)
      FloppetHooks::unlockAchievement("ACH_SIEGE_FLOPPET_CANNON");
  }
}

void Catapult::OnCannon(NetStream&) {
  // The host has already made its awards in Fire and must not repeat them here.
  if (Multiplayer::NetGame::isClient) AwardLocalRiders();
}

void Catapult::UpdateFire() {
  const float dt = engine::Engine::Instance().fixedDeltaTime;
  RigidBody* a = arm.Get();
  if (!fired) {
    timeFired = 0;
    const bool carried = a && (Grabbed(a) || GroundManager::IsStandingAny(&a->GetObject()));
    // acceleration is negative, so speed falls below zero and subtracting it raises the angle.
    // With a step of 0.02 s the first tick gives speed -72 and 1.44 degrees, or -64.8 and 1.3
    // degrees when the arm is carrying someone.
    speed += (carried ? 0.9f : 1.0f) * acceleration * dt;
    windlassAngle -= speed * dt;
    if (windlassAngle > topWindlassAngle) {
      // Set to the exact top value, which the equality test below and the one in UpdateIdle rely
      // on.
      windlassAngle = topWindlassAngle;
      currentTooth = topWindlassAngle;
    }
    WriteArm();
    WriteWindlass();
    if (windlassAngle == topWindlassAngle) {
      for (engine::Ref<Floppet>& ref : Floppet::all) {
        Floppet* f = ref.Get();
        Ragdoll* r = f ? f->ragdoll.Get() : nullptr;
        if (!r) continue;
        // Hands on the arm let go at the top, so that their owners fly off instead of hanging on.
        for (FloppetSegment* hand : {&r->partLeftHand, &r->partRightHand})
          if (Holds(*hand, a)) hand->sensor->ReleaseGrab(0.1f);
        r->ReleaseHeavyArms();
      }
      fired = true;
    }
    return;
  }
  RigidBody* lever = release.Get() ? release->GetObject().GetComponent<RigidBody>() : nullptr;
  if (!Grabbed(lever)) {
    // The state ends only after the lever has been free for more than a second; holding it starts
    // the wait over. Meanwhile the lever is pulled back with 3000.
    if (timeFired > 1) {
      SetState(CatapultState::Idle);
      return;
    }
    PullDownTrigger();
    timeFired += dt;
  } else {
    timeFired = 0;
  }
  WriteArm();
  WriteWindlass();
}

void Catapult::Apply(float angle, CatapultState next) {
  // The host's state arrives: the drum and the arm follow it, never the local physics.
  if (body.Get()) body->SetIsKinematic(true);
  if (arm.Get()) {
    // The first frame's reset joined the arm to the body on this peer as well.
    Unlock(arm.Get());
    arm->SetIsKinematic(true);
  }
  if (windlass.Get()) windlass->SetIsKinematic(true);
  // Compared before state is overwritten, so the sound plays once per shot and not on every update
  // in Fire.
  if (next == CatapultState::Fire && state != CatapultState::Fire) PlayRelease();
  // Assigned directly: SetState would make and remove joints and, on entering Idle, make the body
  // and arm dynamic again.
  state = next;
  windlassAngle = angle;
  if (state == CatapultState::Wind) {
    // The clicks follow the drum down, one per step as on the host, and climb back silently.
    if (windlassAngle < currentTooth - toothStep) {
      Click(ClickPitch(windlassAngle));
      currentTooth -= toothStep;
    }
  }
  // Follows the drum up in any state, so that after a shot the clicks start again from the top.
  if (windlassAngle > currentTooth) currentTooth = windlassAngle;
  WriteArm();
  WriteWindlass();
}

void Catapult::CollectState(NetStream& stream) {
  angleEncoder.CollectState(stream, windlassAngle);
  stream.Write(static_cast<uint32_t>(state), kStateBits);
}

void Catapult::ApplyState(NetStream& state0) {
  const float angle = angleEncoder.ApplyState(state0);
  Apply(angle, static_cast<CatapultState>(state0.ReadUInt32(kStateBits)));
}

void Catapult::ApplyLerpedState(NetStream& state0, NetStream& state1, float mix) {
  const float angle = angleEncoder.ApplyLerpedState(state0, state1, mix);
  // Read only to move state0 past these bits. A state cannot be blended: halfway between Wind (1)
  // and Fire (3) would be Trigger (2), so the later one is taken.
  state0.ReadUInt32(kStateBits);
  Apply(angle, static_cast<CatapultState>(state1.ReadUInt32(kStateBits)));
}

void Catapult::CalculateDelta(NetStream* state0, NetStream& state1, NetStream& delta) {
  angleEncoder.CalculateDelta(state0, state1, delta);
  // Without a baseline the state counts as 0, Idle. AddDelta assumes the same, and the two must
  // agree or an unchanged flag would restore the wrong state.
  const uint32_t before = state0 ? state0->ReadUInt32(kStateBits) : 0;
  const uint32_t after = state1.ReadUInt32(kStateBits);
  // An unchanged state costs one bit, a changed one three.
  delta.Write(before != after);
  if (before != after) delta.Write(after, kStateBits);
}

void Catapult::AddDelta(NetStream* state0, NetStream& delta, NetStream& result) {
  angleEncoder.AddDelta(state0, &delta, result);
  uint32_t s = state0 ? state0->ReadUInt32(kStateBits) : 0;
  if (delta.ReadBool()) s = delta.ReadUInt32(kStateBits);
  result.Write(s, kStateBits);
}

// The worst case: the largest angle delta, the changed flag and the state itself.
int Catapult::CalculateMaxDeltaSizeInBits() { return angleEncoder.CalculateMaxDeltaSizeInBits() + 1 + kStateBits; }
