#pragma once
// A signal node that, whenever it is processed with its input above 0.5, respawns every
// respawnable object under its own object (lifted by `height`) and resets everything under it
// at the current checkpoint. A level's "reset this machine" button.
#include "levelkit/Node.h"
#include "levelkit/NodeSocket.h"

class ResetOnSignal : public FloppetAPI::Node {
 public:
  float height = 0;
  FloppetAPI::NodeInput input;
  void Process() override;
};
