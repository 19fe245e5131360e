#pragma once
// A list of the older design's ambience loops with a volume for each (same order).
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class AmbienceSource;

class AmbienceMix : public engine::Component {
 public:
  std::vector<engine::Ref<AmbienceSource>> sources;
  std::vector<float> volumes;

  /// Marks each loop as part of the incoming mix and fades it to its volume.
  void TransitionTo(float duration);
};
