#pragma once
// The network game on the game root. Sessions (hosting, joining, replication) are built on top of
// this; today it runs the offline local game, in which the one local host is both the server and
// the local player, so every component reads the same flags whether play is online or not.
#include <cstdint>

#include "core/IDependency.h"
#include "engine/scene/Component.h"
#include "multiplayer/NetCounters.h"
#include "multiplayer/NetTransport.h"

namespace Multiplayer {

class NetGame : public engine::Component, public IDependency {
 public:
  /// Bit of ignoreDeltasMask set while a scene loads: deltas and events for level objects drop.
  static constexpr uint32_t kIgnoreDeltasLoading = 2;

  static NetGame* instance;
  /// This device hosts a networked game / is a joined client / runs the offline local game.
  static bool isServer, isClient, isLocal;
  /// A session runs / a host or join attempt is under way.
  static bool isNetStarted, isNetStarting;
  /// The network trace switch ("[NETLOG] " lines).
  static bool netlog;
  /// The level instance id the host stamps on the next level, and the one stamped now (0: none).
  static uint8_t nextLevelInstanceID, currentLevelInstanceID;

  /// The transport of the running session; null offline.
  NetTransport* transport = nullptr;
  /// The host removed this player from the game; the connection-lost dialog says so.
  bool wasKicked = false;
  uint32_t ignoreDeltasMask = 0;
  /// The level of the last load-level message (0xDEAD: none).
  uint64_t currentLevel = 0xDEAD;
  /// Bits of every container sent / received.
  BitRateCounter sendBps, recvBps;
  /// Client: how far behind the server the shown frames are, and the jitter-buffer depth, in
  /// physics steps (fed by the scopes).
  LatencyCounter clientLatency, clientBuffer;

  /// Registry start: sets the instance and registers itself.
  void Initialize() override;
  void OnDestroyed() override;

  /// Starts the offline game: frame counter 0, isLocal on, server and client flags off.
  void StartLocalGame();
  /// Leaves the session (if any) and returns to the local game.
  void LeaveGame();
  /// Stops hosting (if hosting) and returns to the local game.
  void StopServer();
  /// Physics steps since the game (or session) started.
  uint32_t ServerFrameId() const { return serverFrameId_; }
  /// Counts the step and closes the step of the traffic counters.
  void PhysicsTick() override;

  /// Process-wide flags back to their start values (tests and a restart in one process).
  static void ResetStatics();

 private:
  uint32_t serverFrameId_ = 0;
};

}  // namespace Multiplayer
