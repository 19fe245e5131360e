#pragma once
// Repeats the emitter on its own object at random intervals: after a first wait of 0..maxDelay
// seconds, whenever the emitter is not playing it is played and a wait of minDelay..maxDelay
// follows. By the emitter's 10-second rule a short one-shot sample counts as finished once it has
// started, so it repeats every minDelay..maxDelay seconds; a loop sample starts once and loops.
#include "engine/scene/Component.h"

class RandomPlayback : public engine::Component {
 public:
  float minDelay = 1;
  float maxDelay = 3;

  void OnFirstFrame() override;

 private:
  engine::Routine Run();
};
