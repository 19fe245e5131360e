/*
 * Filters a body's physics contacts, turns the accepted ones into sounds and carries those sounds
 * to other peers. On the reporting side a contact passes from OnContactEnter through both
 * ReportCollision overloads to the engine, whose chosen rule calls back BroadcastCollisionAudio.
 * On the receiving side OnReceiveCollisionAudio decodes the event and plays the rule directly, so
 * nothing is sent again. OnFirstFrame has to register the event before either direction can work
 * over the network.
 */
#include "audio/CollisionAudioSensor.h"

#include <algorithm>

#include "audio/AudioUtils.h"
#include "audio/CollisionAudioEngine.h"
#include "audio/CollisionAudioHitConfig.h"
#include "character/ContactReport.h"
#include "core/CollisionExtensions.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "multiplayer/NetFloat.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetIdentity.h"
#include "multiplayer/NetReplaySeam.h"
#include "multiplayer/NetStream.h"
#include "multiplayer/NetVector3.h"

using Multiplayer::NetStream;

namespace {
constexpr float kOffsetRange = 100;
constexpr uint16_t kOffsetBits = 10;
constexpr uint16_t kOffsetShortBits = 3;
// Levels are shifted up by 32 dB, so a range of 64 either way spans -96 to +32 dB. Six bits over
// those 128 dB make steps of about 2 dB.
constexpr float kLevelRange = 64;
constexpr uint16_t kLevelBits = 6;
// 4800 cents are four octaves, a ratio of 16 up or down.
constexpr float kCentsRange = 4800;
constexpr uint16_t kCentsBits = 8;
constexpr uint16_t kCentsShortBits = 3;
}  // namespace

bool CollisionAudioEvent::Sendable() const {
  // A level below -96 dB lies under the lower end of the level field, so the event is dropped
  // rather than sent.
  return rule < CollisionAudioEngine::kMaxSentRules && AudioUtils::ValueToDB(rms) + 32 >= -64;
}

void CollisionAudioEvent::Write(NetStream& s) const {
  // The fields carry no tags, so Read must take them in this order and with the same widths.
  // Footsteps costs one channel bit, the other channels two.
  s.Write(static_cast<uint32_t>(rule), 8);
  if (channel == AudioChannel::Footsteps) {
    s.Write(true);
  } else {
    s.Write(false);
    s.Write(channel == AudioChannel::Body);
  }
  Multiplayer::NetVector3::Quantize(offset, kOffsetRange, kOffsetBits).Write(s, kOffsetShortBits);
  s.Write(Multiplayer::NetFloat::Quantize(AudioUtils::ValueToDB(rms) + 32, kLevelRange, kLevelBits), kLevelBits);
  s.Write(Multiplayer::NetFloat::Quantize(AudioUtils::RatioToCents(pitch), kCentsRange, kCentsBits), kCentsShortBits,
          kCentsBits);
}

CollisionAudioEvent CollisionAudioEvent::Read(NetStream& s) {
  CollisionAudioEvent e;
  e.rule = static_cast<uint16_t>(s.ReadUInt32(8));
  if (s.ReadBool())
    e.channel = AudioChannel::Footsteps;
  else
    e.channel = s.ReadBool() ? AudioChannel::Body : AudioChannel::Physics;
  e.offset = Multiplayer::NetVector3::Read(s, kOffsetShortBits, kOffsetBits).Dequantize(kOffsetRange);
  const float level = Multiplayer::NetFloat::Dequantize(s.ReadInt32(kLevelBits), kLevelRange, kLevelBits);
  e.rms = AudioUtils::DBToValue(level - 32, -120);
  const float cents =
      Multiplayer::NetFloat::Dequantize(s.ReadInt32(kCentsShortBits, kCentsBits), kCentsRange, kCentsBits);
  // A peer's pitch is only a wish: the mixer cannot play every ratio the field can carry.
  e.pitch = std::clamp(AudioUtils::CentsToRatio(cents), kMinPitch, kMaxPitch);
  return e;
}

void CollisionAudioSensor::OnFirstFrame() {
  // Without an identity the body can still sound locally, but BroadcastCollisionAudio logs an
  // error and sends nothing.
  identity.Reset(GetObject().GetComponentInParent<Multiplayer::NetIdentity>(true));
  if (Multiplayer::NetIdentity* id = identity.Get())
    evtCollisionAudio = id->RegisterEvent([this](NetStream& s) { OnReceiveCollisionAudio(s); });
}

void CollisionAudioSensor::OnContactEnter(const engine::Contact& contact) { ReportCollision(contact); }

