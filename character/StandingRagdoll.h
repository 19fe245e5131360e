#pragma once
// Props up a ragdoll that stands in a scene on its own (a display figure, not a player): each
// physics step it pulls the head up and the feet down. The prop weakens while the player's
// figure walks holding something, and once weakened it switches off for good when the player
// lets go.
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Ragdoll;

class StandingRagdoll : public engine::Component {
 public:
  static constexpr float kFullForce = 1000.0f;
  /// Strength lost per second while the player walks holding on.
  static constexpr float kWeakenPerSecond = 300.0f;
  /// The player's figure closer than this lifts the right hand.
  static constexpr float kHandLiftDistance = 3.0f;

  /// The prop's strength and its on/off state (0: off).
  float standForce = kFullForce;
  engine::Ref<Ragdoll> ragdoll;

  /// The forces of one step; nothing is applied when `apply` is false.
  struct Forces {
    bool apply = false;
    engine::Vector3 head;
    bool handLift = false;
    engine::Vector3 hand;
    engine::Vector3 foot;  ///< on each foot
  };
  /// One step of the prop: the player's figure holds something, walks at `walkSpeed`, and stands
  /// `distance` from this object.
  Forces Advance(float dt, bool playerHolds, float walkSpeed, float distance);

  void OnActivated() override;
  void PhysicsTick() override;
};
