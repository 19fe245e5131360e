#pragma once
// Registers steam, fire, boilers and the item mixer for the scene files: vessels and their ports
// (sources, gauges, pipe ends, valve sides), the valve, the whistles, flames, flammable objects
// with their trigger volumes and extinguishers, the boiler with its trigger volume, coal and the
// item mixer. RegisterPowerTypes calls it.
void RegisterSteamTypes();
