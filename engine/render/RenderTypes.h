#pragma once
// Registers the renderer's components for scene files: cameras, lights, mesh filters (a built-in
// shape by name: "Cube", "Sphere", "Quad", "Plane") and mesh renderers (a shader by name and the
// main colour of their own material).
namespace engine {
void RegisterRenderTypes();
}
