/*
 * Feeds FAudio source voices block by block and drives the mix, either live on SDL's audio thread
 * or offline from Render. Before each block PrepareBlock walks the registered voices, and TopUp
 * and Fill queue just enough samples for it. framesMixed_ is the clock against which scheduled
 * starts are measured. The main thread steers a voice only through its locked Shared state, and
 * voices_ is guarded by voicesMutex_, so a voice can't vanish while it is being filled.
 */
#include "engine/audio/AudioEngine.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMath.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/FAudioBridge.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

AudioEngine* g_instance = nullptr;
// FAudio doesn't copy submitted samples, so a buffer must stay untouched until played. With eight
// slots in rotation, one is rewritten only after seven others have been submitted.
constexpr int kRing = 8;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Voice: the state both threads see lives in Shared under one lock; the rest of Stream (the
// queue bookkeeping, the buffers handed to FAudio, the filter state) belongs to the thread that
// mixes: SDL's audio thread, or the caller of Render() offline.

struct AudioVoice::Shared {
  enum class State { Stopped, Scheduled, Playing, Paused };
  std::mutex mutex;
  State state = State::Stopped;
  State beforePause = State::Stopped;
  // Measured in output frames on the engine's clock, unlike position, which counts frames of the
  // clip.
  int64_t startFrame = 0;
  int64_t position = 0;
  uint64_t generation = 0;  // bumped by every main-thread change of state or position
  bool loop = false;
  float pitch = 1.0f;
  float lowPass = kLowPassOpen;
  std::shared_ptr<SampleCallback> callback;
};

struct AudioVoice::Stream {
  AudioEngine* engine = nullptr;
  FAudioSourceVoice* voice = nullptr;
  std::shared_ptr<const AudioClip> clip;
  int channels = 2;
  int frequency = 48000;
  Shared shared;
  std::vector<float> ring[kRing];
  int slot = 0;
  int64_t submitted = 0;  // frames handed to FAudio since the voice started
  LowPass filter;

  // Keeps one block (and a few frames) queued ahead of the mixer. Runs on the mixing thread
  // just before each block, outside FAudio's own locks: FAudio holds those while it runs voice
  // callbacks, and submitting from there orders its locks against the main thread's calls.
  void TopUp(int64_t blockStart, int blockFrames) {
    FAudioVoiceState st{};
    FAudioSourceVoice_GetState(voice, &st, 0);
    float pitch;
    {
      std::lock_guard lock(shared.mutex);
      // Stopped and paused voices are left to run dry: FAudio mixes nothing for a voice with
      // no queued audio, so idle sources cost next to nothing.
      if (shared.state == Shared::State::Stopped || shared.state == Shared::State::Paused) return;
      pitch = shared.pitch;
    }
    // Source frames used per output frame: a 44100 Hz clip at pitch 1 on a 48000 Hz output gives
    // 0.91875.
    const double ratio = static_cast<double>(frequency) * pitch / engine->SampleRate();
    // Both counters run on for the life of the FAudio voice, through stops and restarts, so their
    // difference is what still waits.
    const int64_t queued = std::max<int64_t>(submitted - static_cast<int64_t>(st.SamplesPlayed), 0);
    // For a block of 480 and the ratio 0.91875 this is 441 + 8 = 449; with 10 frames still queued,
    // 439 are filled.
    const int64_t need = static_cast<int64_t>(std::ceil(blockFrames * ratio)) + 8;
    if (queued >= need) return;
    const int frames = static_cast<int>(need - queued);
    // The first new frame is heard once the queued ones have played.
    const double heardAt = static_cast<double>(blockStart) + static_cast<double>(queued) / ratio;
    Fill(frames, heardAt, ratio);
    submitted += frames;
  }

  // Copies the shared state under the lock, builds the samples without it, then writes the new
  // state and position back under the lock. The main thread is thus never held up by mixing or by
  // the sample callback.
  void Fill(int frames, double heardAt, double ratio) {
    std::vector<float>& buf = ring[slot];
    slot = (slot + 1) % kRing;
    // Zeroed first, so whatever isn't written below, before a scheduled start or after the clip's
    // end, is silence.
    buf.assign(static_cast<size_t>(frames) * channels, 0.0f);

    Shared::State state;
    int64_t startFrame, pos;
    uint64_t gen;
    bool loop;
    float lowPass;
    std::shared_ptr<SampleCallback> callback;
    {
      std::lock_guard lock(shared.mutex);
      state = shared.state;
      startFrame = shared.startFrame;
      pos = shared.position;
      gen = shared.generation;
      loop = shared.loop;
      lowPass = shared.lowPass;
      callback = shared.callback;
    }
    int first = 0;
    if (state == Shared::State::Scheduled) {
      // Source frames of silence before the start. A start 100 output frames after heardAt at
      // ratio 0.91875 gives 91.875, rounded up to 92. A start already past gives 0 or less and
      // sounds from the first frame.
      double lead = std::ceil((static_cast<double>(startFrame) - heardAt) * ratio);
      if (lead < frames) {
        first = lead > 0 ? static_cast<int>(lead) : 0;
        state = Shared::State::Playing;
      } else {
        // The start lies beyond this buffer: it goes out silent and the voice stays Scheduled.
        first = frames;
      }
    }
    bool sounding = false;
    if (state == Shared::State::Playing) {
      sounding = true;
      if (clip) {
        const int64_t length = clip->Samples();
        auto data = clip->Data();
        int i = first;
        while (i < frames) {
          if (pos >= length) {
            // An empty clip must not loop, as this would spin here forever. Otherwise the wrap is
            // seamless: at position 900 of 1000, a fill of 449 copies 100 frames, then 349 from
            // the beginning.
            if (loop && length > 0) {
              pos = 0;
            } else {
              // A clip that ends exactly with the buffer is still Playing afterwards; the next
              // fill finds pos at length and stops it.
              state = Shared::State::Stopped;
              pos = 0;
              break;
            }
          }
          int64_t n = std::min<int64_t>(frames - i, length - pos);
          std::copy_n(data.begin() + pos * channels, n * channels, buf.begin() + static_cast<size_t>(i) * channels);
          i += static_cast<int>(n);
          pos += n;
        }
      } else {
        // A source fed only by its callback: the position counts the frames it has played, so
        // its time follows what the callback streams (a video's sound).
        pos += frames - first;
      }
    }
    // The callback sees the whole buffer, any leading silence included, and may change it before
    // the filter. PrepareBlock holds voicesMutex_ during this call, so a callback that creates or
    // destroys a voice would deadlock.
    if (sounding && callback && *callback) (*callback)(std::span<float>(buf), channels);
    // The filter works ahead of FAudio's resampling, so its cutoff is set against the clip's own
    // rate.
    filter.SetCutoff(lowPass, static_cast<float>(frequency));
    filter.Process(buf.data(), frames, channels);
    {
      std::lock_guard lock(shared.mutex);
      // If the main thread stopped, moved or restarted the voice during the fill, the generation
      // differs and its change wins; writing back would revive a voice just stopped.
      if (shared.generation == gen && shared.state != Shared::State::Paused) {
        shared.state = state;
        shared.position = pos;
      }
    }
    FAudioBuffer b{};
    b.AudioBytes = static_cast<uint32_t>(buf.size() * sizeof(float));
    b.pAudioData = reinterpret_cast<const uint8_t*>(buf.data());
    FAudioSourceVoice_SubmitSourceBuffer(voice, &b, nullptr);
  }
};

// The voice leaves the engine's list first. Forget waits for a running PrepareBlock, so no fill
// can touch the FAudio voice once it is destroyed.
AudioVoice::~AudioVoice() {
  if (engine_) {
    engine_->Forget(this);
    Detach();
  }
}

void AudioVoice::Detach() {
  if (stream_ && stream_->voice) {
    FAudioVoice_DestroyVoice(stream_->voice);
    stream_->voice = nullptr;
  }
  if (stream_) {
    // Nothing mixes it any more: it reads as stopped from now on.
    std::lock_guard lock(stream_->shared.mutex);
    stream_->shared.state = Shared::State::Stopped;
  }
  // A voice may outlive its engine: its destructor then does nothing more, SetOutput returns
  // early, and the state queries still work on the remaining stream.
  engine_ = nullptr;
}

// Position is kept, so playback begins where Stop or SetPosition left it. A start frame of 0 or in
// the past means the next fill.
void AudioVoice::Play(int64_t startFrame) {
  if (!stream_) return;
  std::lock_guard lock(stream_->shared.mutex);
  auto& s = stream_->shared;
  s.state = Shared::State::Scheduled;
  s.startFrame = startFrame;
  ++s.generation;
}

// Frames already queued in FAudio are not withdrawn, so about one block may still be heard.
void AudioVoice::Stop() {
  if (!stream_) return;
  std::lock_guard lock(stream_->shared.mutex);
  stream_->shared.state = Shared::State::Stopped;
  stream_->shared.position = 0;
  ++stream_->shared.generation;
}

void AudioVoice::Pause() {
  if (!stream_) return;
  std::lock_guard lock(stream_->shared.mutex);
  auto& s = stream_->shared;
  // A stopped or already paused voice is left alone; a second pause would otherwise overwrite
  // beforePause with Paused.
  if (s.state == Shared::State::Playing || s.state == Shared::State::Scheduled) {
    s.beforePause = s.state;
    s.state = Shared::State::Paused;
    ++s.generation;
  }
}

void AudioVoice::Unpause() {
  if (!stream_) return;
  std::lock_guard lock(stream_->shared.mutex);
  auto& s = stream_->shared;
  if (s.state == Shared::State::Paused) {
    // A voice paused while Scheduled waits again for its old start frame, or starts at the next
    // fill if that has gone by.
    s.state = s.beforePause;
    ++s.generation;
  }
}

bool AudioVoice::IsPlaying() const {
  if (!stream_) return false;
  std::lock_guard lock(stream_->shared.mutex);
  // A voice waiting for its start counts as playing; a paused one does not.
  return stream_->shared.state == Shared::State::Playing || stream_->shared.state == Shared::State::Scheduled;
}

bool AudioVoice::IsPaused() const {
  if (!stream_) return false;
  std::lock_guard lock(stream_->shared.mutex);
  return stream_->shared.state == Shared::State::Paused;
}

bool AudioVoice::IsScheduled() const {
  if (!stream_) return false;
  std::lock_guard lock(stream_->shared.mutex);
  return stream_->shared.state == Shared::State::Scheduled ||
         (stream_->shared.state == Shared::State::Paused && stream_->shared.beforePause == Shared::State::Scheduled);
}

void AudioVoice::SetLoop(bool loop) {
  if (!stream_) return;
  std::lock_guard lock(stream_->shared.mutex);
  stream_->shared.loop = loop;
}

// Counts the frames handed to the mixer, so it runs ahead of what is heard by the queued part.
int64_t AudioVoice::Position() const {
  if (!stream_) return 0;
  std::lock_guard lock(stream_->shared.mutex);
  return stream_->shared.position;
}

void AudioVoice::SetPosition(int64_t frame) {
  if (!stream_) return;
  int64_t length = clip_ ? clip_->Samples() : 0;
  std::lock_guard lock(stream_->shared.mutex);
  // The last valid frame is length - 1, so 5000 in a clip of 1000 becomes 999. Without a clip the
  // position becomes 0.
  stream_->shared.position = std::clamp<int64_t>(frame, 0, std::max<int64_t>(length - 1, 0));
  ++stream_->shared.generation;
}

void AudioVoice::SetPitch(float pitch) {
  if (!stream_) return;
  // The upper limit equals the maximum ratio the source voice is created with. The lower one keeps
  // the ratio above zero, since TopUp divides by it.
  pitch = std::clamp(pitch, 1.0f / 1024.0f, 8.0f);
  {
    std::lock_guard lock(stream_->shared.mutex);
    stream_->shared.pitch = pitch;
  }
  // Called after the Shared lock is released, so that lock is never held while FAudio takes its
  // own.
  if (pitch_ != pitch && stream_->voice) FAudioSourceVoice_SetFrequencyRatio(stream_->voice, pitch, FAUDIO_COMMIT_NOW);
  pitch_ = pitch;
}

void AudioVoice::SetLowPass(float hz) {
  if (!stream_) return;
  std::lock_guard lock(stream_->shared.mutex);
  stream_->shared.lowPass = hz;
}

void AudioVoice::SetCallback(std::shared_ptr<SampleCallback> callback) {
  if (!stream_) return;
  std::lock_guard lock(stream_->shared.mutex);
  stream_->shared.callback = std::move(callback);
}

void AudioVoice::SetOutput(AudioMixerGroup* group, std::span<const float> matrix, float reverbSend) {
  if (!engine_ || !stream_ || !stream_->voice) return;
  AudioMixer& mixer = engine_->Mixer();
  FAudioVoice* dest = group ? group->Impl().voice : mixer.Master().Impl().voice;
  FAudioVoice* reverb = mixer.Impl().reverbVoice;
  // The destinations are set on the first call and when the group changes; the levels below are
  // refreshed on each call that brings a full matrix.
  if (!routed_ || group != group_) {
    FAudioSendDescriptor sends[2] = {{0, dest}, {0, reverb}};
    FAudioVoiceSends list{reverb ? 2u : 1u, sends};
    FAudioVoice_SetOutputVoices(stream_->voice, &list);
    group_ = group;
    routed_ = true;
  }
  // A stereo voice needs 2 x 2 = 4 gains; with fewer, the routing above stands and the levels stay
  // as they were.
  if (matrix.size() < static_cast<size_t>(2 * channels_)) return;
  FAudioVoice_SetOutputMatrix(stream_->voice, dest, static_cast<uint32_t>(channels_), 2, matrix.data(), FAUDIO_COMMIT_NOW);
  if (reverb) {
    // Room for two outputs times the eight channels a clip can have at most.
    float send[16];
    for (int i = 0; i < 2 * channels_; ++i) send[i] = matrix[static_cast<size_t>(i)] * reverbSend;
    FAudioVoice_SetOutputMatrix(stream_->voice, reverb, static_cast<uint32_t>(channels_), 2, send, FAUDIO_COMMIT_NOW);
  }
}

// ---------------------------------------------------------------------------------------------

void AudioEngine::UseDriver(const char* name) {
  const char* current = SDL_GetCurrentAudioDriver();
  // SDL audio is restarted only for a different driver, since quitting it would close whatever is
  // open.
  if (current && std::strcmp(current, name) == 0) return;
  SDL_AudioQuit();
  if (SDL_AudioInit(name) != 0) {
    Log::Warning(std::string("[Audio] no audio driver ") + name + ", using SDL's choice");
    SDL_AudioInit(nullptr);
  }
}

AudioEngine& AudioEngine::Instance() {
  if (!g_instance) throw std::logic_error("no audio engine");
  return *g_instance;
}

bool AudioEngine::HasInstance() { return g_instance != nullptr; }

// FAudio calls this on the mixing thread for every block; it hands us the mixer function, which
// offline mode then runs itself from Render().
struct EngineProcedure {
  static void Run(void (*defaultProc)(FAudio*, float*), FAudio* audio, float* output, void* user) {
    auto* self = static_cast<AudioEngine*>(user);
    self->impl_->defaultProc.store(defaultProc, std::memory_order_release);
    // Zero until the constructor has finished its setup. The acquire pairs with the release store
    // there, so a nonzero value also makes the mixer and the offline flag visible.
    const int frames = self->procFrames_.load(std::memory_order_acquire);
    if (frames == 0) {
      // Still starting: nothing but the master voice exists, so this mixes silence.
      std::lock_guard lock(self->renderMutex_);
      defaultProc(audio, output);
      return;
    }
    // Offline, the device thread only plays silence, and Render alone advances the mix and the
    // clock.
    if (self->procOffline_.load(std::memory_order_relaxed)) {
      std::memset(output, 0, sizeof(float) * static_cast<size_t>(frames) * 2);
      return;
    }
    // Voices are filled before the mix that consumes them, and the clock moves after it, so
    // framesMixed_ is the block's first frame while PrepareBlock runs.
    self->PrepareBlock();
    defaultProc(audio, output);
    self->framesMixed_.fetch_add(frames, std::memory_order_acq_rel);
  }
};

namespace {

bool CreateFAudio(detail::EngineImpl& impl, AudioEngine* self) {
  if (FAudioCreate(&impl.audio, 0, FAUDIO_DEFAULT_PROCESSOR) != 0) {
    impl.audio = nullptr;
    return false;
  }
  // Installed before a mastering voice exists, so that even the first device callback goes through
  // EngineProcedure.
  FAudio_SetEngineProcedureEXT(impl.audio, reinterpret_cast<FAudioEngineProcedureEXT>(&EngineProcedure::Run), self);
  return true;
}

}  // namespace

AudioEngine::AudioEngine(AudioEngineOptions options)
    : options_(std::move(options)), impl_(std::make_unique<detail::EngineImpl>()) {
  if (g_instance) throw std::logic_error("audio engine exists");
  // Offline rendering needs no real sound device, so it falls back to the dummy driver unless one
  // is named.
  std::string driver = options_.offline && options_.driver.empty() ? "dummy" : options_.driver;
  // Our own hold on SDL audio for the engine's life, so the driver can be picked without
  // global hints; FAudio's own SDL_InitSubSystem then finds it running.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) throw std::runtime_error("audio device failed");
  if (!driver.empty()) UseDriver(driver.c_str());
  detail::EngineImpl& impl = *impl_;
  if (!CreateFAudio(impl, this)) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    throw std::runtime_error("audio engine failed");
  }
  FAudioMasteringVoice* master = nullptr;
  const auto rate = static_cast<uint32_t>(options_.sampleRate);
  uint32_t rc = FAudio_CreateMasteringVoice(impl.audio, &master, 2, rate, 0, 0, nullptr);
  if (rc != 0 && !options_.offline && driver != "dummy") {
    // No usable device: keep the game running on the dummy driver.
    Log::Warning("[Audio] no sound device, running silent");
    // The FAudio object must go before UseDriver shuts SDL audio down beneath it; a new one is
    // then created on the dummy driver.
    FAudio_Release(impl.audio);
    UseDriver("dummy");
    if (!CreateFAudio(impl, this)) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      throw std::runtime_error("audio engine failed");
    }
    rc = FAudio_CreateMasteringVoice(impl.audio, &master, 2, rate, 0, 0, nullptr);
  }
  if (rc != 0) {
    FAudio_Release(impl.audio);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    throw std::runtime_error("audio device failed");
  }
  impl.master = master;
  uint32_t num = 0, den = 0;
  FAudio_GetProcessingQuantum(impl.audio, &num, &den);
  // The quantum is a fraction of a second, frames over rate: 480 / 48000 is a 10 ms block.
  blockFrames_ = num > 0 ? static_cast<int>(num) : 480;
  FAudioVoiceDetails details{};
  FAudioVoice_GetVoiceDetails(master, &details);
  // The rate the master voice really runs at is used, because all pitch ratios and start times
  // depend on it.
  sampleRate_ = details.InputSampleRate > 0 ? static_cast<int>(details.InputSampleRate) : options_.sampleRate;
  g_instance = this;
  {
    std::lock_guard lock(renderMutex_);  // not while the device thread is inside the mixer
    mixer_ = std::make_unique<AudioMixer>(*this);
  }
  procOffline_.store(options_.offline, std::memory_order_relaxed);
  // Must come last: this store lets the device thread start preparing and mixing blocks, so the
  // mixer and procOffline_ have to be in place.
  procFrames_.store(blockFrames_, std::memory_order_release);
  if (options_.offline) {
    // The mixer function is handed to us on the device thread's first call; wait for it.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Render calls this function pointer directly, so construction doesn't succeed without it;
    // after five seconds everything is torn down and an exception is thrown.
    while (!impl.defaultProc.load() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!impl.defaultProc.load()) {
      mixer_.reset();
      g_instance = nullptr;
      FAudioVoice_DestroyVoice(master);
      FAudio_Release(impl.audio);
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      throw std::runtime_error("audio engine did not start");
    }
  }
}

