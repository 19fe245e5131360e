#pragma once
// The figure's standing state as the figure reads it: whether some part touched walkable ground
// in the latest integration. The standing lists, rides and their swap after each step come with
// the ground manager itself; until then `onGround` is set by whoever simulates the contacts.
#include "engine/scene/Component.h"

class GroundManager : public engine::Component {
 public:
  bool onGround = false;
  /// Forgets what the figure stands on.
  void Reset() {
    onGround = false;
    ++resets;
  }
  int resets = 0;
};
