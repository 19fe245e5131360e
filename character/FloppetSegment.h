#pragma once
// One body part of the ragdoll: its object, collider, rigid body and contact sensor, and the
// bind pose the character models bind their meshes with. Handles, so a part destroyed on its
// own reads null instead of dangling.
#include "engine/math/Matrix4x4.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
class Collider;
class RigidBody;
}  // namespace engine
class CollisionSensor;

struct FloppetSegment {
  /// The part's object (its transform is `transform->GetTransform()`).
  engine::Ref<engine::Object> transform;
  engine::Ref<engine::Collider> collider;
  engine::Ref<engine::RigidBody> rigidbody;
  engine::Ref<CollisionSensor> sensor;
  /// The part's world-to-local matrix times the ragdoll root's local-to-world matrix, taken
  /// when the record was made.
  engine::Matrix4x4 bindPose;
};
