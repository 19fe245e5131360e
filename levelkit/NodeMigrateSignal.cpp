/*
 * Mirrors a value signal on a node output while the node is active.
 */
#include "levelkit/NodeMigrateSignal.h"

namespace FloppetAPI {

void NodeMigrateSignal::OnActivated() {
  Node::OnActivated();
  if (SignalBase* s = input.Get()) {
    value.SetValue(s->value);
    // Remembered separately so deactivation leaves this signal even if `input` was changed
    // meanwhile.
    subscribed_.Reset(s);
    token_ = s->Subscribe([this](float v) { SignalChanged(v); });
  }
}

void NodeMigrateSignal::OnDeactivated() {
  Node::OnDeactivated();
  if (SignalBase* s = subscribed_.Get()) s->Unsubscribe(token_);
  subscribed_.Reset();
}

}  // namespace FloppetAPI
