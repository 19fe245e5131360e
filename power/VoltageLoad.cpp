#include "power/VoltageLoad.h"

void VoltageLoad::OnActivated() {
  Node::OnActivated();
  if (CircuitConnector* m = minus_.Get()) {
    m->parent = this;
    m->isForward = true;
  }
  if (CircuitConnector* p = plus_.Get()) {
    p->parent = this;
    p->isForward = false;
  }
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
