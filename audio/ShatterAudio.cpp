/*
 * Turns impacts into volumes and plays them in one of two ways: through library emitters at the
 * impact point, or as a picked clip on the object's own source. Both ways share Compress, which
 * passes quiet hits unchanged and flattens loud ones. In the clip version, Shatter and Crack both
 * end in PlayFrom and use the same source, so a new sound takes over from the one before.
 */
#include "audio/ShatterAudio.h"

#include <string>

#include "audio/Sound2.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/scene/Object.h"

float ShatterAudioSettings::Compress(float impact, bool limit) const {
  float v = impact / scenicImpact;
  // With the default settings an impact of 130 gives 1.3, then 0.5 + 0.8 / 8 = 0.6. The limit of 1
  // is reached at an impact of 450; a crack of 1000, which has no limit, comes out at 1.6875.
  if (v > compressTreshold) v = compressTreshold + (v - compressTreshold) / compressRatio;
  if (limit && v > limitTreshold) v = limitTreshold;
  return v;
}

void ShatterAudio::Shatter(float impact, const engine::Vector3& pos) {
  const float v = Compress(impact, true);
  if (Sound2* s = shatter.Get()) s->PlayOneShot(pos, v, 1, 0);
  if (engine::AudioSource* src = audioShatter.Get()) {
    if (showDebug) engine::Log::Info(GetObject().Name() + " Audio Shatter Playing ");
    src->Play();
  }
}

void ShatterAudio::Crack(float impact, const engine::Vector3& pos) {
  const float v = Compress(impact, false);
  if (Sound2* s = crack.Get()) s->PlayOneShot(pos, v, 1, 0);
  // The crack source stands for a level script's cue; the source itself stays silent.
  if (audioCrack && showDebug) engine::Log::Info(GetObject().Name() + " Audio Crack Playing ");
}

void ShatterAudioAudioSource::OnFirstFrame() {
  if (showDebug) engine::Log::Info(GetObject().Name() + " Started ");
  // Until this has run, PlayFrom finds no source and returns without playing.
  currentAudioSource.Reset(GetObject().GetComponent<engine::AudioSource>());
}

void ShatterAudioAudioSource::RandomArrayEntry() {
  currentArrayEntry = currentArrayLength > 1 ? engine::Random::Shared().Range(1, currentArrayLength) : 0;
  if (showDebug) {
    engine::Log::Info(GetObject().Name() + " current Array Entry = " + std::to_string(currentArrayEntry));
    engine::Log::Info(GetObject().Name() + " Array Length = " + std::to_string(currentArrayLength));
  }
}

void ShatterAudioAudioSource::PlayFrom(const std::vector<std::shared_ptr<engine::AudioClip>>& clips, float v) {
  // The list must not be empty, since entry 0 is read even then; both callers check this first.
  // The length has to be stored before RandomArrayEntry, which draws from it.
  currentArrayLength = static_cast<int>(clips.size());
  RandomArrayEntry();
  engine::AudioSource* src = currentAudioSource.Get();
  if (!src) return;
  src->SetClip(clips[static_cast<size_t>(currentArrayEntry)]);
  src->SetVolume(v);
  src->Play();
}

void ShatterAudioAudioSource::Shatter(float impact, const engine::Vector3&) {
  const std::string& name = GetObject().Name();
  if (showDebug) engine::Log::Info(name + " Shatter " + std::to_string(shatterAudioClips.size()));
  if (shatterAudioClips.empty()) return;
  if (showDebug) engine::Log::Info(name + " There is something in the Shatter Array  ");
  // Worked out without the limit for the log lines only; the volume that is played comes from the
  // second, limited call.
  const float compressed = Compress(impact, false);
  if (showDebug && impact / scenicImpact > compressTreshold) {
    engine::Log::Info(name + " volume > compressTreshold ");
    engine::Log::Info(name + " Volume = " + std::to_string(compressed));
  }
  const float v = Compress(impact, true);
  if (showDebug && compressed > limitTreshold) {
    engine::Log::Info(name + " volume > limitTreshold ");
    engine::Log::Info(name + " Volume = " + std::to_string(v));
  }
  PlayFrom(shatterAudioClips, v);
}

void ShatterAudioAudioSource::Crack(float impact, const engine::Vector3&) {
  if (showDebug) engine::Log::Info(GetObject().Name() + " Crack ");
  if (crackAudioClips.empty()) return;
  const float v = Compress(impact, false);
  if (showDebug) engine::Log::Info(GetObject().Name() + " There is something in the Crack Array  ");
  PlayFrom(crackAudioClips, v);
}
