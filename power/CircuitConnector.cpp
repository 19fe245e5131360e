/*
 * Names an end after its object, gives an element's two ends opposite senses, and unhooks a
 * destroyed end from its partner, provided the partner still points back.
 */
#include "power/CircuitConnector.h"

void CircuitConnector::OnBuilt() {
  if (name.empty()) name = GetObject().Name();
}

void CircuitConnector::OnDestroyed() {
  if (connected != nullptr && connected->connected == this) connected->connected = nullptr;
  connected = nullptr;
}

void CircuitConnector::Claim(ICircuitComponent& element, CircuitConnector* forward, CircuitConnector* reverse) {
  if (forward != nullptr) {
    forward->parent = &element;
    forward->isForward = true;
  }
  if (reverse != nullptr) {
    reverse->parent = &element;
    reverse->isForward = false;
  }
}
