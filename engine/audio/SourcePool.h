#pragma once
// A pool of audio sources, each on its own child object ("pooled audio") of the pool's root
// object and carrying a low-pass filter beside it. Sources come back either at once (stopped,
// clip cleared, looping off, under the root again) or once they have finished playing. Sources
// destroyed elsewhere are skipped. Main thread only.
#include <deque>
#include <vector>

#include "engine/scene/Ref.h"

namespace engine {

class AudioSource;
class Object;

class SourcePool {
 public:
  explicit SourcePool(Object& root) : root_(&root) {}

  /// A free source, else a parked one that has stopped, else a new one. Null only when the
  /// root object is gone.
  AudioSource* Acquire();
  void Release(AudioSource& source);
  /// Leaves the source playing where it is; it becomes free once it has stopped.
  void ReleaseWhenDone(AudioSource& source);
  /// Sources the pool has made.
  int Created() const { return created_; }
  int Free() const { return static_cast<int>(free_.size()); }

 private:
  Ref<Object> root_;
  std::deque<Ref<AudioSource>> free_;
  std::vector<Ref<AudioSource>> finishing_;
  int created_ = 0;
};

}  // namespace engine
