#include "audio/AmbienceZone.h"

#include "audio/Ambience.h"
#include "audio/AmbienceSource.h"
#include "engine/physics/Collider.h"

void AmbienceZone::SetTransitionDuration(float seconds) {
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

void AmbienceZone::OnZoneEnter(engine::Collider&) {
  if (Ambience* a = Ambience::instance.Get(); a && a->useTriggers) a->EnterZone(*this);
}

void AmbienceZone::OnZoneExit(engine::Collider&) {
  if (Ambience* a = Ambience::instance.Get(); a && a->useTriggers) a->LeaveZone(*this);
}
