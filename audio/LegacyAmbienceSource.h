#pragma once
// The older ambience design's loop: a plain audio source on the same object whose volume set in
// the level is its full volume. It is silent until a mix brings it in, then fades with a square
// root of its progress. Main thread only.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class AudioSource;
}

class AmbienceSource : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> audiosource;
  /// The source's volume as set in the level, read when enabled.
  float originalVolume = 1;
  float transitionSpeed = 1e7f;
  float transitionPhase = 0;
  float transitionFrom = 0, transitionTo = 0;

  /// Fades to `volume` x originalVolume over `duration` seconds from the present volume; a
  /// duration of 0 or less lands at once (next frame).
  void FadeVolume(float volume, float duration);

  void OnActivated() override;
  void FrameTick() override;
};
