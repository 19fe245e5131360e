#pragma once
// Registers the developer overlay's layer ("engine::DebugGuiLayer") for scene files. Call once at
// start-up.
namespace engine {

void RegisterDebugGuiTypes();

}  // namespace engine
