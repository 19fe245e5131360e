/*
 * Turns a foot contact into a footstep by scaling its pitch and volume before handing it to the
 * base sensor's report. The pitch comes from the pace of the figure found on activation and from
 * the second surface, which is taken as the ground.
 */
#include "audio/FootCollisionAudioSensor.h"

#include <algorithm>

#include "character/Floppet.h"
#include "character/FloppetControls.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Random.h"
#include "engine/scene/Object.h"

void FootCollisionAudioSensor::OnActivated() {
  floppet.Reset(GetObject().GetComponentInParent<Floppet>(true));
}

float FootCollisionAudioSensor::Map(float value, float sourceFrom, float sourceTo, float targetFrom, float targetTo) {
  if (value < sourceFrom) value = 0;
  return engine::Mathf::Lerp(targetFrom, targetTo, engine::Mathf::InverseLerp(sourceFrom, sourceTo, value));
}

float FootCollisionAudioSensor::PaceFactor(float pace, SurfaceType ground) {
  // At a pace of 1 the factor is 0.75 on gravel and 0.95 elsewhere; above 2 it stays at 1.
  return Map(pace, 0, 2, ground == SurfaceType::Gravel ? 0.5f : 0.9f, 1);
}

float FootCollisionAudioSensor::Pace() const {
  const Floppet* f = floppet.Get();
  if (!f) return 0;
  const FloppetControls* c = f->controls.Get();
  // Full walkSpeed of 1 asks for 2.5 and a released stick, or missing controls, for 0.5. Vertical
  // speed is ignored below, so falling doesn't raise the pitch.
  const float asked = (c ? c->walkSpeed : 0) * 2 + 0.5f;
  const engine::Vector3 v = f->Velocity();
  return std::min(asked, engine::Vector2(v.x, v.z).Magnitude());
}

bool FootCollisionAudioSensor::ReportCollision(SurfaceType surf1, SurfaceType surf2, const engine::Vector3& pos,
                                               float impulse, float normalVelocity, float tangentVelocity,
                                               float vol, float pit) {
  if (!floppet) return false;
  engine::Random& rng = engine::Random::Shared();
  const float pitchFactor = PaceFactor(Pace(), surf2) * rng.Range(0.95f, 1.1f);
  const float volumeFactor = rng.Range(0.9f, 1.1f);
  return CollisionAudioSensor::ReportCollision(surf1, surf2, pos, impulse, normalVelocity, tangentVelocity,
                                               vol * volumeFactor, pit * pitchFactor);
}
