#pragma once
// The game's audio set up for level-kit tests that listen to what they play: an audio system
// that mixes offline (no device, rendered on demand), the mixer's default layout, and the game's
// audio root (routing and the source pool) in the scene.
#include "audio/AudioRouting.h"
#include "audio/AudioTypes.h"
#include "audio/SoundSourcePool.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/Engine.h"

namespace levelkit_test {

inline engine::AudioEngineOptions OfflineAudioOptions() {
  engine::AudioEngineOptions o;
  o.offline = true;
  return o;
}

/// Call from SetUp, after the fixture's own: registers the game's audio types too.
inline void BuildGameAudio(engine::Engine& engine, engine::AudioSystem& audio) {
  RegisterAudioGameTypes();
  audio.Audio().Mixer().BuildDefaultLayout();
  engine::Object& root = engine.CreateObject("Audio");
  root.AddComponent<AudioRouting>();
  engine.CreateObject("SoundSourcePool", &root).AddComponent<SoundSourcePool>();
}

}  // namespace levelkit_test
