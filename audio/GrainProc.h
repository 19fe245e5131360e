#pragma once
// A self-contained granular synthesiser: 50 grains of `grainsize` source frames each, read from
// one clip held in memory around a slowly moving scan position, shaped by trapezoid windows and
// summed sample by sample in the audio thread's block callback of the source on its object.
//
// Threads: the main thread prepares the clip's samples and starts all 50 grains, then publishes
// them with a release store; the audio thread touches nothing before it sees that (acquire), and
// from then on it alone owns the grain arrays and their random numbers. The settings the owner
// may change at any time are atomics, read once per block. The callback shares the state by a
// shared pointer, so a source outliving its component still mixes safely.
#include <array>
#include <atomic>
#include <memory>
#include <span>
#include <vector>

#include "engine/math/Random.h"
#include "engine/scene/Component.h"

namespace engine {
class AudioClip;
}

namespace FloppetAPI {

class GrainProc : public engine::Component {
 public:
  static constexpr int kGrains = 50;

  struct State {
    std::atomic<float> pos{0};
    std::atomic<float> tune{1};
    /// 1: grains follow each other at once; lower values add random waits.
    std::atomic<float> density{1};
    std::atomic<float> volume{1};
    /// Grains started while it is false are silent.
    std::atomic<bool> play{false};
    /// Source frames one grain reads.
    std::atomic<float> grainsize{441};

    // Written before `ready` is released, read-only afterwards.
    std::vector<float> samples;
    int dataChannels = 1;
    std::atomic<bool> ready{false};

    // The audio thread's once `ready` is set.
    engine::Random random{0x9a41};
    std::array<float, kGrains> grainStarts{}, grainPhases{}, grainSpeed{}, grainVolume{};

    void StartGrain(int s);
    /// The block callback: `data` interleaved, `channels` floats per frame.
    void MixAudioBlock(std::span<float> data, int channels);
  };

  std::shared_ptr<const engine::AudioClip> clip;

  GrainProc();
  State& state() { return *state_; }
  const std::shared_ptr<State>& shared() const { return state_; }

  /// Loads the clip's samples, starts the grains, publishes them and hooks the source's block
  /// callback (the first audio source on the object). Also run by the first frame.
  void Prepare();
  void MixAudioBlock(std::span<float> data, int channels) { state_->MixAudioBlock(data, channels); }

  void OnFirstFrame() override;
  void OnDestroyed() override;

 private:
  std::shared_ptr<State> state_;
  bool hooked_ = false;
};

}  // namespace FloppetAPI
