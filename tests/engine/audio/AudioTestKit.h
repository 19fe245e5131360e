#pragma once
// Shared by the audio tests: an offline engine with the scene engine, tone makers and measures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/Engine.h"

namespace audiotest {

constexpr int kRate = 48000;

/// A sine of `hz` at amplitude `amp`, `seconds` long, mono (or the same on every channel).
inline std::shared_ptr<engine::AudioClip> Tone(float hz, float seconds, float amp = 0.5f, int channels = 1,
                                               int rate = kRate) {
  int frames = static_cast<int>(seconds * rate);
  std::vector<float> data(static_cast<size_t>(frames * channels));
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      data[static_cast<size_t>(i * channels + c)] = amp * static_cast<float>(std::sin(2.0 * M_PI * hz * i / rate));
  return engine::AudioClip::Create("tone", channels, rate, std::move(data));
}

/// RMS of one channel of interleaved stereo frames [from, to).
inline double Rms(const std::vector<float>& stereo, int channel, size_t from = 0, size_t to = SIZE_MAX) {
  size_t frames = stereo.size() / 2;
  to = std::min(to, frames);
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double(stereo[i * 2 + channel]) * stereo[i * 2 + channel];
  return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

inline double Peak(const std::vector<float>& stereo, int channel, size_t from = 0) {
  double p = 0;
  for (size_t i = from; i < stereo.size() / 2; ++i) p = std::max(p, double(std::fabs(stereo[i * 2 + channel])));
  return p;
}

/// Amplitude of the sine at `hz` in one channel of interleaved stereo frames [from, end), by the
/// Goertzel filter: 0.5 for a 0.5 sine at exactly that frequency, near 0 for other tones.
inline double ToneAmplitude(const std::vector<float>& stereo, int channel, double hz, size_t from = 0,
                            int rate = kRate) {
  const double k = 2 * std::cos(2 * M_PI * hz / rate);
  double s1 = 0, s2 = 0;
  size_t n = 0;
  for (size_t i = from; i < stereo.size() / 2; ++i, ++n) {
    const double s = stereo[i * 2 + channel] + k * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  if (n == 0) return 0;
  return 2 * std::sqrt(std::max(s1 * s1 + s2 * s2 - k * s1 * s2, 0.0)) / double(n);
}

/// First frame whose sample on either channel exceeds `threshold`, or -1.
inline long FirstSound(const std::vector<float>& stereo, float threshold = 1e-4f) {
  for (size_t i = 0; i < stereo.size() / 2; ++i)
    if (std::fabs(stereo[i * 2]) > threshold || std::fabs(stereo[i * 2 + 1]) > threshold) return long(i);
  return -1;
}

/// A fresh scene engine and an offline audio engine per test.
class OfflineAudio : public testing::Test {
 protected:
  engine::Engine scene;
  static engine::AudioEngineOptions OfflineOptions() {
    engine::AudioEngineOptions o;
    o.offline = true;
    return o;
  }
  engine::AudioSystem audio{OfflineOptions(), &scene};
  engine::AudioEngine& Audio() { return audio.Audio(); }
  engine::AudioMixer& Mixer() { return audio.Audio().Mixer(); }

  engine::AudioSource& MakeSource(std::shared_ptr<engine::AudioClip> clip, const char* name = "source") {
    engine::Object& o = scene.CreateObject(name);
    auto& s = o.AddComponent<engine::AudioSource>();
    s.SetClip(std::move(clip));
    return s;
  }
  /// Runs the frame loop once (positions reach the voices), then mixes `frames`.
  std::vector<float> FrameAndRender(int frames) {
    scene.Frame();
    return Audio().Render(frames);
  }
};

}  // namespace audiotest
