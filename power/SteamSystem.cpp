#include "power/SteamSystem.h"

#include <algorithm>

#include "engine/scene/Object.h"

bool SteamNode::Lists(const SteamPort& port) const {
  return std::any_of(ports.begin(), ports.end(), [&](const engine::Ref<SteamPort>& p) { return p.Get() == &port; });
}

bool SteamNode::Adopt(SteamPort& port) {
  if (Lists(port)) return false;
  port.SetNode(this);
  ports.emplace_back(&port);
  return true;
}

void SteamNode::OnActivated() {
  for (SteamPort* p : GetObject().GetComponentsInChildren<SteamPort>(true)) Adopt(*p);
  SteamSystem::Recalculate(this);
}

void SteamPort::OnActivated() {
  Node::OnActivated();
  if (SteamNode* n = node_.Get()) {
    n->Adopt(*this);
    SteamSystem::Recalculate(n);
  }
}

namespace {
// Recalculations asked for while one is applying its result: run after it, in order, so the
// newest state is what the ports end with.
int gDepth = 0;
std::vector<engine::Ref<SteamNode>> gPending;
}  // namespace

SteamSystem::Result SteamSystem::Recalculate(SteamNode* start) {
  Result r;
  if (!start) return r;
  if (gDepth > 0) {
    gPending.emplace_back(start);
    r.deferred = true;
    return r;
  }
  ++gDepth;
  r = Walk(*start);
  while (!gPending.empty()) {
    engine::Ref<SteamNode> next = gPending.front();
    gPending.erase(gPending.begin());
    if (SteamNode* n = next.Get()) Walk(*n);
  }
  --gDepth;
  return r;
}

SteamSystem::Result SteamSystem::Walk(SteamNode& start) {
  Result r;
  std::vector<SteamNode*> nodes{&start};
  // The list grows during the walk; index, never iterate.
  for (size_t i = 0; i < nodes.size(); ++i) {
    for (const engine::Ref<SteamPort>& ref : nodes[i]->ports) {
      SteamPort* port = ref.Get();
      if (!port) continue;
      if (SteamPort* other = port->ConnectedPort()) {
        SteamNode* n = other->GetNode().Get();
        if (n && std::find(nodes.begin(), nodes.end(), n) == nodes.end()) nodes.push_back(n);
      } else {
        r.open = r.open || port->IsOpen();
        r.pressure += port->OwnPressure();
      }
    }
  }
  r.nodes = static_cast<int>(nodes.size());
  // Applying a result may run other nodes of the graph at once, which may recalculate a network
  // that includes these vessels; the snapshot of ports keeps this walk well-defined.
  std::vector<engine::Ref<SteamPort>> ports;
  for (SteamNode* n : nodes) ports.insert(ports.end(), n->ports.begin(), n->ports.end());
  for (const engine::Ref<SteamPort>& ref : ports)
    if (SteamPort* p = ref.Get()) p->ApplySystemState(r.open, r.pressure);
  return r;
}