AudioEngine::~AudioEngine() {
  FAudio_StopEngine(impl_->audio);
  {
    std::lock_guard lock(voicesMutex_);
    // Source voices go before the mixer and the master voice they send to. Detaching also clears
    // their engine pointer, so voices destroyed later don't call back into a dead engine.
    for (AudioVoice* v : voices_) v->Detach();
    voices_.clear();
  }
  mixer_.reset();
  FAudioVoice_DestroyVoice(impl_->master);
  FAudio_Release(impl_->audio);  // closes the SDL device and joins its thread
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_instance = nullptr;
}

std::vector<float> AudioEngine::Render(int frames) {
  if (!options_.offline) throw std::logic_error("not offline");
  std::lock_guard lock(renderMutex_);
  auto proc = impl_->defaultProc.load();
  std::vector<float> block(static_cast<size_t>(blockFrames_) * 2);
  // The mix advances in whole blocks, and the surplus waits for the next call: 1000 frames at a
  // block of 480 take three blocks, and 440 frames are left over. A negative count yields an empty
  // result.
  while (leftover_.size() < static_cast<size_t>(std::max(frames, 0)) * 2) {
    std::fill(block.begin(), block.end(), 0.0f);
    PrepareBlock();
    proc(impl_->audio, block.data());
    // The clock counts mixed blocks, so it can be ahead of the frames returned so far.
    framesMixed_.fetch_add(blockFrames_, std::memory_order_acq_rel);
    leftover_.insert(leftover_.end(), block.begin(), block.end());
  }
  std::vector<float> out(leftover_.begin(), leftover_.begin() + static_cast<std::ptrdiff_t>(std::max(frames, 0)) * 2);
  leftover_.erase(leftover_.begin(), leftover_.begin() + static_cast<std::ptrdiff_t>(out.size()));
  return out;
}

