#pragma once
// Registers the siege pieces for the scene files: the catapult rope, cement bags, container
// wheels, projectiles and trees to cut. Called by RegisterMechanismTypes.
void RegisterSiegeTypes();
