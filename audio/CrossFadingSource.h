#pragma once
// Plays one clip at a time on two audio sources of its object: the next clip is queued and
// cross-faded in with a constant-power law (gains sqrt(t/D) and sqrt(1 - t/D)) after a chosen
// delay, and the whole output can ramp down to a pause (1 s) and back up (3 s). The sound of a
// moving mechanism's motor is built on it (ServoSound). Main thread only.
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

class CrossFadingSource : public engine::Component {
 public:
  using ClipPtr = std::shared_ptr<const engine::AudioClip>;

  /// The active sources on the object and below it, collected when built; 0 and 1 are used.
  std::vector<engine::Ref<engine::AudioSource>> sources;
  int active = 1, inactive = 0;
  /// Clock of the queued or running crossfade: negative while it waits, 0 at its start.
  float fadeTime = 0;
  /// 0 while none is queued or running.
  float fadeDuration = 0, fadeInDuration = 0, fadeOutDuration = 0;
  float pauseVol = 1;
  /// -1 while pausing, 1/3 while resuming, 0 at rest.
  float pauseSpeed = 0;
  float activeVolume = 0, inactiveVolume = 0;
  ClipPtr queuedClip;
  float queuedVolume = 0;
  bool queuedLoop = false;
  bool isPlaying = false;
  bool isSourcePaused = false;

  engine::AudioSource* activeSource() const;

  /// Starts `clip` on the active source at once and cancels a queued or running crossfade.
  void Play(ClipPtr clip, float volume, bool loop);
  /// Queues `clip`: after `after` seconds it fades in while the current clip fades out, both
  /// over `duration`. A crossfade of duration 0 never starts. Replaces one already queued.
  void CrossFade(ClipPtr clip, float volume, bool loop, float after, float duration);
  void CrossFade(ClipPtr clip, float volume, bool loop, float after, float duration, float outDuration,
                 float inDuration);
  /// Stops both sources; a queued crossfade stays queued.
  void Stop();
  void SetPitch(float pitch);
  void PlayOneShot(ClipPtr clip, float volume);
  void Pause();
  void Resume();

  void OnBuilt() override;
  void FrameTick() override;

 private:
  engine::AudioSource* At(int index) const;
};
