#pragma once
// Brings a value signal (the older, reference-wired family) into the node graph as an output.
#include "engine/scene/Ref.h"
#include "levelkit/Node.h"
#include "levelkit/SignalBase.h"

namespace FloppetAPI {

class NodeMigrateSignal : public Node {
 public:
  /// The value signal to follow (set in the scene; not a socket). Unset: the output stays at
  /// its initial value.
  engine::Ref<SignalBase> input;
  NodeOutput value;

  /// Takes the signal's current value and follows its changes until deactivated.
  void OnActivated() override;
  void OnDeactivated() override;
  void SignalChanged(float v) { value.SetValue(v); }

 private:
  engine::Ref<SignalBase> subscribed_;
  SignalBase::Token token_ = 0;
};

}  // namespace FloppetAPI
