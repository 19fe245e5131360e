#pragma once
// A low-pass filter beside an audio source on the same object: a fixed cut-off in Hz, or a
// cut-off that follows the distance to the listener along a curve over [0, 1] of the source's
// maximum distance whose values are fractions of 22000 Hz. At 22000 Hz or more the filter is open.
#include <optional>

#include "engine/audio/AudioMath.h"
#include "engine/math/Curve.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioLowPassFilter : public Component {
 public:
  float CutoffFrequency() const { return cutoff_; }
  void SetCutoffFrequency(float hz) { cutoff_ = hz < 10.0f ? 10.0f : hz; }
  const std::optional<Curve>& CustomCutoffCurve() const { return curve_; }
  void SetCustomCutoffCurve(std::optional<Curve> c) { curve_ = std::move(c); }
  /// The cut-off at a distance given as a fraction of the source's maximum distance.
  float CutoffAt(float distanceFraction) const {
    if (!Enabled()) return kLowPassOpen;
    if (curve_ && !curve_->Keys().empty()) return curve_->Evaluate(distanceFraction) * kLowPassOpen;
    return cutoff_;
  }

 private:
  float cutoff_ = kLowPassOpen;
  std::optional<Curve> curve_;
};

}  // namespace engine
