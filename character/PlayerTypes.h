#pragma once
/// Registers the player object's components (controls, player slots, camera rig and its
/// companions) and connects the camera settings to the rig's static setters.
void RegisterPlayerTypes();
