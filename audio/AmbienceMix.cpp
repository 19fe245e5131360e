/*
 * Fades the loops of one mix to their paired volumes and registers each with the current manager.
 */
#include "audio/AmbienceMix.h"

#include "audio/AmbienceManager.h"
#include "audio/LegacyAmbienceSource.h"

void AmbienceMix::TransitionTo(float duration) {
  AmbienceManager* manager = AmbienceManager::instance.Get();
  for (size_t i = 0; i < sources.size(); ++i)
    if (AmbienceSource* s = sources[i].Get()) {
      // Without a manager the loops still fade, but no list records them.
      if (manager) manager->RegisterSource(*s);
      s->FadeVolume(i < volumes.size() ? volumes[i] : 0, duration);
    }
}
