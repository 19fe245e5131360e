#include "power/CircuitConnector.h"

void CircuitConnector::OnBuilt() {
  if (name.empty()) name = GetObject().Name();
}

void CircuitConnector::OnDestroyed() {
  if (connected != nullptr && connected->connected == this) connected->connected = nullptr;
  connected = nullptr;
}
