/*
 * Moves interleaved samples through a ring whose positions and counts are in frames, multiplied by
 * the channel count only when samples are touched. Write appends at head_ + count_ and Read takes
 * from head_, both under the mutex, so count_ never exceeds capacity_.
 */
#include "engine/media/VideoAudioBuffer.h"

#include <algorithm>

namespace engine {

// ring_ is sized from the two members before it, which relies on their declaration order.
VideoAudioBuffer::VideoAudioBuffer(int channels, size_t capacityFrames)
    : channels_(std::max(channels, 1)),
      capacity_(std::max<size_t>(capacityFrames, 1)),
      ring_(capacity_ * static_cast<size_t>(channels_)) {}

void VideoAudioBuffer::Write(std::span<const float> interleaved) {
  const size_t ch = static_cast<size_t>(channels_);
  size_t frames = interleaved.size() / ch;
  if (frames == 0) return;
  std::lock_guard lock(mutex_);
  if (frames > capacity_) {
    // More than the ring holds: only the newest frames can stay.
    dropped_ += static_cast<int64_t>(frames - capacity_);
    interleaved = interleaved.subspan((frames - capacity_) * ch);
    frames = capacity_;
  }
  const size_t room = capacity_ - count_;
  if (frames > room) {
    const size_t drop = frames - room;
    // With room for 8, 6 queued and 4 arriving, the 2 oldest frames go and the ring ends up full.
    head_ = (head_ + drop) % capacity_;
    count_ -= drop;
    dropped_ += static_cast<int64_t>(drop);
  }
  size_t tail = (head_ + count_) % capacity_;
  size_t done = 0;
  while (done < frames) {
    // A block that crosses the end of the ring takes a second pass from index 0.
    const size_t n = std::min(frames - done, capacity_ - tail);
    std::copy_n(interleaved.begin() + static_cast<std::ptrdiff_t>(done * ch), n * ch,
                ring_.begin() + static_cast<std::ptrdiff_t>(tail * ch));
    done += n;
    tail = (tail + n) % capacity_;
  }
  count_ += frames;
}

size_t VideoAudioBuffer::Read(std::span<float> out, int channels) {
  if (channels != channels_) {
    // The queue and the shortfall count stay as they were.
    std::fill(out.begin(), out.end(), 0.0f);
    return 0;
  }
  const size_t ch = static_cast<size_t>(channels_);
  const size_t want = out.size() / ch;
  std::lock_guard lock(mutex_);
  const size_t frames = std::min(want, count_);
  size_t done = 0;
  while (done < frames) {
    const size_t n = std::min(frames - done, capacity_ - head_);
    std::copy_n(ring_.begin() + static_cast<std::ptrdiff_t>(head_ * ch), n * ch,
                out.begin() + static_cast<std::ptrdiff_t>(done * ch));
    done += n;
    head_ = (head_ + n) % capacity_;
  }
  count_ -= frames;
  // Also clears a trailing partial frame, which want leaves out.
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(frames * ch), out.end(), 0.0f);
  short_ += static_cast<int64_t>(want - frames);
  return frames;
}

void VideoAudioBuffer::Clear() {
  std::lock_guard lock(mutex_);
  // The old samples stay in ring_ but can no longer be reached; the dropped and short totals carry
  // on.
  head_ = 0;
  count_ = 0;
}

size_t VideoAudioBuffer::FramesQueued() const {
  std::lock_guard lock(mutex_);
  return count_;
}

int64_t VideoAudioBuffer::FramesDropped() const {
  std::lock_guard lock(mutex_);
  return dropped_;
}

int64_t VideoAudioBuffer::FramesShort() const {
  std::lock_guard lock(mutex_);
  return short_;
}

}  // namespace engine
