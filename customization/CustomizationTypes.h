#pragma once
// Registers the dressing and rigging components for scene files.
void RegisterCustomizationTypes();
