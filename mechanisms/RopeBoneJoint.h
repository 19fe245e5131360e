#pragma once
// The joint both rope kinds put between two of their bones.
namespace engine {
class ConfigurableJoint;
class Object;
class RigidBody;
}  // namespace engine

/// Joins `bone` to `previous`, the bone before it, `length` apart along z: their ends pinned
/// together, each turn limited to 20 degrees either way behind a limit spring of 100 (damper 10).
engine::ConfigurableJoint& AddRopeBoneJoint(engine::Object& bone, engine::RigidBody* previous, float length);
