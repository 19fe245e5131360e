#pragma once
// A body's collision sounds. On the host (or offline) each contact is filtered (speed, impulse,
// this sensor's pause after its last sound), reduced to its fastest-approaching point, and
// reported by the lower-numbered of the two sensors in contact only, so a pair sounds once.
// The host sends each sound as an event of the body's identity; clients only play received
// events. The event (CollisionAudioEvent) carries the rule id, channel, offset, level and pitch.
#include <cstdint>

#include "audio/AudioChannel.h"
#include "audio/SurfaceType.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Multiplayer {
class NetIdentity;
class NetStream;
}  // namespace Multiplayer
class CollisionAudioHitConfig;

/// The collision-sound event's fields and their wire form.
struct CollisionAudioEvent {
  /// Pitches a received event may ask for: what the mixer plays without artefacts.
  static constexpr float kMinPitch = 0.0625f;
  static constexpr float kMaxPitch = 3.0f;

  uint16_t rule = 0;
  AudioChannel channel = AudioChannel::Physics;
  engine::Vector3 offset;
  float rms = 0;
  float pitch = 1;

  /// Whether the event can go out: the level reaches -96 dB and the rule id fits 8 bits.
  bool Sendable() const;
  void Write(Multiplayer::NetStream& stream) const;
  /// The received values: offset and level dequantised, pitch clamped to kMinPitch..kMaxPitch.
  static CollisionAudioEvent Read(Multiplayer::NetStream& stream);
};

class CollisionAudioSensor : public engine::Component {
 public:
  static inline int idCounter = 0;

  CollisionAudioSensor() : id(++idCounter) {}

  int id;
  bool showDebug = false;
  float pitch = 1;
  float volume = 1;
  double nextSoundTime = 0;
  uint32_t evtCollisionAudio = 0;
  engine::Ref<Multiplayer::NetIdentity> identity;

  void OnFirstFrame() override;
  void OnContactEnter(const engine::Contact& contact) override;
  /// The host's filter and report of one contact.
  void ReportCollision(const engine::Contact& contact);
  /// Passes the pair to the scene's engine (a foot sensor shapes the values first).
  virtual bool ReportCollision(SurfaceType surf1, SurfaceType surf2, const engine::Vector3& pos, float impulse,
                               float normalVelocity, float tangentVelocity, float volume, float pitch);
  void BroadcastCollisionAudio(const CollisionAudioHitConfig& config, AudioChannel channel, const engine::Vector3& pos,
                               float rms, float pitch);
  void OnReceiveCollisionAudio(Multiplayer::NetStream& stream);
};
