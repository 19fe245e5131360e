#pragma once
// The older ambience design's manager (one per scene): keeps the zones the player is inside and
// plays the mix of the highest-ranked one, fading out the loops of the previous mix that the
// new one does not use. Leaving every zone keeps the last mix. Main thread only.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class AmbienceMix;
class AmbienceSource;
class AmbienceZoneTrigger;

class AmbienceManager : public engine::Component {
 public:
  static inline engine::Ref<AmbienceManager> instance;

  std::vector<engine::Ref<AmbienceZoneTrigger>> activeZones;
  engine::Ref<AmbienceMix> playingMix;
  /// The loops of the playing mix.
  std::vector<engine::Ref<AmbienceSource>> sources;
  std::vector<engine::Ref<AmbienceSource>> transitionToSources;

  void EnterZone(AmbienceZoneTrigger& trigger);
  void LeaveZone(AmbienceZoneTrigger& trigger);
  void CalculateActiveZone();
  void TransitionToMix(AmbienceMix& mix, float duration);
  void RegisterSource(AmbienceSource& source);

  void OnActivated() override;
};
