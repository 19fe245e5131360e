/*
 * Turns the `close` input into a link between two ports created at build time, and recalculates
 * steam only when the joined state changes. A magnitude counts, so -0.7 joins as 0.7 does.
 */
#include "power/PipeValve.h"

#include <cmath>

#include "engine/scene/Object.h"

namespace {
PipeValvePort* AddSide(SteamNode* node) {
  if (!node) return nullptr;
  auto& port = node->GetObject().AddComponent<PipeValvePort>();
  if (node->Adopt(port)) SteamSystem::Recalculate(node);
  return &port;
}
}  // namespace

void PipeValve::OnBuilt() {
  Node::OnBuilt();
  port1_ = AddSide(node1_.Get());
  port2_ = AddSide(node2_.Get());
}

void PipeValve::Process() {
  PipeValvePort* a = port1_.Get();
  PipeValvePort* b = port2_.Get();
  if (!a || !b) return;
  const bool join = std::fabs(close.value) >= kJoinAt;
  if (join && !IsJoined()) {
    a->otherSide = b;
    b->otherSide = a;
    SteamSystem::Recalculate(node1_.Get());
  } else if (!join && IsJoined()) {
    a->otherSide = nullptr;
    b->otherSide = nullptr;
    // Once unlinked, neither vessel reaches the other through this valve, so both need
    // recalculating.
    SteamSystem::Recalculate(node1_.Get());
    SteamSystem::Recalculate(node2_.Get());
  }
}
