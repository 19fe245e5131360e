#pragma once
// Registers the breaking and shattering components for the scene files. The game calls it once
// at start-up, after the level kit's and the audio's types (whose bases it names).
void RegisterDestructionTypes();
