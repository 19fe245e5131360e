#pragma once
// The figure's muscle driver as the figure calls it: set up once, then run every authoritative
// step while enabled (hands, torso, legs). The muscles themselves come later; until then the
// driver counts its calls so the figure's step order can be checked.
#include "engine/scene/Component.h"

class FloppetMotion2 : public engine::Component {
 public:
  /// Once, from Floppet::Initialize.
  void Initialize() { ++initializeCalls; }
  /// Once per authoritative physics step of the figure, while enabled and input is not disabled.
  void OnFixedUpdate() { ++fixedUpdates; }

  int initializeCalls = 0;
  int fixedUpdates = 0;
};
