#include "audio/LowPassRide.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioLowPassFilter.h"
#include "engine/scene/Engine.h"

namespace {

// A range whose lower end is not a positive frequency has no logarithm; the ride keeps to the
// audible band from 10 Hz (the filter's own floor) instead of gliding through NaN.
constexpr float kLowestHz = 10;

}  // namespace

float LowPassRide::RandomOctave() {
  const float lo = std::max(min, kLowestHz), hi = std::max(max, lo);
  return random.Range(std::log2(lo), std::log2(hi));
}

float LowPassRide::RandomDuration() {
  // A glide of no length would divide by zero; keep one at least a millisecond long.
  return std::max(random.Range(durationLow, durationHigh), 0.001f);
}

float LowPassRide::Cutoff() const {
  const float t = duration > 0 ? std::clamp(time / duration, 0.0f, 1.0f) : 1.0f;
  return std::exp2(from + (to - from) * t);
}

void LowPassRide::OnFirstFrame() {
  if (!filter) filter.Reset(GetObject().GetComponent<engine::AudioLowPassFilter>());
  from = RandomOctave();
  to = RandomOctave();
  time = 0;
  duration = RandomDuration();
}

void LowPassRide::FrameTick() {
  time += engine::Engine::HasInstance() ? engine::Engine::Instance().DeltaTime() : 0.0f;
  if (time >= duration) {
    from = to;
    to = RandomOctave();
    time = 0;
    duration = RandomDuration();
  }
  if (engine::AudioLowPassFilter* f = filter.Get()) f->SetCutoffFrequency(Cutoff());
}
