#pragma once
// Registers the pieces that move bodies with wind, water jets, propellers and magnets for the
// scene files: the wind column and the fan, the sail and its cloth, the water hose with its jet
// bodies and the water motor, the magnet with its poles and the crane magnet with its targets.
// RegisterPowerTypes calls it.
void RegisterWindTypes();
