#pragma once
// Scene-file support of the physics components: registers their fields in the engine's type
// table under "engine::RigidBody", "engine::BoxCollider" and so on. Call once at start-up, before
// scenes load. Meshes and materials are not scene fields: code sets them.
namespace engine {

void RegisterPhysicsTypes();

}  // namespace engine
