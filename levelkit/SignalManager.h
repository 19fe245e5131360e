#pragma once
// Decides when dirty nodes run their Process. One first-in-first-out queue per NodePriority and
// a phase (the highest queue that may run now) set by the scheduler's own hooks: 1 in every
// physics step, 2 in every frame, 0 after every frame. So between frames only Signal nodes run,
// at once, inside the SetValue that dirtied them. One processing call runs at most 1000 passes.
//
// It also brackets every level reset (BeginReset ... EndReset): inside, skipTransitions and
// suspendFX are raised so nodes jump to their end states; EndReset resets every active node's
// sockets and processes every node once.
//
// All state is static and lives for the whole run; the component (on an object that survives
// scene loads, created on first need) only receives the hooks. Main thread only.
#include <array>
#include <deque>
#include <stdexcept>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace FloppetAPI {

class Node;

/// What ProcessQueues throws on a chain that never settles ("Infinite loop in Signal chain").
class SignalLoopError : public std::runtime_error {
 public:
  SignalLoopError() : std::runtime_error("Infinite loop in Signal chain") {}
};

class SignalManager : public engine::Component {
 public:
  static constexpr int kMaxPasses = 1000;
  /// How many of the latest passes name the nodes of a runaway chain.
  static constexpr size_t kRunawayWindow = 200;

  /// Raised while a reset is in progress (and from start-up until the first EndReset).
  static inline bool suspendFX = true;
  static inline bool skipTransitions = true;
  /// Set by the first BeginReset.
  static inline bool isInitialized = false;
  static inline engine::Ref<SignalManager> instance;

  /// Queues a node (called by Node::SetDirty) and processes what the phase allows. A runaway
  /// chain started here is stopped and logged (see ProcessQueues) without throwing: the
  /// caller may be any hook (a zone entered, a button clicked) that knows nothing of graphs.
  static void AddDirtyNode(Node& node);
  /// The processing loop; returns at once when a loop is already running. Instead of running a
  /// 1001st pass it stops the runaway chain (the nodes that ran in the latest kRunawayWindow
  /// passes: they are logged with their objects, marked signalStopped, taken out of the queues
  /// and never queued again; other waiting nodes stay queued) and throws SignalLoopError
  /// ("Infinite loop in Signal chain"). From the scheduler's own hooks the engine's hook
  /// dispatch logs that and the game goes on; the chain stays stopped.
  static void ProcessQueues();
  /// Opens the reset bracket; throws std::logic_error inside an open one.
  static void BeginReset();
  /// Closes it: resets sockets, processes every node; throws std::logic_error outside one.
  static void EndReset();
  /// Creates the scheduler's object when there is none.
  static void EnsureInstance();

  /// The phase: the highest queue index that may run now.
  static int CurrentQueue() { return currentQueue; }
  /// Back to the start-up state, queues emptied (a fresh run; tests make one per case).
  static void ResetScheduler();

  void PhysicsTick() override;
  void FrameTick() override;
  void AfterFrameTick() override;

 private:
  static void StopRunawayChain(const std::deque<engine::Ref<Node>>& recent);

  static inline std::array<std::deque<engine::Ref<Node>>, 3> dirtyNodes;
  static inline int lowestQueue = 2;
  static inline int currentQueue = 0;
  static inline bool inProcess = false;
};

}  // namespace FloppetAPI
