#pragma once
// Registers the audio components with the scene files and installs the figure's sound hooks
// (every figure gets a FloppetAudio when its head is set up). Call once at start-up.
void RegisterAudioGameTypes();
/// The ambience, reverb, audio-grid and sound-trigger components (AmbienceTypes.cpp); called by
/// RegisterAudioGameTypes.
void RegisterAmbienceTypes();
void RegisterMusicTypes();
