#pragma once
// Registers the figure's component types with the engine's type registry (scene files and
// object templates name them).
void RegisterCharacterTypes();
/// The touch controls, the screen and the control schemes (also called by the above).
void RegisterTouchTypes();
