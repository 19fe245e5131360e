#pragma once
// Decibel conversions and the low-pass filter every source and group runs.
#include <cmath>

namespace engine {

/// Linear gain of a level in decibels; at or below `floorDb` the gain is exactly 0.
inline float DbToGain(float db, float floorDb = -80.0f) {
  return db <= floorDb ? 0.0f : std::pow(10.0f, db / 20.0f);
}
/// Level in decibels of a linear gain; 0 or less gives -infinity.
inline float GainToDb(float gain) { return gain <= 0 ? -INFINITY : 20.0f * std::log10(gain); }

/// Cut-offs at or above this leave the signal untouched.
inline constexpr float kLowPassOpen = 22000.0f;

/// Two-pole low-pass (Butterworth) over interleaved frames, up to 8 channels, state kept per
/// channel between blocks. Runs on the audio thread; configure with SetCutoff from that thread.
class LowPass {
 public:
  void SetCutoff(float hz, float sampleRate) {
    if (hz == cutoff_ && sampleRate == rate_) return;
    cutoff_ = hz;
    rate_ = sampleRate;
    open_ = hz >= kLowPassOpen || hz >= sampleRate * 0.49f;
    if (open_) return;
    float f = hz < 10.0f ? 10.0f : hz;
    double w = 2.0 * M_PI * f / sampleRate;
    double cw = std::cos(w), alpha = std::sin(w) / (2.0 * M_SQRT1_2);
    double a0 = 1.0 + alpha;
    b0_ = (1.0 - cw) / 2.0 / a0;
    b1_ = (1.0 - cw) / a0;
    b2_ = b0_;
    a1_ = -2.0 * cw / a0;
    a2_ = (1.0 - alpha) / a0;
  }
  bool Open() const { return open_; }
  void Process(float* data, int frames, int channels) {
    if (open_) {
      for (auto& s : state_) s[0] = s[1] = s[2] = s[3] = 0;
      return;
    }
    if (channels > 8) channels = 8;
    for (int i = 0; i < frames; ++i) {
      for (int c = 0; c < channels; ++c) {
        double* s = state_[c];
        double x = data[i * channels + c];
        double y = b0_ * x + b1_ * s[0] + b2_ * s[1] - a1_ * s[2] - a2_ * s[3];
        s[1] = s[0];
        s[0] = x;
        s[3] = s[2];
        s[2] = y;
        data[i * channels + c] = static_cast<float>(y);
      }
    }
  }

 private:
  float cutoff_ = -1, rate_ = -1;
  bool open_ = true;
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double state_[8][4] = {};
};

}  // namespace engine
