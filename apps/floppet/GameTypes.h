#pragma once
// Registers every component type the game's scene files may name. Called once at start-up.
void RegisterGameTypes();
