#pragma once
// Registers the audio components for scene files: sources (a clip by asset name, levels, 3D
// settings, curves, the mixer group by name, play on awake), listeners and low-pass filters.
namespace engine {
void RegisterAudioTypes();
}
