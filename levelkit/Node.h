#pragma once
// Base of every node of the signal graph: a component with named float inputs and outputs.
// Sockets are found from the node's registered fields: every field whose type is exactly
// NodeInput, then every field whose type is exactly NodeOutput, each in registration
// (declaration) order, the node's own class before its base class. The field table of
// TypeRegistry is that registration, so a node type must be registered to have sockets; lists of
// sockets are not found (nodes holding them override CollectAllSockets).
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "levelkit/NodeSocket.h"

namespace FloppetAPI {

/// The scheduler queue a dirty node waits in.
enum class NodePriority : int { Signal = 0, PhysicsStep = 1, Frame = 2 };

class Node : public engine::Component {
 public:
  ~Node() override;

  // --- settings (editor only; nothing reads them at run time) ---
  engine::Color nodeColour = engine::Color::white();
  engine::Vector2 pos{10, 10};
  NodePriority priority = NodePriority::Signal;

  /// True from the moment the node is handed to the scheduler until it is taken out to run.
  bool isDirty = false;
  /// Set by the scheduler when the node was part of a signal chain that never settled: it is
  /// queued and run no more.
  bool signalStopped = false;

  /// Every active node, in the order of activation.
  static std::vector<Node*> all;

  /// The node's class name; nodes that show their settings override it.
  virtual std::string Title() const;
  /// The sockets shown on the node (its own sockets; a sub-graph shows its outer ports).
  virtual std::vector<NodeSocket*> ListNodeSockets();
  /// Every socket: inputs, then outputs; built on first need and kept.
  const std::vector<NodeSocket*>& ListAllSockets();
  /// Throws away the socket list and discovers it again.
  void RebuildSockets();
  /// Socket discovery; appends this node's sockets to `sockets`.
  virtual void CollectAllSockets(std::vector<NodeSocket*>& sockets);
  /// The first output (an execution entry counts) with exactly that name, or null.
  NodeOutput* GetOutput(std::string_view name);

  /// Hands the node to the scheduler once; a no-op while it already waits.
  void SetDirty();
  /// Outputs back to their initial values, silently.
  void ResetOutputs();
  /// Inputs take their linked output's value (or their initial value), without marking dirty.
  void ResetInputs();

  /// The node's reaction to changed inputs; runs when the scheduler takes it out.
  virtual void Process() {}
  virtual void Execute(NodeEntry& /*entry*/) {}

  void OnActivated() override;
  void OnDeactivated() override;

 protected:
  Node() = default;
  /// The registered name of the node's class without its namespace.
  std::string ClassName() const;

 private:
  void EnsureSockets();
  bool socketsBuilt_ = false;
  std::vector<NodeSocket*> allSockets_;
};

/// A note shown in the graph editor. No sockets, no behaviour.
class NodeComment : public Node {
 public:
  std::string comment;
};

}  // namespace FloppetAPI
