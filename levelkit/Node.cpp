/*
 * Finds a node's sockets through the type registry, keeps the list of active nodes and hands
 * changed nodes to the scheduler. Activation lists the sockets, lets each one subscribe to its
 * link and then enters the node in `all`; deactivation undoes this. The cached socket list also
 * serves name lookup and the resets.
 */
#include "levelkit/Node.h"

#include <algorithm>
#include <typeindex>

#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflection.h"
#include "levelkit/SignalManager.h"

namespace FloppetAPI {

std::vector<Node*> Node::all;

// Covers a node destroyed while still active; erasing one that is not listed does nothing.
Node::~Node() { std::erase(all, this); }

std::string Node::ClassName() const {
  const engine::TypeInfo* t = engine::TypeRegistry::Instance().FindFor(*this);
  if (!t) return typeid(*this).name();
  std::string_view n = t->name;
  size_t at = n.rfind("::");
  // Skips the two colons: "FloppetAPI::NodeGraph" becomes "NodeGraph".
  return std::string(at == std::string_view::npos ? n : n.substr(at + 2));
}

std::string Node::Title() const { return ClassName(); }

void Node::EnsureSockets() {
  if (socketsBuilt_) return;
  // Set before collecting, so a CollectAllSockets that asks for the list itself does not recurse.
  socketsBuilt_ = true;
  allSockets_.clear();
  CollectAllSockets(allSockets_);
}

std::vector<NodeSocket*> Node::ListNodeSockets() { return ListAllSockets(); }

const std::vector<NodeSocket*>& Node::ListAllSockets() {
  EnsureSockets();
  return allSockets_;
}

void Node::RebuildSockets() {
  socketsBuilt_ = true;
  allSockets_.clear();
  CollectAllSockets(allSockets_);
}

void Node::CollectAllSockets(std::vector<NodeSocket*>& sockets) {
  const engine::TypeInfo* type = engine::TypeRegistry::Instance().FindFor(*this);
  if (!type) {
    engine::Log::Error(std::string("node type not registered, it has no sockets: ") + typeid(*this).name(),
                       GetObject().Name());
    return;
  }
  // One pass per socket type puts all inputs ahead of the outputs; each pass climbs from the
  // node's own class through its bases.
  auto pass = [&](std::type_index socketType) {
    for (const engine::TypeInfo* t = type; t; t = t->Base())
      for (const engine::FieldInfo& f : t->fields) {
        if (f.kind != engine::FieldKind::Struct || f.isList || f.structType != socketType || !f.address) continue;
        void* at = f.address(*this);
        // The untyped address must first become the exact field type; only then can the compiler
        // adjust it correctly to the NodeSocket base.
        NodeSocket* s = socketType == typeid(NodeInput) ? static_cast<NodeSocket*>(static_cast<NodeInput*>(at))
                                                        : static_cast<NodeSocket*>(static_cast<NodeOutput*>(at));
        // Links find an output by this name, so renaming a registered field breaks the links that
        // store the old one.
        s->name = f.name;
        s->node = this;
        sockets.push_back(s);
      }
  };
  pass(typeid(NodeInput));
  pass(typeid(NodeOutput));
}

NodeOutput* Node::GetOutput(std::string_view name) {
  for (NodeSocket* s : ListAllSockets())
    if (auto* out = dynamic_cast<NodeOutput*>(s); out && out->name == name) return out;
  return nullptr;
}

void Node::SetDirty() {
  if (isDirty || signalStopped) return;
  // Two inputs changing before the node runs therefore queue it once.
  isDirty = true;
  SignalManager::AddDirtyNode(*this);
}

// Writes the values directly, bypassing SetValue, so linked inputs keep their old values until
// ResetInputs runs on their nodes.
void Node::ResetOutputs() {
  for (NodeSocket* s : ListAllSockets())
    if (auto* out = dynamic_cast<NodeOutput*>(s)) out->value = out->initialValue;
}

// Reads the linked outputs as they stand, so the nodes feeding this one need their ResetOutputs
// first, or stale values are copied.
void Node::ResetInputs() {
  for (NodeSocket* s : ListAllSockets())
    if (auto* in = dynamic_cast<NodeInput*>(s)) {
      NodeOutput* linked = in->GetConnectedOutput();
      in->value = linked ? linked->value : in->initialValue;
    }
}

void Node::OnActivated() {
  // Index loop: a socket's activation may not add sockets, but keep the list stable anyway.
  const std::vector<NodeSocket*>& sockets = ListAllSockets();
  for (size_t i = 0; i < sockets.size(); ++i) sockets[i]->OnActivated();
  all.push_back(this);
}

void Node::OnDeactivated() {
  const std::vector<NodeSocket*>& sockets = ListAllSockets();
  for (size_t i = 0; i < sockets.size(); ++i) sockets[i]->OnDeactivated();
  // Removes every entry for this node, wherever it stands in the list.
  std::erase(all, this);
}

}  // namespace FloppetAPI
