#pragma once
// Registers the ropes and their helpers for the scene files. Call once at start-up, after the
// engine's and the multiplayer layer's types.
void RegisterMechanismTypes();
