/*
 * Passes the player's entry into and exit from the volume to the AmbienceManager instance; with no
 * manager the event is dropped.
 */
#include "audio/AmbienceZoneTrigger.h"

#include "audio/AmbienceManager.h"
#include "audio/AmbienceZone.h"
#include "engine/physics/Collider.h"

void AmbienceZoneTrigger::SetTransitionDuration(float seconds) {
  // A NaN also fails the comparison, so this setter stores nothing below kMinTransition.
  transitionDuration_ = seconds > AmbienceZone::kMinTransition ? seconds : AmbienceZone::kMinTransition;
}

void AmbienceZoneTrigger::OnZoneEnter(engine::Collider& other) {
  if (!Enabled() || !GetObject().ActiveInHierarchy() || !other.GetObject().CompareTag("Player")) return;
  if (AmbienceManager* m = AmbienceManager::instance.Get()) m->EnterZone(*this);
}

void AmbienceZoneTrigger::OnZoneExit(engine::Collider& other) {
  if (!Enabled() || !GetObject().ActiveInHierarchy() || !other.GetObject().CompareTag("Player")) return;
  if (AmbienceManager* m = AmbienceManager::instance.Get()) m->LeaveZone(*this);
}
