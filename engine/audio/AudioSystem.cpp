/*
 * Owns the audio engine and, after each frame, advances the mixer's transitions, then drops ended
 * one-shots and refreshes the output of active sources from one listener pose.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Engine.h"

namespace engine {

AudioSystem::AudioSystem(AudioEngineOptions options, Engine* engine)
    : engine_(engine), audio_(std::make_unique<AudioEngine>(std::move(options))) {
  if (engine_) engine_->AddSystem(this);
}

AudioSystem::~AudioSystem() {
  // The engine may already be gone or replaced, so the system unregisters only while the instance
  // is still the one it joined.
  if (engine_ && Engine::HasInstance() && &Engine::Instance() == engine_) engine_->RemoveSystem(this);
}

void AudioSystem::AfterFrame() { Update(engine_ ? engine_->UnscaledDeltaTime() : 0.0f); }

void AudioSystem::Update(float dt) {
  audio_->Mixer().Update(dt);
  ListenerPose pose;
  if (AudioListener* l = AudioListener::Instance()) pose = {l->Position(), l->Rotation()};
  // A copy: finishing sources may not change the list, but keep the walk safe anyway.
  std::vector<AudioSource*> sources = AudioSource::All();
  for (AudioSource* s : sources) {
    // Ended one-shots are collected from inactive sources too.
    s->CollectOneShots();
    if (s->IsActiveAndEnabled()) s->UpdateOutput(pose);
  }
}

}  // namespace engine