std::unique_ptr<AudioVoice> AudioEngine::CreateVoice(std::shared_ptr<const AudioClip> clip) {
  std::unique_ptr<AudioVoice> v(new AudioVoice());
  v->engine_ = this;
  v->clip_ = clip;
  // A voice without a clip is stereo at the output rate, so at pitch 1 its callback supplies one
  // frame per output frame.
  v->channels_ = clip ? clip->Channels() : 2;
  v->frequency_ = clip ? clip->Frequency() : sampleRate_;
  v->stream_ = std::make_unique<AudioVoice::Stream>();
  auto& s = *v->stream_;
  s.engine = this;
  s.clip = clip;
  s.channels = v->channels_;
  s.frequency = v->frequency_;
  // Reserved up front so that fills normally don't allocate on the mixing thread: pitch 8 at the
  // output rate needs 480 x 8 + 8 = 3848 of the 7680 frames held.
  for (auto& r : s.ring) r.reserve(static_cast<size_t>(blockFrames_) * 16 * static_cast<size_t>(s.channels));

  FAudioWaveFormatEx fmt{};
  fmt.wFormatTag = FAUDIO_FORMAT_IEEE_FLOAT;
  fmt.nChannels = static_cast<uint16_t>(s.channels);
  fmt.nSamplesPerSec = static_cast<uint32_t>(s.frequency);
  fmt.wBitsPerSample = 32;
  fmt.nBlockAlign = static_cast<uint16_t>(4 * s.channels);
  fmt.nAvgBytesPerSec = fmt.nSamplesPerSec * fmt.nBlockAlign;
  FAudioVoiceSends sends{0, nullptr};  // routed by SetOutput; silent until then
  if (FAudio_CreateSourceVoice(impl_->audio, &s.voice, &fmt, 0, 8.0f, nullptr, &sends, nullptr) != 0) {
    Log::Error("[Audio] cannot create a voice");
    s.voice = nullptr;
    // The caller still gets a voice object, but an unregistered one that is never filled; without
    // an engine pointer its destructor skips Forget.
    v->engine_ = nullptr;
    return v;
  }
  {
    // Registered only once fully set up, since the mixing thread may fill it from the next block
    // on.
    std::lock_guard lock(voicesMutex_);
    voices_.push_back(v.get());
  }
  // Started once and left running: silence comes from an empty queue, not from stopping the FAudio
  // voice.
  FAudioSourceVoice_Start(s.voice, 0, FAUDIO_COMMIT_NOW);
  return v;
}

void AudioEngine::PrepareBlock() {
  const int64_t start = framesMixed_.load(std::memory_order_acquire);
  // Held for the whole pass, so creating or forgetting a voice waits until no fill is in progress.
  std::lock_guard lock(voicesMutex_);
  for (AudioVoice* v : voices_)
    if (v->stream_ && v->stream_->voice) v->stream_->TopUp(start, blockFrames_);
}

void AudioEngine::Forget(AudioVoice* v) {
  std::lock_guard lock(voicesMutex_);
  voices_.erase(std::remove(voices_.begin(), voices_.end(), v), voices_.end());
}

}  // namespace engine
