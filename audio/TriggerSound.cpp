/*
 * Turns a collider entering the volume into an impact from 0 to 1 and plays a sound at that
 * strength. OnZoneEnter gets the impact from ImpactOf, sends it through BroadcastImpact when this
 * peer is the server or is recording, and plays it; a received event reaches the same PlayImpact
 * through OnImpact. OnBuilt finds the sound sources, and OnFirstFrame finds the identity and
 * registers the event, before which nothing is sent.
 */
#include "audio/TriggerSound.h"

#include <algorithm>
#include <cmath>

#include "audio/Sound2.h"
#include "character/Floppet.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Time.h"
#include "multiplayer/NetFloat.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetIdentity.h"
#include "multiplayer/NetReplaySeam.h"
#include "multiplayer/NetStream.h"

namespace {

constexpr float kLevelRange = 64;
constexpr float kLevelOffset = 32;

// Gives the position of value between lo and hi, held to 0..1: 3 between 1 and 5 gives 0.5. Equal
// limits give 0 instead of dividing by zero.
float Ramp(float value, float lo, float hi) {
  if (hi == lo) return 0;
  return std::clamp((value - lo) / (hi - lo), 0.0f, 1.0f);
}

}  // namespace

// The impact travels as decibels shifted up by 32 to sit in the -64..64 range: 1 becomes 32 and
// 0.1 becomes 12. Anything below -96 dB is not sent.
std::optional<int32_t> TriggerSound::EncodeImpact(float impact) {
  const float levelDb = 20 * std::log10(impact) + kLevelOffset;
  if (!(levelDb >= -kLevelRange)) return std::nullopt;  // also 0 (-inf) and NaN
  return Multiplayer::NetFloat::Quantize(levelDb, kLevelRange, kImpactBits);
}

float TriggerSound::DecodeImpact(int32_t q) {
  const float db = Multiplayer::NetFloat::Dequantize(q, kLevelRange, kImpactBits) - kLevelOffset;
  if (db <= -120) return 0;
  return std::min(1.0f, std::pow(10.0f, db / 20));
}

std::optional<float> TriggerSound::ImpactOf(engine::Collider& other) const {
  const bool isPlayer = other.GetObject().CompareTag("Player");
  if (acceptPlayer && isPlayer) {
    float impact = 1;
    if (maxVelocity > 0) {
      const Floppet* figure = other.GetObject().GetComponentInParent<Floppet>();
      const float speed = figure ? figure->Velocity().Magnitude() : 0;
      if (speed < minVelocity) return std::nullopt;
      impact = Ramp(speed, minVelocity, maxVelocity);
    }
    return impact;
  }
  // An empty list accepts no collider here, and a player is never looked up in it.
  if (isPlayer || acceptColliders.empty() ||
      std::none_of(acceptColliders.begin(), acceptColliders.end(),
                   [&](const engine::Ref<engine::Collider>& c) { return c.Get() == &other; }))
    return std::nullopt;
  // Without limits no body is needed and the entry counts in full.
  if (minVelocity <= 0 && maxVelocity <= 0 && minAngular <= 0 && maxAngular <= 0) return 1.0f;
  const engine::RigidBody* body = other.AttachedRigidBody();
  if (!body) body = other.GetObject().GetComponentInParent<engine::RigidBody>();
  if (!body) return std::nullopt;
  float impact = 0;
  if (minVelocity > 0 || maxVelocity > 0) {
    const float speed = body->Velocity().Magnitude();
    // With only a minimum set there is no ramp, just full strength above it.
    impact = maxVelocity != 0 ? Ramp(speed, minVelocity, maxVelocity) : (speed > minVelocity ? 1.0f : 0.0f);
  }
  if (minAngular > 0 || maxAngular > 0) {
    const float spin = body->AngularVelocity().Magnitude();
    if (maxAngular != 0)
      impact = std::max(impact, Ramp(spin, minAngular, maxAngular));
    else if (spin > minAngular)
      impact = 1;
  }
  if (impact == 0) return std::nullopt;
  return impact;
}

void TriggerSound::OnZoneEnter(engine::Collider& other) {
  const std::optional<float> impact = ImpactOf(other);
  if (!impact || *impact < minVolume) return;
  // Sent before the local delay check, so each peer applies its own minDelay; minVolume is tested
  // only here, not on receipt.
  if ((Multiplayer::NetGame::isServer || Multiplayer::NetReplaySeam::isRecording) && identity) BroadcastImpact(*impact);
  PlayImpact(*impact);
}

void TriggerSound::BroadcastImpact(float impact) {
  Multiplayer::NetIdentity* id = identity.Get();
  if (!id || evtImpact == 0) return;
  const std::optional<int32_t> q = EncodeImpact(impact);
  if (!q) return;
  Multiplayer::NetStream& s = id->BeginEvent(evtImpact);
  // OnImpact must read the same number of bits.
  s.Write(*q, kImpactBits);
  id->EndEvent();
}

void TriggerSound::OnImpact(Multiplayer::NetStream& stream) { PlayImpact(DecodeImpact(stream.ReadInt32(kImpactBits))); }

void TriggerSound::PlayImpact(float impact) {
  const float now = static_cast<float>(engine::Time::TimeSinceStart());
  if (now < lastSoundTime + minDelay) return;
  if (Sound2* s = sound.Get()) {
    s->PlayOneShot(impact, 1, 0);
  } else if (engine::AudioSource* plain = scenicSound.Get()) {
    plain->SetVolume(impact);
    plain->Stop();
    plain->Play();
  }
  lastSoundTime = now;
}

void TriggerSound::ResetState(int) { lastSoundTime = 0; }

void TriggerSound::OnBuilt() {
  if (!sound) sound.Reset(GetObject().GetComponentInChildren<Sound2>(true));
  // The plain source is the fallback for a trigger without an emitter, so it is looked for
  // whether or not an emitter was found.
  if (!scenicSound) scenicSound.Reset(GetObject().GetComponentInChildren<engine::AudioSource>(true));
}

void TriggerSound::OnFirstFrame() {
  Multiplayer::NetIdentity* id = GetObject().GetComponentInParent<Multiplayer::NetIdentity>();
  if (!id) return;
  identity.Reset(id);
  // The handler captures a Ref rather than this, so an event that arrives after the component is
  // gone finds null and is ignored.
  engine::Ref<TriggerSound> self(this);
  evtImpact = id->RegisterEvent([self](Multiplayer::NetStream& stream) {
    if (TriggerSound* me = self.Get()) me->OnImpact(stream);
  });
}
