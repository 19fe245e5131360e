/*
 * Adds up decibel offsets and writes the sums to named mixer parameters. The player's music level
 * is stored so that each zone update can add it again, while master, effects and voice go straight
 * through. SetAmbienceZoneMix only sets up a crossfade; FrameTick advances it and writes the
 * results until its phase reaches 1.
 */
#include "audio/GameAudio.h"

#include <algorithm>
#include <cmath>

#include "core/save/Options.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/scene/Engine.h"

namespace {

// std::lerp lands exactly on the target at t = 1, so a finished crossfade ends on the zone's values.
float Lerp(float a, float b, float t) { return std::lerp(a, b, t); }

}  // namespace

float GameAudio::MasterDb(float level) { return Options::LogMap(level, 0, 1, -80, -24, 0); }

float GameAudio::UserDb(float level) { return Options::LogMap(level, 0, 0.8f, 1, -80, 0, 6); }

engine::AudioMixer* GameAudio::Mixer() const {
  if (mainMixer) return mainMixer;
  return engine::AudioEngine::HasInstance() ? &engine::AudioEngine::Instance().Mixer() : nullptr;
}

void GameAudio::Set(const char* parameter, float db) const {
  // Without a mixer the value is dropped, not kept for later.
  if (engine::AudioMixer* m = Mixer()) m->SetFloat(parameter, db);
}

void GameAudio::SetMasterLevel(float level) { Set("MasterVolume", MasterDb(level)); }
void GameAudio::SetFXLevel(float level) { Set("FXVolume", UserDb(level)); }
void GameAudio::SetVoiceLevel(float level) { Set("VoiceVolume", UserDb(level)); }

void GameAudio::SetMusicLevel(float level) {
  musicLevel = UserDb(level);
  // The zone's share is added here too, so moving the setting inside a zone keeps its offset: 0 dB
  // from the player and -6 from the zone give -6.
  Set("MusicVolume", musicLevel + current.musicLevel);
}

void GameAudio::SetReverbLevel(float db) {
  reverbLevel = db;
  Set("ReverbVolume", current.mainVerbLevel + reverbLevel);
}

void GameAudio::SetAmbienceZoneMix(const ZoneMixLevels& zone, float duration) {
  transitionPhase = 0;
  // A zero duration would divide by zero; an infinite speed lands on the zone in one frame.
  transitionSpeed = duration > 0 ? 1.0f / duration : 1e30f;
  // Starting from the present mix, not the previous target, avoids a jump when a new zone
  // interrupts a running crossfade.
  from = current;
  to = zone;
}

void GameAudio::OnActivated() { instance.Reset(this); }

void GameAudio::WriteZoneParameters() const {
  Set("MusicVolume", musicLevel + current.musicLevel);
  Set("AmbienceVolume", ambienceLevel + current.ambienceLevel);
  Set("EffectsVolume", effectsLevel + current.effectsLevel + 6);
  // With the default level of -18 and a zone offset of 0 this writes -13 dB.
  Set("PhysicsVolume", physicsLevel + current.physicsLevel + 5);
  Set("CharacterVolume", characterLevel + current.characterLevel + 5);
  Set("AmbienceFxVolume", ambienceFxLevel + current.ambienceFxLevel);
  Set("GrabVolume", 5);
  Set("BodyVolume", -5);
  Set("FootstepsVolume", -10);
}

void GameAudio::FrameTick() {
  // The phase starts at 1, so no zone parameter is written before the first zone change, and a
  // level field edited later shows only during the next crossfade.
  if (transitionPhase >= 1) return;
  const float dt = engine::Engine::HasInstance() ? engine::Engine::Instance().DeltaTime() : 0.0f;
  transitionPhase = std::clamp(transitionPhase + dt * transitionSpeed, 0.0f, 1.0f);
  const float t = transitionPhase;
  current.mainVerbLevel = Lerp(from.mainVerbLevel, to.mainVerbLevel, t);
  current.musicLevel = Lerp(from.musicLevel, to.musicLevel, t);
  current.ambienceLevel = Lerp(from.ambienceLevel, to.ambienceLevel, t);
  current.effectsLevel = Lerp(from.effectsLevel, to.effectsLevel, t);
  current.physicsLevel = Lerp(from.physicsLevel, to.physicsLevel, t);
  current.characterLevel = Lerp(from.characterLevel, to.characterLevel, t);
  current.ambienceFxLevel = Lerp(from.ambienceFxLevel, to.ambienceFxLevel, t);
  WriteZoneParameters();
}
