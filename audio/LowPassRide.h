#pragma once
// Lets the low-pass filter on its object wander at random between two cut-offs: each glide runs
// from one random frequency to another in equal musical steps (linear in log2 of the frequency)
// over a random duration. Main thread only.
#include "engine/math/Random.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class AudioLowPassFilter;
}

class LowPassRide : public engine::Component {
 public:
  float durationLow = 1, durationHigh = 3;
  /// Hz.
  float min = 200, max = 22000;
  engine::Ref<engine::AudioLowPassFilter> filter;
  /// log2 of Hz.
  float from = 0, to = 0;
  float duration = 1, time = 0;
  engine::Random random{0x10ad};

  /// The cut-off the ride asks for now, Hz.
  float Cutoff() const;

  void OnFirstFrame() override;
  void FrameTick() override;

 private:
  float RandomOctave();
  float RandomDuration();
};
