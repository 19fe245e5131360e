#pragma once
/// Registers the player object's components (controls, player slots, camera rig and its
/// companions), connects the camera settings to the rig's static setters and lets a scrolled
/// local figure take its camera along.
void RegisterPlayerTypes();
