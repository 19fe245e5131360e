#pragma once
// A trigger volume that plays a one-shot when a collider enters it: a body splashing into water.
// The emitter is the Sound2 on the same object; with `acceptedColliders` listed only those count,
// an empty list lets any collider in. Two entries closer than minDelay seconds make one sound.
// The colliders of the body the volume itself rides on never count. It sends nothing: every
// peer sees its own bodies enter.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Collider;
}

class TriggerEnterSound : public engine::Component {
 public:
  /// Kept with the level; the one-shot always plays at volume 1.
  float volume = 1;
  std::vector<engine::Ref<engine::Collider>> acceptedColliders;
  /// Seconds.
  float minDelay = 0.2f;
  /// Game time of the last sound, seconds.
  float lastSoundTime = 0;

  /// The one-shot plays where the collider entered (its body's position), so a splash is heard
  /// at the body rather than at the middle of the pond.
  void OnZoneEnter(engine::Collider& other) override;
};
