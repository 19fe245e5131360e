/*
 * Reads place and axis from the part's object but velocity from its rigid body, each checked
 * separately, so a part without a body still reports where it is.
 */
#include "character/SegmentOps.h"

#include "character/FloppetSegment.h"
#include "character/SafeForces.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

using engine::Vector3;

namespace segment {

Vector3 Position(const FloppetSegment& s) { return s.transform ? s.transform->GetTransform().Position() : Vector3{}; }

Vector3 Velocity(const FloppetSegment& s) { return s.rigidbody ? s.rigidbody->Velocity() : Vector3{}; }

Vector3 Up(const FloppetSegment& s) { return s.transform ? s.transform->GetTransform().Up() : Vector3::up(); }

// A missing body drops the push silently, while a rejected force is logged.
void Push(const FloppetSegment& s, const Vector3& force, engine::ForceMode mode) {
  if (engine::RigidBody* b = s.rigidbody.Get()) SafeForces::SafeAddForce(*b, force, mode);
}

}  // namespace segment
