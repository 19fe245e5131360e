#pragma once
// The traffic counters the network statistics overlay reads: a bit rate over the last 15 physics
// steps (BitRateCounter) and a mean of per-step figures over the same window (LatencyCounter).
// Both are closed once per physics step (FrameComplete); their windows fill over the first 15.
#include <cstdint>
#include <deque>

namespace Multiplayer {

class BitRateCounter {
 public:
  static constexpr int kWindowSteps = 15;
  static constexpr float kDefaultStepSeconds = 1.0f / 60.0f;

  int bitsLastFrame = 0;
  /// Bits per second over the window.
  int bps = 0;

  /// Adds bits to the current step.
  void ReportBits(int bits) { _framebits += bits; }
  /// Closes the current step. `stepSeconds` is the real physics step (0.02 s at 50 Hz); the
  /// window's bits are scaled by it to one second, so the rate is right at any step rate. A step
  /// of 0 or less keeps the 60 Hz default.
  void FrameComplete(float stepSeconds = kDefaultStepSeconds);
  /// Kilobits (of 1024 bits) per second, cut down to one decimal.
  float kbps() const { return static_cast<float>(static_cast<int64_t>(bps) * 10 / 1024) * 0.1f; }
  int FrameBits() const { return _framebits; }

 private:
  int _framebits = 0;
  int64_t _secbits = 0;  ///< sum of the bits of the steps in `queue`
  std::deque<int> queue;
};

class LatencyCounter {
 public:
  static constexpr int kWindowSteps = 15;

  /// The mean over the last 15 steps (divided by 15 also while fewer have been seen).
  float latency = 0.0f;

  /// Keeps the step's largest value.
  void ReportLatency(float value) {
    if (value > _latency) _latency = value;
  }
  void FrameComplete();

 private:
  float _latency = 0.0f;
  float _secLatency = 0.0f;
  std::deque<float> queue;
};

}  // namespace Multiplayer
