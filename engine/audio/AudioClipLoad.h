#pragma once
// One clip decoded from a file on a worker thread, so a long file does not stall the frame. The
// caller polls IsDone (a routine waits on it frame by frame) and then takes the clip. The worker
// shares only the finished clip, published through an atomic flag; the request joins its worker
// when it is destroyed, so a request dropped mid-load waits for that one file.
#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>

#include "engine/core/FrameLockstep.h"

namespace engine {

class AudioClip;

class AudioClipLoad {
 public:
  /// Starts decoding `path` (any format AudioClip::LoadFile reads) at once. The path is read
  /// as a local file, never as a URL.
  static std::shared_ptr<AudioClipLoad> Start(std::filesystem::path path);
  ~AudioClipLoad();
  AudioClipLoad(const AudioClipLoad&) = delete;
  AudioClipLoad& operator=(const AudioClipLoad&) = delete;

  /// True once the worker has finished, whether or not the file could be read (main thread).
  /// With the worker lockstep on, the first poll waits for the worker.
  bool IsDone() const {
    if (FrameLockstep::On()) done_.wait(false, std::memory_order_acquire);
    return done_.load(std::memory_order_acquire);
  }
  /// The decoded clip once done; null before that and when the file could not be read (an
  /// error is then in the log, as for AudioClip::LoadFile).
  std::shared_ptr<AudioClip> Clip() const { return IsDone() ? clip_ : nullptr; }
  const std::filesystem::path& Path() const { return path_; }

 private:
  explicit AudioClipLoad(std::filesystem::path path) : path_(std::move(path)) {}
  std::filesystem::path path_;
  std::shared_ptr<AudioClip> clip_;  // written by the worker before done_ is set
  std::atomic<bool> done_{false};
  std::thread worker_;
};

}  // namespace engine
