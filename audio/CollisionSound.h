#pragma once
// A body's own knock: plays the first emitter on the object (or below it) once per contact that
// hits hard enough, louder the harder, between minImpulse (silent) and maxImpulse (full). Either
// only the players' figures set it off (acceptPlayer) or only the colliders listed in
// acceptColliders do; a list left empty sets off nothing, and a player's collider never counts
// for the list. Two knocks are at least minDelay apart. It sends nothing: every peer sees its own
// contacts. Main thread only.
#include <vector>

#include "core/IReset.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Sound2;
namespace engine {
class Collider;
}

class CollisionSound : public engine::Component, public IReset {
 public:
  bool acceptPlayer = false;
  std::vector<engine::Ref<engine::Collider>> acceptColliders;
  float minImpulse = 0;
  float maxImpulse = 0;
  /// Knocks quieter than this (0..1) are not played.
  float minVolume = 0;
  /// Seconds.
  float minDelay = 0.2f;
  /// Game time of the last knock, seconds.
  float lastSoundTime = 0;
  engine::Ref<Sound2> sound;

  /// The loudness 0..1 of a contact of impulse magnitude `impulse`: the place of `impulse`
  /// between minImpulse and maxImpulse. Bounds that meet (or cross) give full loudness to
  /// anything that reaches minImpulse rather than dividing by nothing.
  float VolumeOf(float impulse) const;
  /// Whether a contact with `other` may set the knock off.
  bool Accepts(const engine::Collider& other) const;

  void OnBuilt() override;
  void OnContactEnter(const engine::Contact& contact) override;
  void ResetState(int checkpoint) override;
};
