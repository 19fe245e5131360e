/*
 * Turns ring current into a node signal; activation claims both ends, and stopping zeroes signal
 * and reading together.
 */
#include "power/VoltageLoad.h"

void VoltageLoad::OnActivated() {
  Node::OnActivated();
  CircuitConnector::Claim(*this, minus_.Get(), plus_.Get());
}

void VoltageLoad::RunCurrent(float I) {
  CircuitLoad::Reading r = law_.RunCurrent(I);
  Signal().SetValue(r.output);
  current_ = r.current;
}

void VoltageLoad::StopCurrent() {
  Signal().SetValue(0.0f);
  current_ = 0.0f;
}
