#pragma once
// One end of a circuit element: a component on the end's object. Sockets and plugs are
// connectors; the element that owns an end claims it (sets `parent` and `isForward`) when it
// becomes active. Only Circuit::Connect and Circuit::Disconnect change `connected`, which keeps
// the links symmetric.
#include <string>

#include "engine/scene/Component.h"

class ICircuitComponent;

class CircuitConnector : public engine::Component {
 public:
  /// The element this end belongs to; null until an element claims it.
  ICircuitComponent* parent = nullptr;
  /// True when this end is its element's forward end.
  bool isForward = false;
  /// The end of another element joined to this one, or null.
  CircuitConnector* connected = nullptr;
  /// The context of the circuit's error logs: the end's object name once it is on an object
  /// (set when built, unless already given).
  std::string name;

  /// An element claims its two ends (either may be missing): `forward` becomes its forward end.
  static void Claim(ICircuitComponent& element, CircuitConnector* forward, CircuitConnector* reverse);

  void OnBuilt() override;
  /// A destroyed end leaves its partner free, so no link points at a dead connector.
  void OnDestroyed() override;
};
