#pragma once
// What a replication scope needs of one remote peer: its host id, whether it is going away,
// whether it is ready for state, the frame id of the container now being filled toward it (frame
// ids in messages are written relative to it), and an unreliable send. The session's per-peer
// hosts implement it; tests drive scopes through a fake one.
#include <cstdint>

namespace Multiplayer {

class NetStream;

class NetPeerLink {
 public:
  virtual ~NetPeerLink() = default;

  /// 0 is the server (or the offline host); clients are 1 .. 255.
  uint32_t hostId = 0;
  /// Set when the peer leaves: scopes send it nothing more.
  bool isDyingForScopes = false;

  /// The peer takes replicated state (it has loaded what the scopes describe).
  virtual bool IsReady() const = 0;
  /// The frame id of the container now being filled toward this peer, or `frameId` when the
  /// container is empty.
  virtual int32_t WriteFrameId(int32_t frameId) = 0;
  /// Queues `message` (read from its start up to its cursor) unreliably, to travel in the
  /// container with id `expectedContainerId`. The link copies or adds its own reference.
  virtual void SendUnreliable(NetStream& message, int32_t expectedContainerId) = 0;
};

}  // namespace Multiplayer
