#pragma once
// Connects the settings' appliers (Options::Targets) to the subsystems this build has: the game
// audio's levels go to the mixer's exposed volume parameters. Call once the mixer has its layout
// (AudioMixer::BuildDefaultLayout); main thread only.
namespace engine {
class AudioMixer;
}

void HookSettings(engine::AudioMixer& mixer);
/// Undoes HookSettings (the mixer is going away).
void UnhookSettings();
