#pragma once
// The level kit's components that read the players' figures (Floppet), which build on the kit
// and so cannot be seen from it: a blow that knocks a figure down, and bodies frozen or objects
// switched off while no figure is near. RegisterLevelKitFigureTypes registers them and installs
// the kit's FigureQueries (who holds what) from the figures' hands.
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Floppet;

namespace FloppetAPI {

/// A dangerous object (a swinging log): each contact with a figure's part that has a knock-down
/// weight hits the figure with the contact impulse per unit mass of the part, times that weight.
/// A figure holding the object is never hit by it.
class Knockout : public engine::Component {
 public:
  bool showDebug = false;

  void OnContactEnter(const engine::Contact& contact) override;
  void OnContactStay(const engine::Contact& contact) override;

 private:
  void HandleCollision(const engine::Contact& contact);
  void Debug(const char* text) const;
};

/// "Near" for the distance components: some figure's chest is closer than `distance` to the
/// point (exactly at the distance counts as far). The first near figure in list order decides.
bool AnyFigureNear(const engine::Vector3& point, float distance);
/// Whether the figure holds `item` or an object below it (either hand).
bool FigureHolds(const Floppet& figure, const engine::Object& item);

/// Freezes a body in every axis while no figure is near, and gives it back its own constraints
/// when one comes near. Written every physics step.
class DistanceBodyFreezer : public engine::Component {
 public:
  static constexpr int SEGMENTS = 32;
  engine::Ref<engine::RigidBody> toFreeze;
  float freezeDistance = 50;
  uint32_t originalConstraints = 0;

  void OnFirstFrame() override;
  void PhysicsTick() override;
};

/// Switches an object off while no figure is near, on when one is. Written every physics step.
class DistanceDisabler : public engine::Component {
 public:
  static constexpr int SEGMENTS = 32;
  engine::Ref<engine::Object> toDisable;
  float disableDistance = 50;

  void PhysicsTick() override;
};

/// Registers the components above and installs FigureQueries. Call once after the kit's and the
/// figure's types; calling again is harmless.
void RegisterLevelKitFigureTypes();

}  // namespace FloppetAPI
