#pragma once
// A flame: one output, 1 while it burns. It starts lit, and the graph's reset of outputs lights
// it again silently.
#include "levelkit/Node.h"
#include "levelkit/NodeSocket.h"

class Flame : public FloppetAPI::Node {
 public:
  Flame() { isHot.initialValue = isHot.value = 1.0f; }
  FloppetAPI::NodeOutput isHot;
  void Ignite() { isHot.SetValue(1.0f); }
  void Extinguish() { isHot.SetValue(0.0f); }
  bool Burns() const { return isHot.value > 0.5f; }
};
