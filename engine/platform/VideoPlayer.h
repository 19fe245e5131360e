#pragma once
// Plays a video file (tutorial screens, the video log). `Prepare()` opens and probes the file on a
// worker thread and raises `PrepareCompleted` on the main thread (through MainThreadQueue::Poll);
// the frame loop then calls `Update(deltaSeconds)`, which advances the playback clock while
// playing and decodes up to it: the newest picture is in `CurrentFrame()` (RGBA32, for the
// renderer to upload) and the first audio track is decoded to interleaved float PCM at
// AudioSampleRate() (kAudioSampleRate unless set) / kAudioChannels, which an audio source pulls
// with `ReadAudio`.
// Everything but the worker's open runs on the main thread.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <thread>

#include "engine/core/Event.h"
#include "engine/platform/Picture.h"

namespace engine {

class VideoPlayer {
 public:
  static constexpr int kAudioSampleRate = 48000;
  static constexpr int kAudioChannels = 2;

  VideoPlayer();
  ~VideoPlayer();
  VideoPlayer(const VideoPlayer&) = delete;
  VideoPlayer& operator=(const VideoPlayer&) = delete;

  void SetUrl(std::filesystem::path file);
  const std::filesystem::path& Url() const { return url_; }
  /// The rate the sound is decoded to (the mixer's, so it plays at its pitch); 8000..192000 Hz,
  /// values outside are clamped. Takes effect at the next Prepare().
  void SetAudioSampleRate(int hz);
  int AudioSampleRate() const { return audioRate_; }
  void SetLooping(bool loop) { looping_ = loop; }
  bool IsLooping() const { return looping_; }

  /// Opens the file in the background; `PrepareCompleted` or `ErrorReceived` follows on a later
  /// Poll. A second call while preparing or prepared does nothing.
  void Prepare();
  bool IsPrepared() const;
  /// Starts or resumes; prepares first when needed and starts once prepared.
  void Play();
  void Pause();
  /// Stops, rewinds and releases the decoder (IsPrepared becomes false, as after a fresh start).
  void Stop();
  bool IsPlaying() const { return playing_; }

  /// Advances the clock by `deltaSeconds` while playing and decodes up to it.
  void Update(double deltaSeconds);

  /// Playback position in seconds.
  double Time() const { return time_; }
  /// Length of the file in seconds (0 until prepared or when unknown).
  double Length() const;
  double FrameRate() const;
  int Width() const;
  int Height() const;
  bool HasAudio() const;

  /// The newest decoded picture (empty before the first frame).
  const Picture& CurrentFrame() const { return frame_; }
  /// Pictures decoded since the last rewind.
  int64_t FramesDecoded() const { return framesDecoded_; }

  /// Decoded audio waiting to be played, in samples per channel.
  size_t AudioFramesAvailable() const;
  /// Moves up to `out.size() / kAudioChannels` frames of PCM into `out`; returns the frames moved.
  size_t ReadAudio(std::span<float> out);
  /// Audio frames decoded since the last rewind (whether or not read yet).
  int64_t AudioFramesDecoded() const { return audioFramesDecoded_; }

  Event<> PrepareCompleted;
  Event<const std::string&> ErrorReceived;
  /// Raised when playback reaches the end (before it wraps around when looping).
  Event<> LoopPointReached;
  /// Raised each time `CurrentFrame()` changes.
  Event<> FrameReady;

  struct Decoder;  // the libav state, defined in the source

 private:
  void OnPrepared(std::unique_ptr<Decoder> decoder, std::string error);
  void JoinWorker();
  bool DecodeUntil(double t);  // false at the end of the file
  void Rewind();

  std::filesystem::path url_;
  bool looping_ = false;
  int audioRate_ = kAudioSampleRate;
  int preparedRate_ = kAudioSampleRate;  // the rate of the decoder in use
  bool playing_ = false;
  bool preparing_ = false;
  bool playWhenPrepared_ = false;
  double time_ = 0.0;
  int64_t framesDecoded_ = 0;
  int64_t audioFramesDecoded_ = 0;
  Picture frame_;
  std::unique_ptr<Decoder> decoder_;
  std::thread worker_;
  std::shared_ptr<VideoPlayer*> self_;  // lets a late completion find out the player is gone
};

}  // namespace engine
