/*
 * Plays sound through two sources whose roles, active and inactive, swap with each crossfade. Play
 * acts at once, while CrossFade only stores the request: FrameTick runs the clock, swaps the roles
 * when the clock reaches 0, starts the new clip and sets both gains. Pause and Resume likewise
 * just choose a ramp speed, and FrameTick moves the shared pause level that scales the output. The
 * component therefore has to be ticked each frame for fades and pauses to progress.
 */
#include "audio/CrossFadingSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

engine::AudioSource* CrossFadingSource::At(int index) const {
  if (index < 0 || index >= static_cast<int>(sources.size())) return nullptr;
  return sources[static_cast<size_t>(index)].Get();
}

engine::AudioSource* CrossFadingSource::activeSource() const { return At(active); }

void CrossFadingSource::OnBuilt() {
  sources.clear();
  for (engine::AudioSource* s : GetObject().GetComponentsInChildren<engine::AudioSource>())
    sources.emplace_back(s);
}

void CrossFadingSource::Play(ClipPtr clip, float volume, bool loop) {
  if (engine::AudioSource* s = At(active)) {
    s->SetClip(std::move(clip));
    s->SetVolume(volume);
    s->SetLoop(loop);
    s->Play();
  }
  isPlaying = true;
  if (engine::AudioSource* s = At(inactive)) s->Stop();
  // A zero duration is what FrameTick reads as "no crossfade", so this drops a queued or running
  // one.
  fadeDuration = 0;
  activeVolume = volume;
}

void CrossFadingSource::CrossFade(ClipPtr clip, float volume, bool loop, float after, float duration) {
  CrossFade(std::move(clip), volume, loop, after, duration, duration, duration);
  // Puts back the plain duration over the 0.001 floor set by the longer overload. A duration of 0
  // never reaches the divisions in FrameTick, which returns earlier.
  fadeOutDuration = duration;
  fadeInDuration = duration;
}

void CrossFadingSource::CrossFade(ClipPtr clip, float volume, bool loop, float after, float duration,
                                  float outDuration, float inDuration) {
  queuedClip = std::move(clip);
  queuedVolume = volume;
  queuedLoop = loop;
  fadeDuration = duration;
  fadeOutDuration = std::max(0.001f, outDuration);
  fadeInDuration = std::max(0.001f, inDuration);
  // The clock must start below 0 even without a delay, because FrameTick swaps the sources on the
  // frame that goes from negative to 0 or more.
  fadeTime = std::min(-0.001f, -after);
}

void CrossFadingSource::Stop() {
  if (engine::AudioSource* s = At(0)) s->Stop();
  if (engine::AudioSource* s = At(1)) s->Stop();
  isPlaying = false;
}

void CrossFadingSource::SetPitch(float pitch) {
  if (engine::AudioSource* s = At(0)) s->SetPitch(pitch);
  if (engine::AudioSource* s = At(1)) s->SetPitch(pitch);
}

void CrossFadingSource::PlayOneShot(ClipPtr clip, float volume) {
  if (engine::AudioSource* s = At(active)) s->PlayOneShot(std::move(clip), volume);
}

void CrossFadingSource::Pause() {
  if (isPlaying) pauseSpeed = -1;
}

void CrossFadingSource::Resume() {
  pauseSpeed = 1.0f / 3.0f;
  // Only a ramp that reached 0 has paused the source. Caught half way, the source still plays and
  // the ramp merely turns round.
  if (pauseVol == 0 && isSourcePaused) {
    isSourcePaused = false;
    if (engine::AudioSource* s = At(active)) s->UnPause();
  }
}

void CrossFadingSource::FrameTick() {
  engine::AudioSource* act = At(active);
  if (!act) {
    engine::Log::Error("CrossFadingSource on " + GetObject().Name() + " has no audio source " + std::to_string(active));
    return;
  }
  // A paused source doesn't count as finished, hence the second test.
  if (!act->IsPlaying() && !isSourcePaused) isPlaying = false;
  if (fadeDuration <= 0 && pauseSpeed == 0) return;
  const float dt = engine::Engine::HasInstance() ? engine::Engine::Instance().DeltaTime() : 0.0f;
  engine::AudioSource* old = At(inactive);
  if (pauseSpeed != 0) {
    pauseVol = Clamp01(pauseVol + pauseSpeed * dt);
    if (pauseVol == 0) {
      if (old && old->IsPlaying()) old->Stop();
      if (act->IsPlaying()) {
        act->Pause();
        isSourcePaused = true;
      }
      pauseSpeed = 0;
    } else if (pauseVol == 1) {
      pauseSpeed = 0;
    }
    if (fadeDuration == 0) {
      if (act->IsPlaying()) act->SetVolume(activeVolume * pauseVol);
      return;
    }
  }
  isPlaying = true;
  const float t0 = fadeTime;
  fadeTime += dt;
  if (fadeTime < 0) return;
  if (t0 < 0) {
    const int oldInactive = inactive;
    active = oldInactive;
    inactive = (oldInactive + 1) % 2;
    inactiveVolume = activeVolume;
    activeVolume = queuedVolume;
    act = At(active);
    old = At(inactive);
    if (act) {
      act->SetClip(queuedClip);
      act->SetLoop(queuedLoop);
    }
  }
  // A fade-in shorter than the crossfade starts late: with a duration of 4 and a fade-in of 1 the
  // clip starts at 3. With equal durations it starts on the swap frame.
  const float startAt = fadeDuration - fadeInDuration;
  if (act && t0 < startAt && startAt <= fadeTime) act->Play();
  const float a = Clamp01(fadeTime / fadeDuration);
  const float o = Clamp01(fadeTime / fadeOutDuration);
  // Runs from 1 down to 0, so 1 - i is the progress of the fade-in.
  const float i = Clamp01((fadeDuration - fadeTime) / fadeInDuration);
  const float pause = std::sqrt(pauseVol);
  if (act) act->SetVolume(std::sqrt(1 - i) * activeVolume * pause);
  if (old) old->SetVolume(std::sqrt(1 - o) * inactiveVolume * pause);
  if (a == 1) {
    if (old) old->Stop();
    fadeDuration = 0;
  }
}