void CollisionAudioSensor::ReportCollision(const engine::Contact& contact) {
  if (Multiplayer::NetGame::isClient || Multiplayer::NetReplaySeam::isPlaying || contact.contacts.empty()) return;
  CollisionAudioEngine* engineInstance = CollisionAudioEngine::instance.Get();
  if (!engineInstance) return;
  const double t = engine::Engine::Instance().Time();
  // The pause is tested before the report is built, so a rattling body costs little between
  // sounds.
  if (t < nextSoundTime) return;
  CollisionReport report = ToCollisionReport(contact);
  // Surfaces come from the materials the level gave; a collider without one is stone, not the
  // physics default's nameless material.
  for (ContactPointReport& p : report.contacts) {
    p.thisMaterial = p.thisCollider ? p.thisCollider->SharedMaterial().get() : nullptr;
    p.otherMaterial = p.otherCollider ? p.otherCollider->SharedMaterial().get() : nullptr;
  }
  if (report.relativeVelocity.Magnitude() < engineInstance->minVelocity ||
      report.impulse.Magnitude() < engineInstance->minImpulse)
    return;
  // The callback supplies the other body's sensor id, volume and pitch; a collider with no sensor
  // on it or above it yields none.
  const CollisionAnalysis a = CollisionExtensions::Analyze(report, [](const ContactPointReport& c) {
    std::optional<CollisionSoundSettings> out;
    if (!c.otherCollider) return out;
    if (auto* other = c.otherCollider->GetObject().GetComponentInParent<CollisionAudioSensor>(true))
      out = CollisionSoundSettings{other->id, other->volume, other->pitch};
    return out;
  });
  // Of two sensors in contact only the lower id reports, so the pair sounds once.
  if (!(id < a.id2)) return;
  const SurfaceType surf1 = SurfaceTypes::Resolve(a.mat1);
  const SurfaceType surf2 = SurfaceTypes::Resolve(a.mat2);
  // The volume and pitch factors of both bodies multiply. The pause starts only if something
  // played, and with hitDelay 0.1 it lasts 0.05 to 0.15 seconds.
  if (ReportCollision(surf1, surf2, a.pos, a.impulse, a.normalVelocity, a.tangentVelocity, volume * a.volume2,
                      pitch * a.pitch2))
    nextSoundTime = t + engine::Random::Shared().Range(0.5f, 1.5f) * engineInstance->hitDelay;
}

bool CollisionAudioSensor::ReportCollision(SurfaceType surf1, SurfaceType surf2, const engine::Vector3& pos,
                                           float impulse, float normalVelocity, float tangentVelocity, float vol,
                                           float pit) {
  CollisionAudioEngine* e = CollisionAudioEngine::instance.Get();
  return e && e->ReportCollision(this, surf1, surf2, pos, impulse, normalVelocity, tangentVelocity, vol, pit);
}

void CollisionAudioSensor::BroadcastCollisionAudio(const CollisionAudioHitConfig& config, AudioChannel channel,
                                                   const engine::Vector3& pos, float rms, float pit) {
  if (showDebug) engine::Log::Info(GetObject().Name() + " Broadcast Collision Audio ");
  // The position travels relative to the body, so a receiver places the sound on its own copy of
  // the body even if that copy stands slightly elsewhere.
  CollisionAudioEvent e{config.netId, channel, pos - GetTransform().Position(), rms, pit};
  if (!e.Sendable()) return;
  Multiplayer::NetIdentity* id = identity.Get();
  if (!id) {
    engine::Log::Error("No NetIdentity for " + GetObject().Name());
    return;
  }
  // Both checks come before BeginEvent, so no event is opened and then left without its EndEvent.
  NetStream& s = id->BeginEvent(evtCollisionAudio);
  e.Write(s);
  id->EndEvent();
}

void CollisionAudioSensor::OnReceiveCollisionAudio(NetStream& stream) {
  if (showDebug) engine::Log::Info(GetObject().Name() + " Recieve Collision Audio ");
  // The event is read in full before the engine is looked up, so its bits are consumed even when
  // nothing can play. An id with no rule is ignored.
  const CollisionAudioEvent e = CollisionAudioEvent::Read(stream);
  CollisionAudioEngine* engineInstance = CollisionAudioEngine::instance.Get();
  if (!engineInstance) return;
  if (CollisionAudioHitConfig* rule = engineInstance->GetConfig(e.rule))
    rule->PlayWithKnownEmit(e.channel, GetTransform().Position() + e.offset, e.rms, e.pitch);
}
