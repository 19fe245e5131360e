#pragma once
// One end of a circuit element. Sockets and plugs are connectors; the element that owns an end
// claims it (sets `parent` and `isForward`) when it becomes active. Only Circuit::Connect and
// Circuit::Disconnect change `connected`, which keeps the links symmetric.
#include <string>

class ICircuitComponent;

class CircuitConnector {
 public:
  virtual ~CircuitConnector() = default;

  /// The element this end belongs to; null until an element claims it.
  ICircuitComponent* parent = nullptr;
  /// True when this end is its element's forward end.
  bool isForward = false;
  /// The end of another element joined to this one, or null.
  CircuitConnector* connected = nullptr;
  /// Name of the object carrying this end; the context of the circuit's error logs.
  std::string name;
};
