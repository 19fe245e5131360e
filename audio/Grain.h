#pragma once
// A granular emitter: continuous textures (gravel under a wheel, a creak, pouring) made of many
// short one-shots of its sample whose rate, pitch, level and irregularity follow one intensity.
// Drive x = max((intensity - minIntensity) / (1 - minIntensity), 0); one grain is scheduled for
// every 1/f of accumulated drive (f grains per second at full drive), each delayed by a random
// number of grain periods, into at most 20 pending slots. Grains play only while the listener is
// within maxDistance. Optional start and stop sounds mark the threshold crossings. Main thread.
#include <array>

#include "audio/Sound2.h"
#include "engine/math/Random.h"

namespace FloppetAPI {

class Grain : public Sound2 {
 public:
  static constexpr int kSlots = 20;

  float intensity = 0;
  /// Below it no grains are made. 1 or more would divide by zero: the drive is then 0 up to the
  /// threshold and full above it.
  float minIntensity = 0;
  float frequencyAtMaxIntensity = 30;
  float slowPitch = 1, slowVolume = 1;
  /// Largest random delay, in grain periods, at zero / full drive.
  float slowJitter = 5, fastJitter = 1.5f;
  engine::Ref<Sound2> startSound, stopSound;
  float startStopSoundCooldown = 0.2f;
  float startStopCoolTimer = 0;
  /// Pending grain times on the accumulator's scale; 0 = a free slot.
  std::array<float, kSlots> stops{};
  float accum = 0;
  float prevIntensity = 0;
  engine::Random random{0x6a11};

  /// The drive the present intensity gives.
  float Drive() const;

  void OnFirstFrame() override;
  void FrameTick() override;
};

}  // namespace FloppetAPI
