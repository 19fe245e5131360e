#pragma once
// A vessel's steam inlet: its input is the pressure it puts into the network while unjoined.
#include "levelkit/NodeSocket.h"
#include "power/SteamSystem.h"

class SteamSource : public SteamPort {
 public:
  FloppetAPI::NodeInput pressure;

  float OwnPressure() const override { return pressure.value; }
  /// A new pressure changes the whole network.
  void Process() override;
};
