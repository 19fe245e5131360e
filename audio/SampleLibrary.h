#pragma once
// An impact bank: clips with their measured loudness (RMS), played at a wanted loudness through a
// voice limiter, on sources of an AudioSourcePool. Each clip plays at level / its RMS, so every
// clip of the bank sounds equally loud. Main thread only.
#include <memory>
#include <vector>

#include "audio/AudioChannel.h"
#include "audio/AudioSourcePool.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {
class AudioClip;
}

enum class ImpactVolumeMix { Lerp = 0, Max = 1, Impact = 2, Velocity = 3 };

class SampleLibrary : public engine::Component {
 public:
  AudioSourcePoolId poolId = AudioSourcePoolId::Impacts;
  /// Loudness of a unit hit, decibels.
  float levelDB = -12;
  /// levelDB as a gain over the first clip's RMS; 0 (nothing plays) until activated, and when
  /// the RMS list was refused.
  float volumeAdjust = 0;
  float compressorTreshold = 0;
  int maxVoices = 3;
  int maxVoicesPerEntity = 3;
  /// Seconds after each sound during which only louder ones may start (0: off).
  float blockTime = 0;
  /// A sound louder than every one still sounding may always start.
  bool dontBlockLouder = false;
  float rndVolumeMin = 1, rndVolumeMax = 1;
  float rndPitchMin = 1, rndPitchMax = 1;
  float compressorTresholdDB = 0;
  float compressorRate = 8;
  float lastSampleTime = 0;
  float unitImpact = 40;
  float unitVelocity = 10;
  ImpactVolumeMix volumeMix = ImpactVolumeMix::Lerp;
  float lerpImpactWeight = 0.5f;
  bool isSlide = false;
  engine::Ref<SampleLibrary> slideLibrary;
  std::vector<std::shared_ptr<engine::AudioClip>> clips;
  /// One loudness per clip, same order (AudioUtils::CalculateRMS); each must be above 0.
  std::vector<float> clipsRms;
  /// End times (game time) and loudness of the voices still sounding.
  std::vector<float> polyphonyBlockUntil;
  std::vector<float> playingLoudness;
  float blockUntil = 0;

  /// Plays a random clip at `loudness` x the bank's level when the limiter allows; false when it
  /// does not, or there is no source.
  bool PlayRMS(AudioChannel channel, const engine::Vector3& position, float loudness, float pitch);
  /// The voice limiter for a sound of level `level` (drops finished voices first).
  bool CanPlay(float level);

  /// Works out volumeAdjust; refuses (error logged, volumeAdjust 0) an RMS list that is shorter
  /// than the clip list or holds a value of 0 or less, which would make a clip infinitely loud.
  void OnActivated() override;
};
