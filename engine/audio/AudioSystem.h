#pragma once
// Joins the audio engine to the frame loop: after every frame it advances the mixer's snapshot
// transitions on unscaled time, passes the listener's and every active source's pose to their
// voices, and drops finished one-shots. Owns the AudioEngine; one per process.
#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/scene/EngineSystem.h"

namespace engine {

class Engine;

class AudioSystem : public EngineSystem {
 public:
  /// Starts the audio engine and, when given one, plugs into the engine's frame loop.
  explicit AudioSystem(AudioEngineOptions options = {}, Engine* engine = nullptr);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  AudioEngine& Audio() { return *audio_; }
  /// The per-frame work, `dt` seconds of unscaled time (AfterFrame calls it).
  void Update(float dt);
  void AfterFrame() override;

 private:
  Engine* engine_ = nullptr;
  std::unique_ptr<AudioEngine> audio_;
};

}  // namespace engine
