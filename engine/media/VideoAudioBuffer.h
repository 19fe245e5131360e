#pragma once
// The hand-over of a video's sound from the main thread, which decodes it, to the audio thread,
// which plays it through an audio source's sample callback. A fixed ring of interleaved float
// frames under one short lock: the audio thread neither allocates nor waits on decoding.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

namespace engine {

class VideoAudioBuffer {
 public:
  /// A ring of `capacityFrames` frames of `channels` interleaved floats (both at least 1).
  explicit VideoAudioBuffer(int channels = 2, size_t capacityFrames = 48000);

  int Channels() const { return channels_; }
  size_t CapacityFrames() const { return capacity_; }

  /// Main thread: appends whole frames of `interleaved` (a trailing partial frame is ignored).
  /// When the ring is full the oldest frames make room and are counted in FramesDropped().
  void Write(std::span<const float> interleaved);
  /// Audio thread: fills `out` (interleaved, `channels` per frame) with the oldest frames and
  /// zeros where the ring runs dry (counted in FramesShort()). Returns the frames taken from
  /// the ring. A block of another channel count is left silent. Never allocates.
  size_t Read(std::span<float> out, int channels);
  /// Drops everything queued (a new start, a stop).
  void Clear();

  size_t FramesQueued() const;
  int64_t FramesDropped() const;
  int64_t FramesShort() const;

 private:
  const int channels_;
  const size_t capacity_;
  mutable std::mutex mutex_;
  std::vector<float> ring_;
  size_t head_ = 0;   // frame index of the oldest queued frame
  size_t count_ = 0;  // frames queued
  int64_t dropped_ = 0;
  int64_t short_ = 0;
};

}  // namespace engine
