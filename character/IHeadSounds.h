#pragma once
// What the figure's head plays: the underwater loop (with its switch choices "A" and "B") and the
// rising bubbles. The figure's sound component implements it over its emitters.
#include "engine/math/Vector3.h"

class IHeadSounds {
 public:
  virtual ~IHeadSounds() = default;
  /// The underwater loop is playing (or about to).
  virtual bool UnderwaterPlaying() = 0;
  /// Starts the underwater loop (no forced loop).
  virtual void PlayUnderwater() = 0;
  /// Stops it (its stop clip plays).
  virtual void StopUnderwater() = 0;
  /// Sets the loop's switch choice, without crossfade.
  virtual void SwitchUnderwater(char16_t choice) = 0;
  /// One bubble at `position` (world) with that level and pitch ratio, no delay.
  virtual void PlayBubble(const engine::Vector3& position, float volume, float pitch) = 0;
};
