/*
 * Moves and triggers particle systems at the hands of the local player's figure. Bursts are driven
 * by events, through the onGrabTap subscriptions made in Initialize, while the arm glow and the
 * lock flash are polled in FrameTick from the controls and the hooks. Both paths end early for a
 * figure that is not the local player's.
 */
#include "character/GrabParticles.h"

#include "character/CollisionSensor.h"
#include "character/Floppet.h"
#include "character/FloppetControls.h"
#include "character/FloppetHooks.h"
#include "character/Ragdoll.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Transform.h"

using engine::Vector3;

void GrabParticles::OnFirstFrame() {
  // Initialize fills the same field under the same condition, so either may run first and an
  // assigned figure is kept.
  if (!floppet) floppet = GetObject().GetComponent<Floppet>();
}

void GrabParticles::Initialize(Ragdoll& r) {
  ragdoll = &r;
  if (!floppet) floppet = GetObject().GetComponent<Floppet>();
  // The handlers hold a handle: a figure whose feedback went away keeps grabbing quietly.
  engine::Ref<GrabParticles> self(this);
  if (CollisionSensor* s = r.partLeftHand.sensor.Get())
    s->onGrabTap.Subscribe([self](engine::Object*, Vector3 p, const engine::PhysicsMaterial*, Vector3) {
      if (self) self->HandleLeftGrab(p);
    });
  if (CollisionSensor* s = r.partRightHand.sensor.Get())
    s->onGrabTap.Subscribe([self](engine::Object*, Vector3 p, const engine::PhysicsMaterial*, Vector3) {
      if (self) self->HandleRightGrab(p);
    });
}

bool GrabParticles::IsLocal() const { return floppet && floppet->isLocalPlayer; }

void GrabParticles::Burst(engine::ParticleSystem* system, const Vector3& position) const {
  if (!system || !IsLocal()) return;
  // Moved before it plays, so that the burst starts at the new grab point and not at the last one.
  system->GetTransform().SetPosition(position);
  system->Play();
}

void GrabParticles::HandleLeftGrab(const Vector3& position) { Burst(leftGrabSystem.Get(), position); }
void GrabParticles::HandleRightGrab(const Vector3& position) { Burst(rightGrabSystem.Get(), position); }

void GrabParticles::UpdateExtend(engine::ParticleSystem* system, engine::Object* hand, bool grabbing) const {
  if (!system) return;
  if (hand) system->GetTransform().SetPosition(hand->GetTransform().Position());
  if (grabbing) {
    // This runs each frame while the hand grabs; the check keeps a running glow from being started
    // again.
    if (!system->IsPlaying()) system->Play();
  } else {
    system->Stop(true);
  }
}

// Plays once per lock, on the change from free to locked. For the frames free, locked, locked,
// free, locked it plays on the second and the fifth. `played` is set even without a particle
// system.
void GrabParticles::UpdateLock(engine::ParticleSystem* system, engine::Object* hand, bool locked, bool& played) const {
  if (system && hand) system->GetTransform().SetPosition(hand->GetTransform().Position());
  if (!locked) {
    played = false;
    return;
  }
  if (played) return;
  if (system) system->Play();
  played = true;
}

void GrabParticles::FrameTick() {
  // Also guarantees that `floppet` is not null where it is dereferenced below.
  if (!IsLocal()) return;
  Ragdoll* r = ragdoll.Get();
  engine::Object* leftHand = r ? r->partLeftHand.transform.Get() : nullptr;
  engine::Object* rightHand = r ? r->partRightHand.transform.Get() : nullptr;
  const FloppetControls* controls = floppet->controls.Get();
  if (FloppetHooks::showArmExtendParticles && FloppetHooks::showArmExtendParticles()) {
    // Missing controls count as not grabbing, which stops the glow.
    UpdateExtend(leftArmExtendSystem.Get(), leftHand, controls && controls->leftGrab);
    UpdateExtend(rightArmExtendSystem.Get(), rightHand, controls && controls->rightGrab);
  } else {
    for (engine::ParticleSystem* s : {leftArmExtendSystem.Get(), rightArmExtendSystem.Get()})
      if (s) s->Stop();
  }
  // Without a touch scheme there is nothing that locks an arm.
  if (FloppetHooks::showLeftArmLockParticles)
    UpdateLock(leftArmLockSystem.Get(), leftHand, FloppetHooks::showLeftArmLockParticles(), playedLeftLockParticle);
  if (FloppetHooks::showRightArmLockParticles)
    UpdateLock(rightArmLockSystem.Get(), rightHand, FloppetHooks::showRightArmLockParticles(),
               playedRightLockParticle);
}
