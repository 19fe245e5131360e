/*
 * Resolves a channel in two steps: the routing gives a group name, then the running mixer is
 * searched for that name. Nothing is cached, so a changed name counts from the next call.
 */
#include "audio/AudioRouting.h"

#include <stdexcept>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioMixer.h"

engine::Ref<AudioRouting> AudioRouting::instance;

void AudioRouting::OnBuilt() { instance = engine::Ref<AudioRouting>(this); }

const std::string& AudioRouting::GroupName(AudioChannel channel) const {
  switch (channel) {
    case AudioChannel::Footsteps: return footsteps;
    case AudioChannel::Body: return body;
    case AudioChannel::Grab: return grab;
    case AudioChannel::Dialogue: return dialogue;
    case AudioChannel::Tutorials: return tutorials;
    case AudioChannel::Music: return music;
    case AudioChannel::Ambience: return ambience;
    case AudioChannel::Effects: return effects;
    case AudioChannel::Physics: return physics;
    case AudioChannel::AmbienceFX: return ambienceFX;
  }
  throw std::logic_error("Invalid audio channel");
}

engine::AudioMixerGroup* AudioRouting::GetChannel(AudioChannel channel) {
  AudioRouting* routing = instance.Get();
  if (!routing) {
    // Without a routing GroupName is never reached, so the value is checked here to raise the same
    // error.
    if (!IsAudioChannel(static_cast<int32_t>(channel))) throw std::logic_error("Invalid audio channel");
    return nullptr;
  }
  // Looked up before the engine test, so an invalid channel throws even when no audio engine runs.
  const std::string& name = routing->GroupName(channel);
  if (!engine::AudioEngine::HasInstance()) return nullptr;
  return engine::AudioEngine::Instance().Mixer().FindGroup(name);
}
