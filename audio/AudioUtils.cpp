#include "audio/AudioUtils.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/math/Random.h"

namespace {
// The ring of squared samples; one for the run, as the measure runs on the main thread only.
std::array<double, AudioUtils::kWindow> window;
}  // namespace

float AudioUtils::ValueToDB(float gain) { return 20.0f * std::log10(gain); }

float AudioUtils::DBToValue(float decibel, float zeroVolumeDB) {
  return decibel <= zeroVolumeDB ? 0.0f : std::pow(10.0f, decibel / 20.0f);
}

float AudioUtils::RatioToCents(float ratio) { return ratio == 1.0f ? 0.0f : 1200.0f * std::log2(ratio); }

float AudioUtils::CentsToRatio(float cents) { return cents == 0.0f ? 1.0f : std::exp2(cents / 1200.0f); }

float AudioUtils::ImpactToVolume(float impact, float unitImpact) { return std::pow(impact / unitImpact, 0.75f); }

float AudioUtils::VelocityToVolume(float velocity, float unitVelocity) { return std::sqrt(velocity / unitVelocity); }

float AudioUtils::CalculateRMS(std::span<const float> samples, int channels, int channel) {
  if (channels <= 0 || channel < 0 || channel >= channels) return 0;
  const size_t count = samples.size() / static_cast<size_t>(channels);
  if (count == 0) return 0;
  auto at = [&](size_t i) {
    return static_cast<double>(samples[i * static_cast<size_t>(channels) + static_cast<size_t>(channel)]);
  };
  // Sums in double: a long clip adds and removes many small squares.
  double sum = 0;
  if (count <= kWindow) {
    for (size_t i = 0; i < count; ++i) sum += at(i) * at(i);
    return static_cast<float>(std::sqrt(sum / static_cast<double>(count)));
  }
  // Slides a window of exactly kWindow frames: each full window is measured, then its oldest
  // frame (the slot written next) leaves the sum.
  double loudest = 0;
  size_t w = 0;
  for (size_t i = 0; i < count; ++i) {
    const double sq = at(i) * at(i);
    window[w] = sq;
    sum += sq;
    w = (w + 1) % kWindow;
    if (i + 1 >= kWindow) {
      loudest = std::max(loudest, sum);
      sum -= window[w];
    }
  }
  return static_cast<float>(std::sqrt(std::max(loudest, 0.0) / kWindow));
}

float AudioUtils::CalculateRMS(const engine::AudioClip* clip) {
  if (!clip) return 0;
  return CalculateRMS(clip->Data(), clip->Channels(), 0);
}

std::shared_ptr<engine::AudioClip> AudioUtils::Random(const std::vector<std::shared_ptr<engine::AudioClip>>& clips) {
  if (clips.empty()) return nullptr;
  return clips[static_cast<size_t>(engine::Random::Shared().Range(0, static_cast<int>(clips.size())))];
}
