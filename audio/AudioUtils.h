#pragma once
// Decibel, cent and loudness conversions shared by every sound of the game, and the loudest-window
// RMS measure the impact banks store per clip. Main thread only (CalculateRMS shares one buffer).
#include <memory>
#include <span>
#include <vector>

namespace engine {
class AudioClip;
}

class AudioUtils {
 public:
  /// Frames of the RMS window (20 ms at 44100 Hz).
  static constexpr int kWindow = 882;

  /// 20 * log10(gain); 0 gives -infinity (no guard, as callers compare against a floor).
  static float ValueToDB(float gain);
  /// 0 when `decibel` <= `zeroVolumeDB` (every caller passes -120), else 10^(decibel / 20).
  static float DBToValue(float decibel, float zeroVolumeDB);
  /// Exactly 0 for a ratio of 1, else 1200 * log2(ratio).
  static float RatioToCents(float ratio);
  /// Exactly 1 for 0 cents, else 2^(cents / 1200).
  static float CentsToRatio(float cents);
  /// (impact / unitImpact)^0.75.
  static float ImpactToVolume(float impact, float unitImpact);
  /// sqrt(velocity / unitVelocity).
  static float VelocityToVolume(float velocity, float unitVelocity);
  /// RMS of the loudest kWindow-frame window of one channel of interleaved samples; the plain RMS
  /// of the whole channel when it has kWindow frames or fewer (0 for none).
  static float CalculateRMS(std::span<const float> samples, int channels, int channel);
  /// The same over channel 0 of a clip (0 for none).
  static float CalculateRMS(const engine::AudioClip* clip);
  /// A uniformly drawn clip of the list (the engine's shared generator), or null when empty.
  static std::shared_ptr<engine::AudioClip> Random(const std::vector<std::shared_ptr<engine::AudioClip>>& clips);
};
