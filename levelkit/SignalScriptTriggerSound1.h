#pragma once
// The level scripts' impact trigger: the same entry rules, loudness, 6-bit impact event and
// minDelay as TriggerSound, played on a plain audio source (its `sound`, else the first one on
// its object or below) even where an emitter sits beside it. Its `triggered` output is declared
// for the script graphs and never set. Main thread only.
#include "audio/TriggerSound.h"
#include "levelkit/NodeSocket.h"

namespace FloppetAPI {

class SignalScriptTriggerSound1 : public TriggerSound {
 public:
  NodeOutput triggered;

  void OnBuilt() override;
};

}  // namespace FloppetAPI
