/*
 * Carries values across the border of a sub-graph. Collecting the sockets gives each named port's
 * two sides the same name and owner, so links from either side resolve through this node; Process
 * then copies inwards first and outwards second.
 */
#include "levelkit/NodeGraph.h"

namespace FloppetAPI {

void NodeGraphInput::DescribeFields(engine::StructFields<NodeGraphInput>& f) {
  f.Field("name", &NodeGraphInput::name).Field("input", &NodeGraphInput::input).Field("inputSocket", &NodeGraphInput::inputSocket);
}

void NodeGraphOutput::DescribeFields(engine::StructFields<NodeGraphOutput>& f) {
  f.Field("name", &NodeGraphOutput::name).Field("outputSocket", &NodeGraphOutput::outputSocket).Field("output", &NodeGraphOutput::output);
}

namespace {
// Both are needed: links look the socket up by name, and a changed input queues its node.
void Own(NodeSocket& s, Node& node, const std::string& name) {
  s.name = name;
  s.node = &node;
}
}  // namespace

void NodeGraph::CollectAllSockets(std::vector<NodeSocket*>& sockets) {
  for (NodeGraphInput& p : inputs) {
    // An unnamed port gets no owner and cannot be found by name, so links to it do not resolve.
    if (p.name.empty()) continue;
    Own(p.input, *this, p.name);
    Own(p.inputSocket, *this, p.name);
    sockets.push_back(&p.input);
    sockets.push_back(&p.inputSocket);
  }
  for (NodeGraphOutput& p : outputs) {
    if (p.name.empty()) continue;
    Own(p.output, *this, p.name);
    Own(p.outputSocket, *this, p.name);
    sockets.push_back(&p.output);
    sockets.push_back(&p.outputSocket);
  }
}

std::vector<NodeSocket*> NodeGraph::ListNodeSockets() {
  std::vector<NodeSocket*> shown;
  for (NodeGraphInput& p : inputs) shown.push_back(&p.input);
  for (NodeGraphOutput& p : outputs) shown.push_back(&p.output);
  return shown;
}

void NodeGraph::Process() {
  // A SetValue may run a chain of nodes before it returns; index loops stay valid whatever
  // those nodes do.
  for (size_t i = 0; i < inputs.size(); ++i) inputs[i].inputSocket.SetValue(inputs[i].input.value);
  // Inner nodes still waiting in the queue have not updated outputSocket yet. When they do, the
  // changed inner input queues this graph again and a later run sends the new value.
  for (size_t i = 0; i < outputs.size(); ++i) outputs[i].output.SetValue(outputs[i].outputSocket.value);
}

}  // namespace FloppetAPI
