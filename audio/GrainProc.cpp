/*
 * Copies a clip's samples once on the main thread, then mixes overlapping short excerpts of them
 * into the source's audio blocks. Prepare fills the shared state, raises `ready` and installs a
 * callback on the object's audio source; the callback steps the grains and restarts the ones that
 * finish. Until `ready` is seen the block is left as it came.
 */
#include "audio/GrainProc.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace FloppetAPI {

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

void GrainProc::State::StartGrain(int s) {
  const float u1 = random.Value(), u2 = random.Value();
  const float size = grainsize.load(std::memory_order_relaxed);
  const auto i = static_cast<size_t>(s);
  // A negative phase is a silent wait, counted in grain lengths: density 0.5 with u1 at 0.4 gives
  // -1, one whole grain of silence before the sound starts.
  grainPhases[i] = (1 - density.load(std::memory_order_relaxed)) * -5 * u1;
  const float span = std::max(static_cast<float>(samples.size()) - size, 0.0f);
  grainStarts[i] = Clamp01(pos.load(std::memory_order_relaxed) + (1 - 2 * u2) * 0.01f) * span /
                   static_cast<float>(dataChannels);
  grainSpeed[i] = size > 0 ? tune.load(std::memory_order_relaxed) / size : 0.0f;
  grainVolume[i] = play.load(std::memory_order_relaxed) ? volume.load(std::memory_order_relaxed) : 0.0f;
}

void GrainProc::State::MixAudioBlock(std::span<float> data, int channels) {
  float p = pos.load(std::memory_order_relaxed) + 0.0001f;
  if (p > 1) p = 0;
  pos.store(p, std::memory_order_relaxed);
  if (!ready.load(std::memory_order_acquire) || channels <= 0) return;
  const float size = grainsize.load(std::memory_order_relaxed);
  const auto count = static_cast<int64_t>(samples.size());
  const size_t frames = data.size() / static_cast<size_t>(channels);
  for (size_t k = 0; k < frames; ++k) {
    float total = 0;
    for (int g = 0; g < kGrains; ++g) {
      const auto i = static_cast<size_t>(g);
      const float phase = grainPhases[i];
      if (phase >= 0) {
        const auto b = static_cast<int64_t>(std::floor(grainStarts[i] + phase * size));
        const int64_t at = b * dataChannels;
        // The window rises over the first quarter of the phase and falls over the last: phase
        // 0.125 gives 0.5, and 0.25 to 0.75 gives 1. The range test drops reads beyond the clip's
        // end.
        if (at >= 0 && at < count)
          total += samples[static_cast<size_t>(at)] * Clamp01((0.5f - std::abs(0.5f - phase)) * 4) * grainVolume[i];
      }
      grainPhases[i] += grainSpeed[i];
      if (grainPhases[i] >= 1) StartGrain(g);
    }
    float* frame = data.data() + k * static_cast<size_t>(channels);
    frame[0] = total;
    if (channels == 2) frame[1] = total;
  }
}

GrainProc::GrainProc() : state_(std::make_shared<State>()) {}

void GrainProc::Prepare() {
  State& s = *state_;
  if (!s.ready.load(std::memory_order_acquire) && clip) {
    s.dataChannels = std::max(clip->Channels(), 1);
    s.samples.assign(clip->Data().begin(), clip->Data().end());
    // Grains must start after the samples and channel count are set, as their start points are
    // computed from both; the release store then comes last.
    for (int g = 0; g < kGrains; ++g) s.StartGrain(g);
    s.ready.store(true, std::memory_order_release);
  }
  if (hooked_) return;
  if (auto* source = GetObject().GetComponent<engine::AudioSource>()) {
    std::shared_ptr<State> shared = state_;
    source->SetSampleCallback([shared](std::span<float> data, int channels) { shared->MixAudioBlock(data, channels); });
    hooked_ = true;
  }
}

void GrainProc::OnFirstFrame() { Prepare(); }

void GrainProc::OnDestroyed() {
  if (!hooked_) return;
  if (auto* source = GetObject().GetComponent<engine::AudioSource>()) source->SetSampleCallback({});
}

}  // namespace FloppetAPI
