#pragma once
// A node that wraps a sub-graph and passes named values in and out. Each input port has an outer
// input (linked from outside) and an inner output (which nodes inside link to, by the graph and
// the port's name); each output port has an inner input and an outer output. Values cross the
// boundary in the graph's own Process, scheduled like any node's.
#include <string>
#include <vector>

#include "levelkit/Node.h"

namespace FloppetAPI {

struct NodeGraphInput {
  std::string name;
  NodeInput input;         ///< outer side
  NodeOutput inputSocket;  ///< inner side
  static void DescribeFields(engine::StructFields<NodeGraphInput>& f);
};

struct NodeGraphOutput {
  std::string name;
  NodeInput outputSocket;  ///< inner side
  NodeOutput output;       ///< outer side
  static void DescribeFields(engine::StructFields<NodeGraphOutput>& f);
};

class NodeGraph : public Node {
 public:
  engine::Vector2 inputsPos{10, 10};
  engine::Vector2 outputsPos{10, 10};
  /// Ports. Change them only before the node's sockets are first listed (or call
  /// RebuildSockets while the node is inactive): the socket list points into these.
  std::vector<NodeGraphInput> inputs;
  std::vector<NodeGraphOutput> outputs;

  /// Named ports only: for each input port its outer input then its inner output; then for each
  /// output port its outer output then its inner input. So a name used by both an input and an
  /// output port resolves to the input port's inner socket.
  void CollectAllSockets(std::vector<NodeSocket*>& sockets) override;
  /// The outer side of every port, named or not.
  std::vector<NodeSocket*> ListNodeSockets() override;
  void Process() override;
};

}  // namespace FloppetAPI
