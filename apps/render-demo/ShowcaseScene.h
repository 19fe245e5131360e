#pragma once
// A small lit scene that shows what the renderer draws: ground, a turning box, a textured
// sphere, point and spot lights, a shadow-casting sun, fog, a line and a particle fountain.
#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"

namespace demo {

/// Builds the scene into the engine's active scene and sets the renderer's fog and sky.
void BuildShowcaseScene(engine::Engine& engine, engine::RenderSettings& settings);

}  // namespace demo
