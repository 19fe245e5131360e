/*
 * Runs a bed's volume fade: FadeVolume only records the start, target and speed, and FrameTick
 * carries them out. From 0.2 to 1.0 over 2 seconds, the phase after half a second is 0.25, its
 * root 0.5 and the volume 0.6.
 */
#include "audio/AmbienceSource.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Engine.h"

namespace FloppetAPI {

namespace {
// Unscaled time keeps fades at real speed when game time is slowed or paused; without an engine
// they stand still.
float FrameTime() { return engine::Engine::HasInstance() ? engine::Engine::Instance().UnscaledDeltaTime() : 0.0f; }
}  // namespace

void AmbienceSource::FadeVolume(float volume, float duration) {
  transitionFrom = rtVolume;
  transitionTo = volume;
  transitionSpeed = duration > 0 ? 1.0f / duration : 1e7f;
  transitionPhase = 0;
}

void AmbienceSource::OnFirstFrame() {
  Sound2::OnFirstFrame();
  // Silenced before Play, so the loop does not sound at its previous volume.
  SetVolume(0);
  Play(true);
}

void AmbienceSource::FrameTick() {
  if (transitionPhase < 1) {
    // The clamp ends the phase at exactly 1, after which the fade no longer writes the volume.
    transitionPhase = std::clamp(transitionPhase + FrameTime() * transitionSpeed, 0.0f, 1.0f);
    SetVolume(transitionFrom + (transitionTo - transitionFrom) * std::sqrt(transitionPhase));
  }
  Sound2::FrameTick();
}

}  // namespace FloppetAPI
