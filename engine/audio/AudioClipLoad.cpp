/*
 * Runs AudioClip::LoadFile on a thread owned by the request, then publishes the result through
 * done_.
 */
#include "engine/audio/AudioClipLoad.h"

#include "engine/audio/AudioClip.h"

namespace engine {

std::shared_ptr<AudioClipLoad> AudioClipLoad::Start(std::filesystem::path path) {
  std::shared_ptr<AudioClipLoad> load(new AudioClipLoad(std::move(path)));
  // A raw pointer suffices because the destructor joins; a shared one could make the worker
  // destroy the request and join itself.
  AudioClipLoad* self = load.get();
  self->worker_ = std::thread([self] {
    self->clip_ = AudioClip::LoadFile(self->path_);
    self->done_.store(true, std::memory_order_release);
    self->done_.notify_all();
  });
  return load;
}

AudioClipLoad::~AudioClipLoad() {
  if (worker_.joinable()) worker_.join();
}

}  // namespace engine
