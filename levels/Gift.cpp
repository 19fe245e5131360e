/*
 * Moves a gift between two phases on the simulating peer: NormalStep watches for a fall and lifts
 * the gift above a spawn place, and ChuteStep brakes the descent until it is close to that place.
 * The parachute's opening is worked out from the height alone, and ApplyChutePhase shows it.
 * Clients skip the stepping and feed the replicated opening to the same ApplyChutePhase, so each
 * peer takes a parachute from its own pool.
 */
#include "levels/Gift.h"

#include "character/SafeForces.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"
#include "levels/GiftGroup.h"
#include "levels/GiftParachute.h"
#include "multiplayer/NetBody.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetIdentity.h"
#include "multiplayer/NetReplaySeam.h"

const Multiplayer::NetFloat Gift::encoder{1.0f, 12, 4, 8};

// At 10 m it is half open, (15 - 10) / 10, and at 2.5 m half folded.
float Gift::ChuteOpening(float d) { return d >= 3.0f ? engine::Mathf::InverseLerp(15.0f, 5.0f, d) : engine::Mathf::InverseLerp(2.0f, 3.0f, d); }

float Gift::Braking(float opening, float verticalSpeed) {
  // Half open and sinking at 4 m/s, past the limit of 1.5, gives 50 * 0.5 = 25 m/s^2.
  return verticalSpeed < -(2.0f - opening) ? kChuteBraking * opening : 0.0f;
}

void Gift::OnFirstFrame() {
  if (!netBody) netBody = GetObject().GetComponent<Multiplayer::NetBody>();
  // The gift chooses where it comes back itself.
  if (Multiplayer::NetBody* nb = netBody.Get()) nb->respawn = false;
  if (!body) body = GetObject().GetComponent<engine::RigidBody>();
  if (!group) group = GetObject().GetComponentInParent<GiftGroup>();
}

void Gift::PhysicsTick() {
  if (Multiplayer::NetGame::isClient || Multiplayer::NetReplaySeam::isPlaying) return;
  Step();
}

void Gift::Step() {
  // Tested in this order, a gift that NormalStep has just lifted takes its first ChuteStep in the
  // same step.
  if (phase == GiftPhase::Normal) NormalStep();
  if (phase == GiftPhase::Chute) ChuteStep();
}

void Gift::NormalStep() {
  Multiplayer::NetBody* nb = netBody.Get();
  GiftGroup* g = group.Get();
  if (!nb || GetTransform().Position().y >= nb->despawnHeight + 10.0f) return;
  GiftSpawn* spawn = g ? g->GetRandomSpawn() : nullptr;
  if (!spawn) return;
  const engine::Vector3 p = spawn->GetPosition();
  const int n = engine::Random::Shared().Range(20, 30);
  // startPos is subtracted because Respawn takes an offset from it, not a place; the gift ends up
  // n metres above p.
  nb->Respawn(p - nb->startPos + engine::Vector3(0.0f, static_cast<float>(n), 0.0f));
  Respawned();
  targetHeight = p.y;
  phase = GiftPhase::Chute;
}

void Gift::ChuteStep() {
  const float d = GetTransform().Position().y - targetHeight;
  const float k = ChuteOpening(d);
  // Below 2 m the opening k is 0, so the call at the end also packs the parachute away.
  if (d < 2.0f) {
    phase = GiftPhase::Normal;
  } else if (engine::RigidBody* b = body.Get()) {
    const float up = Braking(k, b->Velocity().y);
    if (up > 0.0f) SafeForces::SafeAddForce(*b, {0.0f, up, 0.0f}, engine::ForceMode::Acceleration);
  }
  ApplyChutePhase(k);
}

void Gift::ApplyChutePhase(float newPhase) {
  GiftParachute* pool = GiftParachute::instance;
  if (newPhase == 0.0f) {
    if (engine::Object* c = chute.Get(); c && pool) pool->Release(*c);
    chute = nullptr;
    chutePhase = 0.0f;
    return;
  }
  if (!chute && pool) {
    chute = pool->Allocate();
    pool->PlaySound(GetTransform().Position());
  }
  chutePhase = newPhase;
  if (engine::Object* c = chute.Get()) {
    c->GetTransform().SetPosition(GetTransform().Position());
    c->GetTransform().SetLocalScale({newPhase, newPhase, engine::Mathf::Lerp(1.2f, 1.0f, newPhase)});
  }
}

void Gift::StartNetwork(Multiplayer::NetIdentity& identity) { giftId = identity.sceneId; }

void Gift::CollectState(Multiplayer::NetStream& stream) { encoder.CollectState(stream, chutePhase); }

void Gift::ApplyState(Multiplayer::NetStream& state) { ApplyChutePhase(encoder.ApplyState(state)); }

void Gift::ApplyLerpedState(Multiplayer::NetStream& s0, Multiplayer::NetStream& s1, float mix) {
  ApplyChutePhase(encoder.ApplyLerpedState(s0, s1, mix));
}

void Gift::CalculateDelta(Multiplayer::NetStream* s0, Multiplayer::NetStream& s1, Multiplayer::NetStream& delta) {
  encoder.CalculateDelta(s0, s1, delta);
}

void Gift::AddDelta(Multiplayer::NetStream* s0, Multiplayer::NetStream& delta, Multiplayer::NetStream& result) {
  encoder.AddDelta(s0, &delta, result);
}
