#pragma once
// Registers the siege pieces for the scene files: the catapult rope, cement bags, container
// wheels and projectiles. Called by RegisterMechanismTypes.
void RegisterSiegeTypes();
