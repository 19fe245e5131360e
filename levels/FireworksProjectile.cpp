/*
 * Runs a rocket as a small state machine, Inactive to Shot to Exploded and back, in which life
 * counts the progress of the current state. On the simulating peer Shoot starts the flight, Step
 * advances it, a contact or the end of the flight leads to Explode, and Terminate ends the burst.
 * On clients the same changes arrive through ApplyReceived. Both paths meet in Apply, which sets
 * state and life and starts the effects.
 */
#include "levels/FireworksProjectile.h"

#include <array>
#include <cmath>

#include "audio/Sound2.h"
#include "character/Floppet.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "levels/Fireworks.h"
#include "levelkit/NetSignal.h"
#include "multiplayer/NetFloat.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetReplaySeam.h"

namespace {

const Multiplayer::NetBoolEncoder kFlag;

// On clients and during a replay the state comes in from outside, so neither may advance life or
// set off a rocket itself.
bool Simulates() { return !Multiplayer::NetGame::isClient && !Multiplayer::NetReplaySeam::isPlaying; }

}  // namespace

void FireworksProjectile::OnBuilt() {
  if (!body) body = GetObject().GetComponent<engine::RigidBody>();
}

void FireworksProjectile::Shoot(const engine::Vector3& pos, const engine::Vector3& dir) {
  GetObject().SetActive(true);
  // The rotation has to be set before the velocity, which is read back from Forward(). Spin and
  // speed are overwritten because a pooled rocket may still carry those of its last flight.
  GetTransform().SetPositionAndRotation(pos, engine::Quaternion::LookRotation(dir));
  if (engine::RigidBody* b = body.Get()) {
    b->SetAngularVelocity({0, 0, 0});
    b->SetVelocity(GetTransform().Forward() * kSpeed);
  }
  Apply(FireworkState::Shot, 0.0f, false);
}

void FireworksProjectile::Shoot(const engine::Transform& muzzle) { Shoot(muzzle.Position(), muzzle.Forward()); }

void FireworksProjectile::PhysicsTick() {
  if (!Simulates()) return;
  Step(engine::Engine::HasInstance() ? engine::Engine::Instance().fixedDeltaTime : 0.02f);
}

void FireworksProjectile::Step(float dt) {
  if (state == FireworkState::Shot)
    if (engine::RigidBody* b = body.Get()) {
      b->AddForce(GetTransform().Forward() * 1.0f, engine::ForceMode::Acceleration);
      b->AddForce({0.0f, 5.0f, 0.0f}, engine::ForceMode::Acceleration);
    }
  // life grows by dt over the state's length: with 0.02 s steps that is 0.01 a step in flight, so
  // about 100 steps to the burst, and 0.004 a step afterwards, about 250 steps to the end.
  if (state == FireworkState::Exploded) {
    life += dt / terminateIn;
    if (life >= 1.0f) {
      Terminate();
      return;
    }
  }
  if (state == FireworkState::Shot) {
    life += dt / explodeIn;
    if (life >= 1.0f) {
      Explode();
      return;
    }
  }
  if (state == FireworkState::Inactive) return;
  Apply(state, life, false);
}

void FireworksProjectile::OnContactEnter(const engine::Contact&) {
  if (state == FireworkState::Shot && Simulates()) Explode();
}

void FireworksProjectile::Explode() {
  const engine::Vector3 centre = GetTransform().Position();
  if (engine::Engine::HasInstance()) {
    std::array<engine::Collider*, 256> hits{};
    const int n = engine::PhysicsWorld::Get().OverlapSphere(centre, kBurstReach, hits);
    for (int i = 0; i < n && i < static_cast<int>(hits.size()); ++i) {
      engine::RigidBody* target = hits[i]->GetObject().GetComponentInParent<engine::RigidBody>();
      // The force grows with the fourth root of the mass: 2000 for a mass of 1, 4000 for 16, so
      // heavy bodies get more force but less acceleration.
      if (!target || target->IsKinematic() || target == body.Get()) continue;
      // Pushed once per collider in reach, as the bursts have always felt.
      target->AddExplosionForce(2000.0f * std::pow(target->Mass(), 0.25f), centre, kPushRadius);
      if (Floppet* f = target->GetObject().GetComponentInParent<Floppet>()) f->MakeUnconscious(0.5f);
    }
  }
  Apply(FireworkState::Exploded, 0.0f, false);
}

void FireworksProjectile::Terminate() {
  GetTransform().SetPosition(kParked);
  if (Fireworks::instance) Fireworks::instance->Kill(*this);
  Apply(FireworkState::Inactive, 0.0f, false);
}

