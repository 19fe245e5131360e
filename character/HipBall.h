#pragma once
// The ball the figure rolls on under its hips (the figure's root object; Ragdoll::BindBall
// springs it to the hips). Its contacts let the figure walk up steps and ledges: when an
// obstacle pushes the ball back against the walk and a probe finds a step there (a flat top just
// ahead and above the contact, a steep face just behind and below it), the ball is kicked up by
// 1.5 times the horizontal push and forward by half of it; a figure holding on with both hands
// is helped in the same way by the mean forward reach of its hands. The reaction goes to what
// the figure stands on. It also stamps the game time of the last upward contact impulse on the
// ground, which lets the legs jump shortly after leaving the ground.
#include <cstdint>

#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Floppet;
class Ragdoll;

class Ball : public engine::Component {
 public:
  /// Kick strength of a found step (times the horizontal impulse).
  static constexpr float kStepKick = 1.5f;
  /// How far ahead / above (times the walk vector, and up) the probes start, and their length.
  static constexpr float kProbeOffset = 0.07f;
  static constexpr float kProbeLength = 0.1f;

  /// Layers the step probes look at (the figure's own parts are skipped on any layer).
  uint32_t collisionLayers = engine::kAllLayers;
  /// The figure on this object and its ragdoll (found at activation).
  engine::Ref<Floppet> floppet;
  engine::Ref<Ragdoll> ragdoll;
  /// Physics time (engine::Time::FixedTime, seconds) of the last contact whose impulse had an
  /// upward part while the figure was on the ground: a time stamp, not a duration.
  float timeSinceLastNonzeroImpulse = 0;

  void OnActivated() override;
  void OnContactEnter(const engine::Contact& contact) override;
  void OnContactStay(const engine::Contact& contact) override;

 private:
  void HandleCollision(const engine::Contact& contact);
  /// The probe hit nearest along the ray that is not part of this figure.
  bool Probe(const engine::Vector3& origin, const engine::Vector3& direction, engine::RaycastHit& hit) const;
  /// Finds a step at one of the contact points along the walk vector `w`.
  bool FindStep(const engine::Contact& contact, const engine::Vector3& w) const;
};
