#pragma once
// An ambience bed: a looping emitter that starts silent on its first frame and keeps playing for
// the whole level; the ambience zones fade its run-time volume in and out. The fade moves as the
// square root of its progress, fast at first and settling gently. Main thread only.
#include "audio/Sound2.h"

namespace FloppetAPI {

class AmbienceSource : public Sound2 {
 public:
  /// 1 / duration of the running fade.
  float transitionSpeed = 1e7f;
  /// Progress of the running fade, 0..1; 1 when none runs.
  float transitionPhase = 0;
  float transitionFrom = 0, transitionTo = 0;

  /// Fades the run-time volume from where it stands to `volume` over `duration` seconds; a new
  /// fade continues from the value reached. A duration of 0 or less lands on `volume` in the
  /// next frame (a zero would otherwise divide by zero and leave the zone half switched).
  void FadeVolume(float volume, float duration);

  void OnFirstFrame() override;
  void FrameTick() override;
};

}  // namespace FloppetAPI
