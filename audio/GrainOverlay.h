#pragma once
// The overlay's grain page: the level's granular emitters with their rate, levels, tunings and
// jitters, copy and paste of the seven values; "Save Sounds" writes the level's sounds.
#include "engine/math/Vector2.h"

namespace engine {
class DebugGui;
}
class SoundManager;

class GrainOverlay {
 public:
  SoundManager* activeSounds = nullptr;
  engine::Vector2 soundScrollPos;
  float clipFrequency = 30, clipVol = 1, clipSlowVol = 1, clipTune = 1, clipSlowTune = 1, clipSlowJitter = 5,
        clipFastJitter = 0;

  void DrawDebugGui(engine::DebugGui& gui, float top);
};
