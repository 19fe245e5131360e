#pragma once
// Tire: sideways grip for a wheel on a hinge. At every contact it pushes against the sideways slip
// (the body's velocity at the contact along the axle) in proportion to how hard the wheel presses
// down; below 0.01 units per second of slip nothing is done.
#include "core/CollisionReport.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class HingeJoint;
class RigidBody;
}  // namespace engine

class Tire : public engine::Component {
 public:
  static constexpr float kMinSlip = 0.01f;

  engine::Ref<engine::HingeJoint> joint;
  engine::Ref<engine::RigidBody> body;

  void OnActivated() override;
  void OnContactEnter(const engine::Contact& contact) override;
  void OnContactStay(const engine::Contact& contact) override;
  /// The impulse one contact report calls for (zero below the slip threshold or without the
  /// hinge, the body or contact points).
  engine::Vector3 GripImpulse(const CollisionReport& report) const;

 private:
  void Grip(const engine::Contact& contact);
};
