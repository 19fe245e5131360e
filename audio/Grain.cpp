/*
 * Schedules and plays short one-shots from an accumulator that grows with drive times frame time.
 * Each tick handles the start and stop sounds, then plays the grains whose time has passed, then
 * schedules new ones, so a new grain sounds in a later tick at the earliest.
 */
#include "audio/Grain.h"

#include <algorithm>

#include "audio/Listener.h"
#include "engine/scene/Engine.h"

namespace FloppetAPI {

namespace {

float Lerp01(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace

// With a minimum of 0.2, an intensity of 0.6 gives 0.5. An intensity above 1 gives a drive above
// 1.
float Grain::Drive() const {
  if (minIntensity >= 1) return intensity > minIntensity ? 1.0f : 0.0f;
  return std::max((intensity - minIntensity) / (1 - minIntensity), 0.0f);
}

void Grain::OnFirstFrame() {
  Sound2::OnFirstFrame();
  startOnLoad = false;  // the sample is only ever heard as grains
}

void Grain::FrameTick() {
  Sound2::FrameTick();
  const float dt = engine::Engine::HasInstance() ? engine::Engine::Instance().DeltaTime() : 0.0f;
  const float x = Drive();
  if (startStopCoolTimer > 0) startStopCoolTimer -= dt;
  const engine::Vector3 here = GetObject().GetTransform().Position();
  const bool cool = startStopCoolTimer <= 0;
  if (Sound2* start = startSound.Get(); start && cool && prevIntensity <= minIntensity && minIntensity < intensity) {
    start->PlayOneShot(here, 1, 1, 0);
    startStopCoolTimer = startStopSoundCooldown;
  } else if (Sound2* stop = stopSound.Get();
             stop && cool && prevIntensity > minIntensity && minIntensity >= intensity) {
    stop->PlayOneShot(here, 1, 1, 0);
    startStopCoolTimer = startStopSoundCooldown;
  }
  prevIntensity = intensity;
  accum += x * dt;
  if (accum <= 0) return;
  Listener* listener = Listener::instance.Get();
  const bool heard =
      listener && (listener->GetObject().GetTransform().Position() - here).Magnitude() < maxDistance;
  for (float& t : stops) {
    if (t <= 0 || accum <= t) continue;
    // The delay keeps the grains' spacing inside the frame (x > 0 here: accum only grows with it).
    if (heard && x > 0) PlayOneShot(Lerp01(slowVolume, 1, x), Lerp01(slowPitch, 1, x), dt - (accum - t) / x);
    // Freed even when unheard, so coming back into range releases no backlog.
    t = 0;
  }
  const float f = frequencyAtMaxIntensity;
  if (f <= 0) return;
  const float period = 1 / f;
  while (accum > period) {
    accum -= period;
    // Pending times shift together with the accumulator, which keeps their distance to it and
    // stops it growing without limit.
    for (float& t : stops)
      if (t > 0) t -= period;
    for (float& t : stops) {
      if (t != 0) continue;
      // At full drive and 30 grains per second this lies between 1/30 and 2.5/30 s. With no free
      // slot the grain is dropped.
      t = (1 + random.Range(0.0f, Lerp01(slowJitter, fastJitter, x))) / f;
      break;
    }
  }
}

}  // namespace FloppetAPI
