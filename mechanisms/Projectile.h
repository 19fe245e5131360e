#pragma once
// Projectile: a thrown object that explodes once on hitting anything tagged "Explodable",
// throwing every explodable body within 3 units. The explosion happens in the physics step after
// the contact; a level restart arms it again.
#include "core/IReset.h"
#include "engine/scene/Component.h"

class Projectile : public engine::Component, public IReset {
 public:
  static constexpr float kRadius = 3.0f;
  static constexpr float kUpwardsModifier = 0.5f;

  float explodeForce = 1000;
  bool explode = false;
  bool exploded = false;

  float ExplodeForce() const { return explodeForce; }
  void SetExplodeForce(float v) { explodeForce = v; }

  void OnContactEnter(const engine::Contact& contact) override;
  void PhysicsTick() override;
  void ResetState(int checkpoint) override;
  /// The bodies the last explosion pushed (each once, however many colliders it has).
  int pushed = 0;
};
