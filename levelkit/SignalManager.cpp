#include "levelkit/SignalManager.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "levelkit/Node.h"

namespace FloppetAPI {

void SignalManager::EnsureInstance() {
  if (instance) return;
  engine::Engine& e = engine::Engine::Instance();
  engine::Object& o = e.CreateObject("SignalManager");
  instance.Reset(&o.AddComponent<SignalManager>());
  e.DontDestroyOnLoad(o);
}

void SignalManager::AddDirtyNode(Node& node) {
  EnsureInstance();
  int p = static_cast<int>(node.priority);
  if (p < 0 || p > 2) {
    // Priorities come from scene data; a value no queue exists for runs as a Signal node.
    engine::Log::Error("node priority " + std::to_string(p) + " is not a queue; running it as Signal", node.GetObject().Name());
    p = 0;
  }
  dirtyNodes[static_cast<size_t>(p)].emplace_back(&node);
  if (p < lowestQueue) lowestQueue = p;
  try {
    ProcessQueues();
  } catch (const SignalLoopError&) {
    // Already stopped and logged with its nodes; the code that changed a value goes on.
  }
}

void SignalManager::ProcessQueues() {
  if (inProcess) return;
  inProcess = true;
  struct Release {
    ~Release() { inProcess = false; }
  } release;
  int passes = 0;
  // The nodes of the latest passes: on a runaway chain, the nodes that keep waking each other.
  std::deque<engine::Ref<Node>> recent;
  while (lowestQueue <= currentQueue) {
    if (++passes > kMaxPasses) {
      StopRunawayChain(recent);
      throw SignalLoopError();
    }
    auto& queue = dirtyNodes[static_cast<size_t>(lowestQueue)];
    if (queue.empty()) {
      ++lowestQueue;
      continue;
    }
    Node* node = queue.front().Get();
    queue.pop_front();
    // Destroyed nodes read null and are dropped; so are nodes whose flag was cleared.
    if (node && node->isDirty) {
      node->isDirty = false;
      recent.emplace_back(node);
      if (recent.size() > kRunawayWindow) recent.pop_front();
      node->Process();
    }
  }
}

void SignalManager::StopRunawayChain(const std::deque<engine::Ref<Node>>& recent) {
  std::vector<Node*> chain;
  for (const auto& r : recent)
    if (Node* n = r.Get(); n && std::find(chain.begin(), chain.end(), n) == chain.end()) chain.push_back(n);
  std::string graph;
  for (Node* n : chain) {
    graph += (graph.empty() ? "" : ", ") + n->Title() + " '" + n->GetObject().Path() + "'";
    n->signalStopped = true;
    n->isDirty = false;
  }
  // The stopped nodes leave the queues; other waiting nodes stay queued and the rest of the
  // level's graphs go on.
  for (auto& q : dirtyNodes)
    std::erase_if(q, [](const engine::Ref<Node>& r) { return !r || r->signalStopped; });
  engine::Log::Error("Infinite loop in Signal chain: stopped the nodes " + graph, "SignalManager");
}

void SignalManager::BeginReset() {
  EnsureInstance();
  if (isInitialized && (suspendFX || skipTransitions))
    throw std::logic_error("BeginReset should not be called when signal update is in progress");
  isInitialized = true;
  suspendFX = true;
  skipTransitions = true;
}

void SignalManager::EndReset() {
  if (!(suspendFX && skipTransitions)) throw std::logic_error("Can't call end reset if not inside Beginreset");
  // The list's length is read anew at every step: a Process may activate or deactivate nodes.
  for (size_t i = 0; i < Node::all.size(); ++i) Node::all[i]->ResetOutputs();
  for (size_t i = 0; i < Node::all.size(); ++i) Node::all[i]->ResetInputs();
  for (size_t i = 0; i < Node::all.size(); ++i) Node::all[i]->SetDirty();
  EnsureInstance();
  currentQueue = 2;
  ProcessQueues();
  suspendFX = false;
  skipTransitions = false;
}

void SignalManager::ResetScheduler() {
  suspendFX = true;
  skipTransitions = true;
  isInitialized = false;
  instance.Reset();
  for (auto& q : dirtyNodes) q.clear();
  lowestQueue = 2;
  currentQueue = 0;
  inProcess = false;
}

void SignalManager::PhysicsTick() {
  currentQueue = 1;
  ProcessQueues();
}

void SignalManager::FrameTick() {
  currentQueue = 2;
  ProcessQueues();
}

void SignalManager::AfterFrameTick() { currentQueue = 0; }

}  // namespace FloppetAPI
