/*
 * Answers the controller's questions about one zone: which volume a bed has, which mixer offsets
 * apply and which world box it covers. It also passes trigger events on to the current controller
 * when that one works by triggers.
 */
#include "audio/AmbienceZone.h"

#include "audio/Ambience.h"
#include "audio/AmbienceSource.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"

void AmbienceZone::SetTransitionDuration(float seconds) {
  // Written so that a NaN, for which the comparison is false, also ends up as the minimum.
  transitionDuration_ = seconds > kMinTransition ? seconds : kMinTransition;
}

float AmbienceZone::GetLevel(const FloppetAPI::AmbienceSource& source) const {
  for (size_t i = 0; i < sources.size() && i < volumes.size(); ++i)
    if (sources[i].Get() == &source) return volumes[i];
  return 0;
}

float AmbienceZone::TargetVolume(const FloppetAPI::AmbienceSource& source) const {
  float v = 0;
  for (size_t i = 0; i < sources.size() && i < volumes.size(); ++i)
    if (sources[i].Get() == &source) v = volumes[i];
  return v;
}

ZoneMixLevels AmbienceZone::Levels() const {
  // Copied by name; an offset added to the zone must be added here too, or it never reaches the
  // mixer.
  ZoneMixLevels l;
  l.mainVerbLevel = mainVerbLevel;
  l.musicLevel = musicLevel;
  l.ambienceLevel = ambienceLevel;
  l.effectsLevel = effectsLevel;
  l.physicsLevel = physicsLevel;
  l.characterLevel = characterLevel;
  l.ambienceFxLevel = ambienceFxLevel;
  return l;
}

engine::Collider* AmbienceZone::ZoneCollider() const { return GetObject().GetComponent<engine::Collider>(); }

std::optional<engine::Bounds> AmbienceZone::ZoneBounds() const {
  const engine::Collider* c = ZoneCollider();
  if (!c) return std::nullopt;
  const auto* box = dynamic_cast<const engine::BoxCollider*>(c);
  // Other collider shapes use the bounds they report themselves.
  if (!box) return c->WorldBounds();
  const engine::Vector3 half = box->Size() * 0.5f;
  const engine::Transform& t = GetTransform();
  std::optional<engine::Bounds> out;
  // Each bit of the index picks the side on one axis: corner 5, binary 101, is +x, -y, +z. All
  // eight are needed because a rotated box can have its extremes at any of them; the result may be
  // larger than the box itself.
  for (int corner = 0; corner < 8; ++corner) {
    const engine::Vector3 local = box->Center() + engine::Vector3((corner & 1) ? half.x : -half.x,
                                                                  (corner & 2) ? half.y : -half.y,
                                                                  (corner & 4) ? half.z : -half.z);
    const engine::Vector3 p = t.TransformPoint(local);
    // The box starts as a point at the first corner; starting from a default one could wrongly
    // take in the world origin.
    if (out)
      out->Encapsulate(p);
    else
      out = engine::Bounds(p, engine::Vector3::zero());
  }
  return out;
}

void AmbienceZone::OnZoneEnter(engine::Collider&) {
  // With useTriggers off nothing is reported, so the choice by listener position is the only one
  // at work.
  if (Ambience* a = Ambience::instance.Get(); a && a->useTriggers) a->EnterZone(*this);
}

void AmbienceZone::OnZoneExit(engine::Collider&) {
  if (Ambience* a = Ambience::instance.Get(); a && a->useTriggers) a->LeaveZone(*this);
}
