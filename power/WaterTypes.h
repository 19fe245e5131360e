#pragma once
// Registers the water components for the scene files (the trigger volume, plane and grid water,
// currents, floating meshes and their step counter) and installs the figure's boat lookup (the
// floating mesh on an object or its parents). RegisterPowerTypes calls it.
void RegisterWaterTypes();
