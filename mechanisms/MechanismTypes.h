#pragma once
namespace FloppetAPI {
/// Registers the mechanisms (conveyors, rails, rail snaps, junctions, derail tracks) for the scene
/// files. Call after RegisterLevelKitTypes (the node and tween bases).
void RegisterMechanismTypes();
}  // namespace FloppetAPI
