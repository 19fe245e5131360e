#pragma once
// What the muscles read of and do to one body part, tolerating a part whose object or body is
// gone (a zero vector, the world up, no push): its world position, velocity and up axis (for
// the limbs the bone, from the joint toward the next part), and a force through SafeForces.
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

struct FloppetSegment;

namespace segment {

engine::Vector3 Position(const FloppetSegment& s);
engine::Vector3 Velocity(const FloppetSegment& s);
engine::Vector3 Up(const FloppetSegment& s);
/// `force` on the part's body through SafeForces (nothing without a body).
void Push(const FloppetSegment& s, const engine::Vector3& force, engine::ForceMode mode = engine::ForceMode::Force);

}  // namespace segment
