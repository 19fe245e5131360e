#pragma once
// What the figure's hands hold, as the figure reads it. The grab bookkeeping (first and last
// hand, IGrabbable, feedback) comes with the grab manager itself; until then `hasGrabbed` is set
// by whoever simulates the hands.
#include "engine/scene/Component.h"

class GrabManager : public engine::Component {
 public:
  /// At least one hand holds something.
  bool hasGrabbed = false;
  /// Forgets every held object.
  void Reset() {
    hasGrabbed = false;
    ++resets;
  }
  int resets = 0;
};
