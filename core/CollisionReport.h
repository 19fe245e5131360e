#pragma once
// What the collision helpers read of one contact report. The physics layer's own report is not
// there yet; its adapter fills this: the contacts (point, normal, the two colliders' materials),
// the bodies' relative velocity and the total impulse. Materials are opaque identities here.
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {
class PhysicsMaterial;
class Collider;
}  // namespace engine

struct ContactPointReport {
  engine::Vector3 point;
  engine::Vector3 normal;
  const engine::Collider* thisCollider = nullptr;
  const engine::Collider* otherCollider = nullptr;
  const engine::PhysicsMaterial* thisMaterial = nullptr;
  const engine::PhysicsMaterial* otherMaterial = nullptr;
};

struct CollisionReport {
  std::vector<ContactPointReport> contacts;
  engine::Vector3 relativeVelocity;
  engine::Vector3 impulse;
};
