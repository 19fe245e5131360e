/*
 * Mutes the object's source on activation after noting its volume, then moves it frame by frame
 * towards the level the last FadeVolume call asked for.
 */
#include "audio/LegacyAmbienceSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Time.h"

void AmbienceSource::FadeVolume(float volume, float duration) {
  engine::AudioSource* s = audiosource.Get();
  transitionFrom = s ? s->Volume() : 0;
  transitionTo = originalVolume * volume;
  transitionSpeed = duration > 0 ? 1.0f / duration : 1e7f;
  transitionPhase = 0;
}

void AmbienceSource::OnActivated() {
  engine::AudioSource* s = GetObject().GetComponent<engine::AudioSource>();
  audiosource.Reset(s);
  if (!s) return;
  originalVolume = s->Volume();
  s->SetVolume(0);
}

void AmbienceSource::FrameTick() {
  engine::AudioSource* s = audiosource.Get();
  if (!s || transitionPhase >= 1) return;
  transitionPhase = std::clamp(transitionPhase + engine::Time::DeltaTime() * transitionSpeed, 0.0f, 1.0f);
  // The square root makes the change quick at first: from 0 to 0.8, a quarter of the way through
  // the time gives sqrt(0.25) = 0.5, so 0.4.
  s->SetVolume(transitionFrom + (transitionTo - transitionFrom) * std::sqrt(transitionPhase));
}
