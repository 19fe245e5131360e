#include "game/IntroDrones.h"

#include "audio/MusicManager.h"
#include "audio/Sound2.h"
#include "audio/SoundLibrary.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"

IntroDrones* IntroDrones::instance = nullptr;
std::function<double()> IntroDrones::clockOverride;
bool IntroDrones::followFrameClock = false;

void IntroDrones::OnFirstFrame() {
  instance = this;
  // The music player holds its first track back until the drones have played long enough.
  MusicManager::startupDronesTime = []() -> std::optional<double> {
    if (!instance) return std::nullopt;
    return instance->DronesTime();
  };
  GetObject().SetParent(nullptr);
  engine::Engine::Instance().DontDestroyOnLoad(GetObject());
}

void IntroDrones::OnDestroyed() {
  if (instance == this) instance = nullptr;
}

void IntroDrones::Play() {
  if (Sound2* s = sound.Get()) s->Play(false);
  dronesStartTime = engine::Engine::Instance().TimeSinceSceneLoad();
  StartRoutine(DestroyWhenDone());
}

double IntroDrones::DronesTime() const {
  if (clockOverride) return clockOverride();
  if (followFrameClock) return engine::Engine::Instance().TimeSinceSceneLoad() - dronesStartTime;
  if (const Sound2* s = sound.Get()) {
    if (engine::AudioSource* src = s->GetActiveSource()) {
      if (src->Time() != 0) return src->Time();
    }
  }
  return engine::Engine::Instance().TimeSinceSceneLoad() - dronesStartTime;
}

double IntroDrones::ClipLength() const {
  const Sound2* s = sound.Get();
  if (!s || !s->soundSample || s->soundSample->clips.empty() || !s->soundSample->clips.front()) return 0;
  const auto& clip = s->soundSample->clips.front()->clip;
  return clip ? clip->Length() : 0.0;
}

engine::Routine IntroDrones::DestroyWhenDone() {
  // A sample still loading has no length yet: the drones stay until it has played out, not
  // until the first frame finds no clip (which cut them off at once and let the music in).
  while (sound && (ClipLength() <= 0 || DronesTime() < ClipLength())) co_await engine::NextFrame();
  if (instance == this) instance = nullptr;
  engine::Engine::Instance().Destroy(GetObject());
}
