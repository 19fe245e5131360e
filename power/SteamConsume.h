#pragma once
// A gauge of a vessel: puts the network's pressure out as a signal, 0 while the network leaks.
#include "levelkit/NodeSocket.h"
#include "power/SteamSystem.h"

class SteamConsume : public SteamPort {
 public:
  FloppetAPI::NodeOutput output;

  void ApplySystemState(bool isOpenSystem, float pressure) override { output.SetValue(isOpenSystem ? 0.0f : pressure); }
};
