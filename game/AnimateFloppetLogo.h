#pragma once
// Drops the game's logo in from far behind the screen (local z -1500 to 0) over animationTime.
#include "engine/scene/Component.h"

class AnimateFloppetLogo : public engine::Component {
 public:
  /// Seconds of the drop.
  float animationTime = 0.1f;
  /// The drop as a routine (the caller starts it); z ends at exactly 0.
  engine::Routine DropAnimation();
};
