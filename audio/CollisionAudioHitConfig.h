#pragma once
// One collision-sound rule (an impact or a slide of one surface pair): how the contact's impulse
// and speed become a level and a pitch, and the distance-aware compression that keeps near hits
// from clipping. `netId` names the rule in the collision-sound event; only ids below 256 fit
// its 8-bit field, so a rule numbered beyond that plays on the host only.
#include <cstdint>

#include "audio/AudioChannel.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"

class SampleLibrary;
class CollisionAudioSensor;

class CollisionAudioHitConfig {
 public:
  uint16_t netId = 0;
  engine::Ref<SampleLibrary> sampleLib;
  float levelDB = 0;
  float compTresholdDB = 0;
  float compRatio = 4;
  float velocityComp = 1;
  float impulseComp = 10;
  float pitch0 = 1, pitch1 = 1;
  float pitch0velocity = 0, pitch1velocity = 100;

  template <typename F>
  static void DescribeFields(F& f) {
    f.Field("sampleLib", &CollisionAudioHitConfig::sampleLib).Field("levelDB", &CollisionAudioHitConfig::levelDB);
    f.Field("compTresholdDB", &CollisionAudioHitConfig::compTresholdDB)
        .Field("compRatio", &CollisionAudioHitConfig::compRatio);
    f.Field("velocityComp", &CollisionAudioHitConfig::velocityComp)
        .Field("impulseComp", &CollisionAudioHitConfig::impulseComp);
    f.Field("pitch0", &CollisionAudioHitConfig::pitch0).Field("pitch1", &CollisionAudioHitConfig::pitch1);
    f.Field("pitch0velocity", &CollisionAudioHitConfig::pitch0velocity)
        .Field("pitch1velocity", &CollisionAudioHitConfig::pitch1velocity);
  }

  /// The emitted level of a contact: impulse and speed factors (compressed above 1) x volume.
  float Emit(float impulse, float velocity, float volume, float unitImpulse, float unitVelocity) const;
  /// The rule's pitch at this speed (clamped between pitch0 and pitch1).
  float PitchAt(float velocity) const;
  /// Works out the level and pitch, sends them on the host (or while recording), plays.
  bool Play(CollisionAudioSensor* sensor, AudioChannel channel, const engine::Vector3& pos, float impulse,
            float velocity, float volume, float pitch);
  /// The compressor gain for a level `emit` heard `distance` from the listener.
  float CompressorGain(float emit, float distance) const;
  /// Plays with a known level; false without a listener or sample library, or when none played.
  bool PlayWithKnownEmit(AudioChannel channel, const engine::Vector3& pos, float emit, float pitch);
};
