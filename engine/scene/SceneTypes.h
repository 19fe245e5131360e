#pragma once
namespace engine {
/// Registers the scene's own components (splines, animators) for scene files.
void RegisterSceneTypes();
}  // namespace engine
