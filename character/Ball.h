#pragma once
// The hip ball under the figure, as the legs read it: the game time of its last contact with an
// upward impulse while the figure stood, which lets a jump start shortly after leaving the
// ground. The step kick and the contact handling that set it come with the ball itself; until
// then the field is set by whoever simulates the contacts.
#include "engine/scene/Component.h"

class Ball : public engine::Component {
 public:
  /// Game time (seconds) of the last upward contact impulse while standing; despite the name a
  /// time stamp, not a duration.
  float timeSinceLastNonzeroImpulse = -1000.0f;
};
