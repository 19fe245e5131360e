#pragma once
// The audio device: FAudio on SDL2 audio, its mastering voice, the main mixer and the voices of
// the sources. One instance per process (AudioEngine::Instance()). In device mode SDL's audio
// thread mixes on its own clock; in offline mode nothing is mixed until Render() is called, which
// runs the mixer block by block on the calling thread, so tests get the same samples every run.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace engine {

namespace detail {
struct EngineImpl;
}

class AudioClip;
class AudioEngine;
class AudioMixer;
class AudioMixerGroup;

/// Called on the audio thread with each block a source plays: interleaved floats, `channels`
/// per frame. What it leaves in `data` is what is heard. It must not block or allocate.
using SampleCallback = std::function<void(std::span<float> data, int channels)>;

struct AudioEngineOptions {
  /// Mix only inside Render(); SDL's dummy driver stands in for the device.
  bool offline = false;
  int sampleRate = 48000;
  /// SDL audio driver to ask for ("" = SDL's choice; "dummy" or "disk" run without a device).
  std::string driver;
  /// False: no reverb send is mixed (a headless game, whose mix nobody hears, saves the mixing
  /// thread's largest cost); the zones' blend is still kept and reported.
  bool reverb = true;
};

/// One playing voice of a source: streams its clip (or silence) into an FAudio source voice from
/// the mixing thread, a block at a time just before each block is mixed, so changes made on the
/// main thread are heard within one block. Made by AudioEngine::CreateVoice; every method is
/// for the main thread.
class AudioVoice {
 public:
  ~AudioVoice();
  AudioVoice(const AudioVoice&) = delete;
  AudioVoice& operator=(const AudioVoice&) = delete;

  /// False once the engine that made it has shut down.
  bool Alive() const { return engine_ != nullptr; }
  const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
  int Channels() const { return channels_; }
  int Frequency() const { return frequency_; }

  /// Starts at engine frame `startFrame` (now when it lies in the past), from the current position.
  void Play(int64_t startFrame);
  void Stop();  // and rewinds
  void Pause();
  void Unpause();
  bool IsPlaying() const;  // playing or waiting for its start; not when paused or finished
  bool IsPaused() const;
  bool IsScheduled() const;  // waiting for its start frame
  void SetLoop(bool loop);
  /// Position in frames of the clip.
  int64_t Position() const;
  void SetPosition(int64_t frame);
  void SetPitch(float pitch);
  void SetLowPass(float hz);
  void SetCallback(std::shared_ptr<SampleCallback> callback);
  /// Routes the voice into a group (null: the master) with a channel matrix of 2 × Channels()
  /// gains (row per output channel, as FAudio takes it) and a level for the reverb send.
  void SetOutput(AudioMixerGroup* group, std::span<const float> matrix, float reverbSend);

 private:
  friend class AudioEngine;
  struct Shared;
  struct Stream;
  AudioVoice() = default;
  void Detach();  // the engine is going away

  AudioEngine* engine_ = nullptr;
  std::shared_ptr<const AudioClip> clip_;
  int channels_ = 2;
  int frequency_ = 48000;
  std::unique_ptr<Stream> stream_;
  AudioMixerGroup* group_ = nullptr;
  bool routed_ = false;
  float pitch_ = 1.0f;
};

class AudioEngine {
 public:
  explicit AudioEngine(AudioEngineOptions options = {});
  ~AudioEngine();
  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

  static AudioEngine& Instance();
  static bool HasInstance();

  bool Offline() const { return options_.offline; }
  bool MixesReverb() const { return options_.reverb; }
  int SampleRate() const { return sampleRate_; }
  int OutputChannels() const { return 2; }
  /// Frames the mixer makes per block.
  int BlockFrames() const { return blockFrames_; }
  /// Frames mixed since start; the clock of scheduled starts.
  int64_t FramesMixed() const { return framesMixed_.load(std::memory_order_acquire); }
  double DspTime() const { return static_cast<double>(FramesMixed()) / sampleRate_; }

  /// Offline mode only: mixes `frames` frames (stereo, interleaved) and returns them. Frames
  /// left over from the last whole block come first in the next call.
  std::vector<float> Render(int frames);

  AudioMixer& Mixer() { return *mixer_; }

  /// A voice for a clip, or for a source without a clip (stereo at the engine rate) when null.
  std::unique_ptr<AudioVoice> CreateVoice(std::shared_ptr<const AudioClip> clip);

  /// FAudio-side state, for the audio layer's own classes only.
  detail::EngineImpl& Impl() const { return *impl_; }

 private:
  friend class AudioVoice;
  friend struct EngineProcedure;
  void Forget(AudioVoice* v);
  void PrepareBlock();  // tops up every voice's queue before the mixer runs a block
  static void UseDriver(const char* name);

  AudioEngineOptions options_;
  std::unique_ptr<detail::EngineImpl> impl_;
  int sampleRate_ = 48000;
  int blockFrames_ = 480;
  std::atomic<int64_t> framesMixed_{0};
  // What the device thread may read: set once the engine is ready (0 frames = starting).
  std::atomic<int> procFrames_{0};
  std::atomic<bool> procOffline_{false};
  std::mutex renderMutex_;
  std::deque<float> leftover_;
  std::unique_ptr<AudioMixer> mixer_;
  std::mutex voicesMutex_;
  std::vector<AudioVoice*> voices_;
};

}  // namespace engine
