#pragma once
// The shared pool of audio sources the sound emitters borrow. Each source lives on its own child
// object "pooled audio" of the pool's object with a low-pass filter beside it. Taking prefers a
// free source (oldest first), then a parked one that has stopped, then makes a new one; there is
// no limit. Main thread only.
#include <memory>

#include "engine/scene/Component.h"

namespace engine {
class AudioSource;
class SourcePool;
}  // namespace engine

class SoundSourcePool : public engine::Component {
 public:
  /// The pool built last; never cleared (reads null once its object is gone).
  static engine::Ref<SoundSourcePool> instance;

  SoundSourcePool();
  ~SoundSourcePool() override;

  /// A source ready to play; never null while the pool's object lives.
  engine::AudioSource* GetAudioSource();
  /// Back to the free queue at once: stopped, clip cleared, looping off, under the pool again
  /// (its level, pitch, group, distance and curves stay as they were).
  void ReleaseAudioSource(engine::AudioSource& source);
  /// Parks a playing source where it is; it is taken again once it has stopped.
  void ReleaseAudioSourceOnComplete(engine::AudioSource& source);
  /// Sources this pool has made so far.
  int Created() const;

  void OnBuilt() override;

 private:
  std::unique_ptr<engine::SourcePool> pool_;
};
