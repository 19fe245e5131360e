#pragma once
// Registers the circuit's components for the scene files (ends, sources, loads). Call once at
// start-up, after the level kit's types (the elements are nodes).
void RegisterPowerTypes();
