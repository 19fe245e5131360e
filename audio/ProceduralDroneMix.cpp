#include "audio/ProceduralDroneMix.h"

#include <algorithm>
#include <cmath>

#include "audio/Sound2.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Time.h"

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

/// 1 / duration, or a speed that finishes within one frame for a duration of 0 or less.
float SpeedFor(float duration) { return duration > 0 ? 1 / duration : 1e7f; }

}  // namespace

void ProceduralDroneMix::OnBuilt() {
  inactiveSounds.clear();
  activeSounds.clear();
  for (Sound2* s : GetObject().GetComponentsInChildren<Sound2>(true)) inactiveSounds.emplace_back(s);
}

float ProceduralDroneMix::Uniform(float lo, float hi) {
  if (hi <= lo) return lo;
  return std::uniform_real_distribution<float>(lo, hi)(random);
}

bool ProceduralDroneMix::VoiceFree(const Sound2& voice) const {
  for (const auto& [v, until] : fadingUntil_)
    if (v == &voice) return time >= until;
  return true;
}

void ProceduralDroneMix::FrameTick() { Step(engine::Time::UnscaledDeltaTime()); }

void ProceduralDroneMix::Step(float dt) {
  if (!playing) return;
  for (auto& ref : inactiveSounds) {
    const Sound2* s = ref.Get();
    if (s && (!s->soundSample || !s->soundSample->loaded)) return;
  }
  time += dt;
  if (time > nextEvent) {
    nextEvent = time + Uniform(eventMinDuration, eventMaxDuration);
    RandomChange(Uniform(fadeMinDuration, fadeMaxDuration));
  }
  masterPhase += masterPhaseSpeed * dt;
  ApplyMasterVolume(dt);
  if (masterPhaseSpeed < 0 && masterPhase <= 0) playing = false;
}

void ProceduralDroneMix::RandomChange(float fade) {
  // Which of the three changes can succeed is known beforehand: the draw is made among those
  // (with their odds of one half, one quarter and one quarter), so a bed where none can succeed
  // lets the event pass instead of drawing for ever.
  const int active = static_cast<int>(activeSounds.size());
  bool freeVoice = false;
  for (auto& ref : inactiveSounds)
    if (ref && VoiceFree(*ref)) freeVoice = true;
  const bool canAdd = active < maxVoices && freeVoice;
  const bool canRemove = active > minVoices;
  const bool canCross = active > minVoices && active < maxVoices && freeVoice;
  const float weights[3] = {canCross ? 0.5f : 0, canAdd ? 0.25f : 0, canRemove ? 0.25f : 0};
  const float total = weights[0] + weights[1] + weights[2];
  if (total <= 0) return;
  float r = Uniform(0, total);
  if (r < weights[0])
    CrossFadeVoice(fade);
  else if (r < weights[0] + weights[1])
    AddVoice(fade);
  else
    RemoveVoice(fade);
}

bool ProceduralDroneMix::AddVoice(float fade) {
  if (static_cast<int>(activeSounds.size()) >= maxVoices) return false;
  std::vector<size_t> free;
  for (size_t i = 0; i < inactiveSounds.size(); ++i)
    if (inactiveSounds[i] && VoiceFree(*inactiveSounds[i])) free.push_back(i);
  if (free.empty()) return false;
  const size_t pick = free[std::uniform_int_distribution<size_t>(0, free.size() - 1)(random)];
  Sound2* voice = inactiveSounds[pick].Get();
  inactiveSounds.erase(inactiveSounds.begin() + static_cast<std::ptrdiff_t>(pick));
  activeSounds.emplace_back(voice);
  if (voice->soundSample && !voice->soundSample->clips.empty())
    voice->FadeIn(voice->soundSample->clips.front(), true, 0, fade);
  return true;
}

bool ProceduralDroneMix::RemoveVoice(float fade) {
  if (static_cast<int>(activeSounds.size()) <= minVoices || activeSounds.empty()) return false;
  const size_t pick = std::uniform_int_distribution<size_t>(0, activeSounds.size() - 1)(random);
  Sound2* voice = activeSounds[pick].Get();
  activeSounds.erase(activeSounds.begin() + static_cast<std::ptrdiff_t>(pick));
  if (!voice) return true;
  inactiveSounds.emplace_back(voice);
  voice->FadeOut(fade);
  const float until = time + std::max(fade, 0.0f);
  auto it = std::find_if(fadingUntil_.begin(), fadingUntil_.end(), [&](const auto& e) { return e.first == voice; });
  if (it != fadingUntil_.end())
    it->second = until;
  else
    fadingUntil_.emplace_back(voice, until);
  return true;
}

bool ProceduralDroneMix::CrossFadeVoice(float fade) {
  const int active = static_cast<int>(activeSounds.size());
  if (active <= minVoices || active >= maxVoices) return false;
  RemoveVoice(fade);
  AddVoice(fade);
  return true;
}

void ProceduralDroneMix::Play(float fadeInDuration) {
  playing = true;
  masterPhaseSpeed = SpeedFor(fadeInDuration);
  if (activeSounds.empty()) AddVoice(Uniform(fadeMinDuration, fadeMaxDuration));
  // The levels are set at once; time advances in the bed's own frame step only, so a Play in
  // every frame (the music player's, in the menus) does not run the ducking at twice its speed.
  ApplyMasterVolume(0);
}

void ProceduralDroneMix::Stop(float fadeOutDuration) { masterPhaseSpeed = -SpeedFor(fadeOutDuration); }

void ProceduralDroneMix::Duck(const Sound2& mainsound) {
  const engine::AudioSource* source = mainsound.GetActiveSource();
  float length = 1;
  if (source && source->Clip()) length = source->Clip()->Length();
  Duck(length);
}

void ProceduralDroneMix::Duck(float length) {
  duckPhaseSpeed = -SpeedFor(duckIn);
  unduckAfter = length - duckOut;
}

float ProceduralDroneMix::Level() const {
  return std::sqrt(masterPhase) * ((1 - duckVolume) * std::sqrt(duckPhase) + duckVolume);
}

void ProceduralDroneMix::ApplyMasterVolume(float dt) {
  masterPhase = Clamp01(masterPhase);
  unduckAfter -= dt;
  if (unduckAfter <= 0) duckPhaseSpeed = SpeedFor(duckIn);
  duckPhase = Clamp01(duckPhase + duckPhaseSpeed * dt);
  // Back up (not merely not yet ducked: a Duck and a Play in one frame leave the phase at 1).
  if (duckPhase >= 1 && duckPhaseSpeed >= 0) {
    duckPhaseSpeed = 0;
    unduckAfter = std::numeric_limits<float>::max();
  }
  const float level = Level();
  for (auto& ref : activeSounds)
    if (Sound2* s = ref.Get()) s->SetVolume(level);
  for (auto& ref : inactiveSounds)
    if (Sound2* s = ref.Get()) s->SetVolume(level);
}
