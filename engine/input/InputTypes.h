#pragma once
// Registers the on-screen touch controls (TouchStick, TouchButton) with the type registry, so
// that scene files can place them. Safe to call more than once.
namespace engine {
void RegisterInputTypes();
}
