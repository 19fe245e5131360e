#pragma once
// The sockets of a signal node: named float inputs and outputs. An input is linked to an output
// of another node by (that node, the output's name) and resolves the link by name whenever it is
// needed. Setting an output notifies the linked inputs at once; an input whose value changes
// marks its node dirty, and the scheduler later calls the node's Process.
//
// Sockets live inside their node (a field, or an entry of a port list). Copying a socket copies
// only what the scene stores (link and values), never its owner, name or subscriptions.
#include <cstdint>
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Ref.h"

namespace FloppetAPI {

class Node;
class NodeOutput;

class NodeSocket {
 public:
  NodeSocket() = default;
  NodeSocket(const NodeSocket&) {}
  NodeSocket& operator=(const NodeSocket&) { return *this; }
  virtual ~NodeSocket() = default;

  /// The node that owns the socket; set by socket discovery.
  Node* node = nullptr;
  /// The field's name (or the sub-graph port's name).
  std::string name;

  /// Run by the owning node's activation and deactivation.
  virtual void OnActivated() = 0;
  virtual void OnDeactivated() = 0;
};

class NodeOutput : public NodeSocket {
 public:
  NodeOutput() = default;
  NodeOutput(const NodeOutput& o) : NodeSocket(o), value(o.value), initialValue(o.initialValue) {}
  NodeOutput& operator=(const NodeOutput& o) {
    value = o.value;
    initialValue = o.initialValue;
    return *this;
  }

  /// Called with the new value whenever it changes (not stored with the scene).
  engine::Event<float> onValueChanged;
  float value = 0;
  /// The value a level reset restores.
  float initialValue = 0;

  /// Stores and notifies, unless `v` equals the stored value exactly (so 0 and -0 are the same
  /// value, and NaN always notifies).
  void SetValue(float v);

  void OnActivated() override {}
  void OnDeactivated() override {}

  static void DescribeFields(engine::StructFields<NodeOutput>& f);
};

class NodeInput : public NodeSocket {
 public:
  NodeInput() = default;
  NodeInput(const NodeInput& o)
      : NodeSocket(o), connectedNode(o.connectedNode), connectedSocket(o.connectedSocket), value(o.value), initialValue(o.initialValue) {}
  NodeInput& operator=(const NodeInput& o);
  ~NodeInput() override;

  /// The node whose output feeds this input, and that output's name.
  engine::Ref<Node> connectedNode;
  std::string connectedSocket;
  /// The current value; node code reads it directly.
  float value = 0;
  /// What a level reset gives the input when its link resolves to no output.
  float initialValue = 0;

  /// The linked output, or null when the node is missing or destroyed or has no output of that name.
  NodeOutput* GetConnectedOutput() const;
  /// Links to `output` (null clears the link). Used by editors and tests; takes effect at the
  /// next activation.
  void Connect(const NodeOutput* output);
  /// Whether the editor may link this input to `output`: any output but an execution entry.
  virtual bool CanConnect(const NodeOutput* output) const;

  /// Subscribes to the linked output. The input keeps its own value until the output changes
  /// or the level resets.
  void OnActivated() override;
  void OnDeactivated() override;

  static void DescribeFields(engine::StructFields<NodeInput>& f);

 private:
  void OnLinkedValueChanged(float v);
  void Unsubscribe();

  // The output subscribed to, held with its node's handle so a destroyed node is never touched.
  engine::Ref<Node> subscribedNode_;
  NodeOutput* subscribedOutput_ = nullptr;
  engine::Event<float>::Token token_ = 0;
};

/// Execution ports: kept for the editor's linking rules. Socket discovery never collects them.
class NodeEntry : public NodeOutput {
 public:
  /// Execution entries cannot be activated.
  void OnActivated() override;
  void OnDeactivated() override;
};

class NodeExit : public NodeInput {
 public:
  bool CanConnect(const NodeOutput* output) const override;
  /// Passes an execution pulse to the linked entry's node.
  void Execute();
  void OnActivated() override {}
  void OnDeactivated() override {}
};

}  // namespace FloppetAPI