void FireworksProjectile::Apply(FireworkState newState, float newPhase, bool) {
  life = newPhase;
  // Effects start on a change of state only, so Step can call this on each physics step. A peer
  // that first sees a burst at life 0.6 hides the visual but plays neither particles nor sound.
  if (newState != state) {
    state = newState;
    const bool fresh = life <= 0.5f;
    if (state == FireworkState::Exploded) {
      if (engine::Object* v = visual.Get()) v->SetActive(false);
      if (engine::ParticleSystem* p = flyParticles.Get()) p->Stop();
      if (fresh) {
        if (engine::ParticleSystem* p = explodeParticles.Get()) p->Emit(kBurstParticles);
        if (Sound2* s = explodeSound.Get()) s->PlayOneShot(GetTransform().Position());
      }
    } else if (state == FireworkState::Shot) {
      if (engine::Object* v = visual.Get()) v->SetActive(true);
      if (engine::ParticleSystem* p = flyParticles.Get()) p->Play();
      if (engine::Light* l = light.Get()) l->SetRange(kFlightLight);
      if (fresh)
        if (Sound2* s = shootSound.Get())
          s->PlayOneShot(Fireworks::instance ? Fireworks::instance->GetTransform().Position() : GetTransform().Position());
    }
  }
  // At life 0.05, a quarter second into the burst, the range is 25 m; from life 0.1 on it is 0.
  if (engine::Light* l = light.Get()) {
    // The burst's flash of 50 m fades within its first half second.
    const float range = state == FireworkState::Exploded ? engine::Mathf::Lerp(kBurstLight, 0.0f, life * 10.0f) : kFlightLight;
    if (l->Range() != range) l->SetRange(range);
  }
}

void FireworksProjectile::CollectState(Multiplayer::NetStream& stream) {
  // Two flags carry three states: neither set means Inactive.
  kFlag.CollectState(stream, state == FireworkState::Shot);
  kFlag.CollectState(stream, state == FireworkState::Exploded);
  FloppetAPI::NetSignal::encoder.CollectState(stream, life);
}

void FireworksProjectile::ApplyState(Multiplayer::NetStream& s) {
  // The flags are read in statements of their own because the arguments of one call may be
  // evaluated in any order, while the stream needs CollectState's order: shot, exploded, life.
  const bool shot = kFlag.ApplyState(s);
  const bool exploded = kFlag.ApplyState(s);
  ApplyReceived(shot, exploded, FloppetAPI::NetSignal::encoder.ApplyState(s));
}

void FireworksProjectile::ApplyLerpedState(Multiplayer::NetStream& s0, Multiplayer::NetStream& s1, float mix) {
  const bool shot = kFlag.ApplyLerpedState(s0, s1, mix);
  const bool exploded = kFlag.ApplyLerpedState(s0, s1, mix);
  ApplyReceived(shot, exploded, FloppetAPI::NetSignal::encoder.ApplyLerpedState(s0, s1, mix));
}

void FireworksProjectile::ApplyReceived(bool shot, bool exploded, float newLife) {
  if (Fireworks* pool = Fireworks::instance) {
    // The pool is told before Apply overwrites state, since only the old state shows whether the
    // rocket is just entering or leaving use. Repeated updates in the same state leave the pool
    // alone.
    if ((shot || exploded) && state == FireworkState::Inactive) pool->MarkUsed(*this);
    if (!shot && !exploded && state != FireworkState::Inactive) pool->Kill(*this);
  }
  Apply(shot ? FireworkState::Shot : exploded ? FireworkState::Exploded : FireworkState::Inactive, newLife, false);
}

void FireworksProjectile::CalculateDelta(Multiplayer::NetStream* s0, Multiplayer::NetStream& s1, Multiplayer::NetStream& delta) {
  kFlag.CalculateDelta(s0, s1, delta, false);
  kFlag.CalculateDelta(s0, s1, delta, false);
  FloppetAPI::NetSignal::encoder.CalculateDelta(s0, s1, delta);
}

void FireworksProjectile::AddDelta(Multiplayer::NetStream* s0, Multiplayer::NetStream& delta, Multiplayer::NetStream& result) {
  kFlag.AddDelta(s0, &delta, result, false);
  kFlag.AddDelta(s0, &delta, result, false);
  FloppetAPI::NetSignal::encoder.AddDelta(s0, &delta, result);
}

int FireworksProjectile::CalculateMaxDeltaSizeInBits() {
  return 2 * kFlag.CalculateMaxDeltaSizeInBits() + FloppetAPI::NetSignal::encoder.CalculateMaxDeltaSizeInBits();
}
