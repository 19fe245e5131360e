#pragma once
// A trigger volume that plays an impact where the player's figure or a listed body enters it
// fast enough. The loudness follows the entry speed (and, for listed bodies, their spin); the
// host raises it as an event of the net identity above, 6 bits in 2 dB steps, so clients and
// replays hear the same impact. Two sounds are at least minDelay apart, so a client that sees
// the entry and also receives the host's event plays once. Main thread only.
#include <cstdint>
#include <optional>
#include <vector>

#include "core/IReset.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Sound2;
namespace engine {
class AudioSource;
class Collider;
}  // namespace engine
namespace Multiplayer {
class NetIdentity;
class NetStream;
}  // namespace Multiplayer

class TriggerSound : public engine::Component, public IReset {
 public:
  static constexpr uint16_t kImpactBits = 6;

  bool acceptPlayer = false;
  std::vector<engine::Ref<engine::Collider>> acceptColliders;
  /// m/s; maxVelocity gives full loudness (0 or less: none).
  float minVelocity = 0, maxVelocity = 0;
  /// rad/s, listed colliders only.
  float minAngular = 0, maxAngular = 0;
  float minVolume = 0;
  float minDelay = 0.2f;
  engine::Ref<Sound2> sound;
  /// A plain source, played when there is no emitter.
  engine::Ref<engine::AudioSource> scenicSound;
  /// Game time of the last sound, seconds.
  float lastSoundTime = 0;
  uint32_t evtImpact = 0;
  engine::Ref<Multiplayer::NetIdentity> identity;

  /// The 6-bit level step of an impact 0..1 (2 dB steps from 32 dB below full, toward it);
  /// none when the impact is too faint to send (0 included).
  static std::optional<int32_t> EncodeImpact(float impact);
  /// The volume of a received step, never above 1 (a step from a faulty or hostile peer above
  /// full scale would otherwise play up to 31 times too loud).
  static float DecodeImpact(int32_t q);
  /// The loudness of `other` entering, or none when it does not set the sound off.
  std::optional<float> ImpactOf(engine::Collider& other) const;

  void BroadcastImpact(float impact);
  void OnImpact(Multiplayer::NetStream& stream);
  /// Plays at `impact` unless the last sound is less than minDelay ago.
  void PlayImpact(float impact);
  void ResetState(int checkpoint) override;

  void OnBuilt() override;
  void OnFirstFrame() override;
  void OnZoneEnter(engine::Collider& other) override;
};
