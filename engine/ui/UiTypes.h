#pragma once
// Registers the interface components that scene files and templates name ("engine::Text"...):
// rectangles, canvases, labels, images, buttons and input fields, their settings read and
// written through the components' own setters. Call once at start-up.
namespace engine {

void RegisterUiTypes();

}  // namespace engine
