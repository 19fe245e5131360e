#pragma once
// Pushes apart two bodies that squeeze the object from both sides along `direction`: each step
// keeps the most negative and the most positive contact force along the axis (contacts with
// objects on layer 0 only, weighted by how well the impulse lines up with the axis) and, when
// both pass tresholdLow, pushes each squeezing body away along the axis with
// Clamp(force x multiplier, +-maxForce) x InverseLerp(2, 0, its speed).
#include "engine/math/Vector3.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Pushing : public engine::Component {
 public:
  float multiplier = 5;
  /// The push axis, world space.
  engine::Vector3 direction;
  float tresholdLow = 400;
  float maxForce = 1000;
  engine::Ref<engine::RigidBody> negativeBody;
  engine::Ref<engine::RigidBody> positiveBody;
  float negativeForce = 0;
  float positiveForce = 0;
  engine::Vector3 negativePoint;
  engine::Vector3 positivePoint;

  /// Records a contact's force along the axis (f, already weighted), with its body and point.
  void Record(float f, engine::RigidBody* other, const engine::Vector3& point);
  /// The force along the axis a contact stands for, before recording.
  float ContactForce(const engine::Vector3& impulse, const engine::Vector3& firstNormal, float step) const;

  void OnContactEnter(const engine::Contact& contact) override { Contact(contact); }
  void OnContactStay(const engine::Contact& contact) override { Contact(contact); }
  void PhysicsTick() override;

 private:
  void Contact(const engine::Contact& contact);
};
