/*
 * Turns zone entries and exits into crossfades between mixes. EnterZone and LeaveZone keep the
 * list of occupied zones and call CalculateActiveZone, which picks a zone and passes its mix to
 * TransitionToMix. There each loop of the new mix moves from sources to transitionToSources, so
 * what remains in sources belongs to the old mix alone and is faded out.
 */
#include "audio/AmbienceManager.h"

#include <algorithm>

#include "audio/AmbienceMix.h"
#include "audio/AmbienceZoneTrigger.h"
#include "audio/LegacyAmbienceSource.h"

void AmbienceManager::OnActivated() { instance.Reset(this); }

void AmbienceManager::EnterZone(AmbienceZoneTrigger& trigger) {
  // A zone is listed once however often it reports entry, so the single erase in LeaveZone removes
  // it fully.
  if (std::find(activeZones.begin(), activeZones.end(), &trigger) != activeZones.end()) return;
  activeZones.emplace_back(&trigger);
  CalculateActiveZone();
}

void AmbienceManager::LeaveZone(AmbienceZoneTrigger& trigger) {
  auto it = std::find(activeZones.begin(), activeZones.end(), &trigger);
  if (it == activeZones.end()) return;
  activeZones.erase(it);
  CalculateActiveZone();
}

// The strict comparison lets the earliest entered zone win a tie: priorities 1, 3, 3 choose the
// second. Dead references are skipped.
void AmbienceManager::CalculateActiveZone() {
  AmbienceZoneTrigger* best = nullptr;
  for (auto& ref : activeZones)
    if (AmbienceZoneTrigger* z = ref.Get(); z && (!best || z->priority > best->priority)) best = z;
  if (!best) return;
  AmbienceMix* mix = best->mix.Get();
  // Two zones sharing a mix cause no new fade, and a winning zone without a mix leaves the current
  // one playing.
  if (!mix || (playingMix && playingMix.Get() == mix)) return;
  playingMix.Reset(mix);
  TransitionToMix(*mix, best->TransitionDuration());
}

void AmbienceManager::RegisterSource(AmbienceSource& source) {
  if (std::find(transitionToSources.begin(), transitionToSources.end(), &source) == transitionToSources.end())
    transitionToSources.emplace_back(&source);
  // Taking the loop out of the old list spares it the fade to 0 at the end of TransitionToMix.
  auto it = std::find(sources.begin(), sources.end(), &source);
  if (it != sources.end()) sources.erase(it);
}

void AmbienceManager::TransitionToMix(AmbienceMix& mix, float duration) {
  // The mix registers with this manager directly: the instance may be another scene's.
  for (size_t i = 0; i < mix.sources.size(); ++i)
    if (AmbienceSource* s = mix.sources[i].Get()) {
      RegisterSource(*s);
      // A loop beyond the end of the volume list fades to silence.
      s->FadeVolume(i < mix.volumes.size() ? mix.volumes[i] : 0, duration);
    }
  for (auto& ref : sources)
    if (AmbienceSource* s = ref.Get()) s->FadeVolume(0, duration);
  sources = std::move(transitionToSources);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly for the next
  // transition.
  transitionToSources.clear();
}
