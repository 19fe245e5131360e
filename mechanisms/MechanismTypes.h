#pragma once
// Registers the mechanisms for the scene files: the ropes and their helpers, the conveyors, rails,
// rail snaps, junctions and derail tracks. Call once at start-up, after the engine's, the
// multiplayer layer's and the level kit's types (the node and tween bases).
void RegisterMechanismTypes();
