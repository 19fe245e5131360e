#pragma once
// Registers the game frame's components for scene files and templates (the game root, the
// start-up scenes, the console). Call once at start-up.
void RegisterAppTypes();
