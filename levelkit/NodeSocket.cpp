/*
 * Implements the links between nodes. An input stores its source as a node plus a socket name,
 * resolves that on activation and subscribes to the output found. From then on a changed output
 * writes the new value into the input, which queues its own node. Execution links skip the queue
 * and call the target node directly.
 */
#include "levelkit/NodeSocket.h"

#include <stdexcept>

#include "levelkit/Node.h"

namespace FloppetAPI {

void NodeOutput::SetValue(float v) {
  // Stops an unchanged value from spreading, which also lets a loop settle once its values repeat.
  if (v == value) return;
  // Stored before the call, so a listener that reads the output sees the new value.
  value = v;
  onValueChanged.Invoke(v);
}

void NodeOutput::DescribeFields(engine::StructFields<NodeOutput>& f) {
  f.Field("value", &NodeOutput::value).Field("initialValue", &NodeOutput::initialValue);
}

// Copies the link and values but not the name, owner or subscription, since the subscription's
// callback is tied to one particular input.
NodeInput& NodeInput::operator=(const NodeInput& o) {
  connectedNode = o.connectedNode;
  connectedSocket = o.connectedSocket;
  value = o.value;
  initialValue = o.initialValue;
  return *this;
}

// The subscribed callback holds a pointer to this input, so it must be gone before the input is.
NodeInput::~NodeInput() { Unsubscribe(); }

NodeOutput* NodeInput::GetConnectedOutput() const {
  Node* n = connectedNode.Get();
  return n ? n->GetOutput(connectedSocket) : nullptr;
}

// Changes only the stored link; the subscription follows at the next activation.
void NodeInput::Connect(const NodeOutput* output) {
  if (!output) {
    connectedNode.Reset();
    connectedSocket.clear();
    return;
  }
  connectedNode.Reset(output->node);
  connectedSocket = output->name;
}

bool NodeInput::CanConnect(const NodeOutput* output) const { return !dynamic_cast<const NodeEntry*>(output); }

void NodeInput::OnActivated() {
  NodeOutput* out = GetConnectedOutput();
  if (!out) return;
  // Leaves the earlier subscription first, so repeated activation does not deliver each change
  // twice.
  Unsubscribe();
  subscribedNode_.Reset(connectedNode.Get());
  subscribedOutput_ = out;
  // Reports later changes only; the output's present value is not copied here.
  token_ = out->onValueChanged.Subscribe([this](float v) { OnLinkedValueChanged(v); });
}

void NodeInput::OnDeactivated() { Unsubscribe(); }

void NodeInput::Unsubscribe() {
  // The output subscribed to is the one to leave, even if the link was renamed since; an output
  // whose node is gone took its subscriber list with it.
  if (subscribedOutput_ && subscribedNode_) subscribedOutput_->onValueChanged.Unsubscribe(token_);
  subscribedOutput_ = nullptr;
  subscribedNode_.Reset();
  token_ = 0;
}

// Stores the value at once but only queues the node, so several inputs can change before one
// Process.
void NodeInput::OnLinkedValueChanged(float v) {
  if (v == value) return;
  value = v;
  if (node) node->SetDirty();
}

void NodeInput::DescribeFields(engine::StructFields<NodeInput>& f) {
  f.Field("connectedNode", &NodeInput::connectedNode)
      .Field("connectedSocket", &NodeInput::connectedSocket)
      .Field("value", &NodeInput::value)
      .Field("initialValue", &NodeInput::initialValue);
}

void NodeEntry::OnActivated() { throw std::logic_error("NodeEntry.OnActivated is not implemented"); }
void NodeEntry::OnDeactivated() { throw std::logic_error("NodeEntry.OnDeactivated is not implemented"); }

bool NodeExit::CanConnect(const NodeOutput* output) const { return dynamic_cast<const NodeEntry*>(output) != nullptr; }

// Runs the target within this call; an exit with no link, or linked to something other than an
// entry, does nothing.
void NodeExit::Execute() {
  auto* entry = dynamic_cast<NodeEntry*>(GetConnectedOutput());
  if (entry && entry->node) entry->node->Execute(*entry);
}

}  // namespace FloppetAPI
