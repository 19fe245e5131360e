#pragma once
// A video on screen and in the speakers. The component owns a VideoPlayer and, every frame,
// advances it, copies each new picture into Texture() (one Texture2D for the component's life,
// resized to the video: give it to a RawImage or a material once) and moves the decoded sound
// into a VideoAudioBuffer that the audio output's sample callback plays on the audio thread.
//
// The clock: while the sound plays, the video follows the audio source (its time advances by
// the frames the source has played), so picture, sound and anything that reads the source's
// Time() (subtitles) stay together; with no audio output, no sound track or no audio engine it
// runs on the frame's unscaled time. The component starts, pauses and stops its audio output
// with the player; the output should be a source without a clip of its own. Main thread only,
// except the sample callback.
//
// The player's everyday controls are mirrored here, so code that also shows UI widgets need not
// include VideoPlayer.h (its picture type shares the name of the UI's Picture widget).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {

class AudioSource;
class VideoAudioBuffer;
class VideoPlayer;

class VideoTexture : public Component {
 public:
  VideoTexture();
  ~VideoTexture() override;

  /// The player itself (include engine/platform/VideoPlayer.h to use it).
  VideoPlayer& Player() { return *player_; }
  const VideoPlayer& Player() const { return *player_; }

  // The player's controls (see VideoPlayer for each).
  void SetUrl(std::filesystem::path file);
  const std::filesystem::path& Url() const;
  void SetLooping(bool loop);
  bool IsLooping() const;
  /// Opens the file in the background; PrepareCompleted() follows on a later MainThreadQueue poll.
  void Prepare();
  bool IsPrepared() const;
  /// Starts or resumes (preparing first when needed); the sound follows.
  void Play();
  void Pause();
  /// Stops, rewinds and releases the decoder; the sound stops with it.
  void Stop();
  bool IsPlaying() const;
  /// The video's clock and length in seconds.
  double Time() const;
  double Length() const;
  /// The picture's size in pixels once prepared (0 before).
  int Width() const;
  int Height() const;
  bool HasAudio() const;
  Event<>& PrepareCompleted();
  Event<>& LoopPointReached();
  Event<const std::string&>& ErrorReceived();

  /// Where the pictures land: black 1x1 until the first picture, then the video's size (RGBA32,
  /// no mipmaps, clamped). The same object for the component's life.
  const std::shared_ptr<Texture2D>& Texture() const { return texture_; }
  /// Pictures copied into Texture() so far.
  int64_t FramesUploaded() const { return framesUploaded_; }

  /// Sends the video's sound to `source` (null: none) by taking its sample callback; a source
  /// given up gets its callback cleared and is stopped. Set it before the player prepares, so
  /// the sound is decoded at the mixer's rate.
  void SetAudioOutput(AudioSource* source);
  AudioSource* AudioOutput() const { return output_.Get(); }
  /// True while the video's clock follows the audio output.
  bool FollowsAudio() const { return followsAudio_; }
  /// The hand-over buffer between the frame loop and the audio thread.
  const VideoAudioBuffer& AudioBuffer() const { return *buffer_; }

  void FrameTick() override;
  void OnDeactivated() override;
  void OnDestroyed() override;

 private:
  double SyncSound(double frameSeconds);
  void StopSound();
  void PumpSound(bool keep);
  void Release();

  std::unique_ptr<VideoPlayer> player_;
  std::shared_ptr<Texture2D> texture_;
  std::shared_ptr<VideoAudioBuffer> buffer_;  // shared with the callback on the audio thread
  Ref<AudioSource> output_;
  bool soundStarted_ = false;
  bool followsAudio_ = false;
  int64_t lastSourceFrames_ = 0;
  bool pictureDirty_ = false;
  int64_t framesUploaded_ = 0;
  std::vector<float> pcm_;
  std::vector<uint8_t> rows_;
};

}  // namespace engine
