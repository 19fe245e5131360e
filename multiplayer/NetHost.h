#pragma once
// One peer of a session as this device sees it: the local device, the server seen from a client,
// or a client seen from the server. It owns its players and the container: every unreliable
// message to that peer is batched into one datagram (message id 12, the level instance id in 4
// bits, the container frame id in 22 bits, then one sub-stream per message and a null sub-stream
// as the end marker). Frame ids inside the messages are written relative to the container's, so a
// container never mixes frame ids or level instances.
//
// Locks: `unreliableStreamLock` guards the container and writeFrameId; NetGame takes its send lock
// before it. Main thread in this game.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "multiplayer/NetPeerLink.h"
#include "multiplayer/NetTransport.h"

namespace Multiplayer {

class NetNotificationQueue;
class NetPlayer;
class NetStream;

class NetHost : public NetPeerLink {
 public:
  /// Bits of the container header: message id 4 + level instance 4 + frame id 22.
  static constexpr int kHeaderBits = 30;
  static constexpr int Container_FrameIdBits = 22;
  /// The tier-0 buffer a container is kept within when it carries more than one message.
  static constexpr int kContainerBytes = 1200;
  /// "No level instance" in currentBufferTag (-2 as an unsigned 32-bit value).
  static constexpr uint32_t kNoBufferTag = 0xFFFFFFFEu;

  bool isLocal = false;
  bool isReady = false;
  uint64_t activeLevel = 0;
  std::string name;
  std::vector<NetPlayer*> players;
  ConnectionId connection;
  NetNotificationQueue* notificationQueue = nullptr;

  // What the server knows of how this client behaved (server side only).
  /// The client's Helo was handled; a second one on the same connection is ignored.
  bool handshakeDone = false;
  /// Received packets whose handling failed (malformed or hostile); at kMaxReceiveFaults the
  /// client is kicked.
  int receiveFaults = 0;
  /// Texts longer than the session takes and chat over its budget; at kMaxTextStrikes the
  /// client is dropped.
  int textStrikes = 0;
  /// Bytes of chat the server may still relay for this client (-1: the full burst, not yet
  /// spent), and the unscaled time it was last refilled.
  double chatAllowance = -1;
  double chatRefilledAt = 0;

  std::mutex unreliableStreamLock;
  uint32_t currentBufferTag = kNoBufferTag;
  int32_t writeFrameId = 0;
  int32_t readFrameId = 0;
  /// Chat lines from this host are hidden.
  bool mute = false;

  /// Told after a player was added to / removed from any host: the player roster (menus)
  /// counts the announcement and refreshes. None: nobody listens.
  static inline std::function<void()> onPlayerAdded, onPlayerRemoved;

  NetHost(ConnectionId connection, std::string name);
  ~NetHost() override;
  NetHost(const NetHost&) = delete;
  NetHost& operator=(const NetHost&) = delete;

  /// Adds / removes one of this host's players, then tells onPlayerAdded / onPlayerRemoved
  /// (removing a player the host does not have tells nobody).
  void AddPlayer(NetPlayer& player);
  void RemovePlayer(NetPlayer& player);
  /// The first of this host's players with that network id, or null.
  NetPlayer* FindPlayer(uint32_t netId) const;

  /// When the container is empty, or holds only messages written against no frame id (a
  /// MoveAck), `frameId` becomes its frame id; returns the container's.
  int32_t GetWriteFrameId(int32_t frameId);
  int32_t GetReadFrameId() const { return readFrameId; }

  /// Whether `stream` (read from its start to its cursor) may join the open container written
  /// against `expectedFrameId` (-1: any): an empty container takes anything; otherwise the level
  /// instance and the frame id must match and used + stream + 2 bytes must stay below 1200.
  bool CanBuffer(const NetStream& stream, int32_t expectedFrameId);
  /// Appends one message to the container, sending the open one first when it cannot take it.
  /// A message that does not fit a shared container travels alone; one whose container would
  /// exceed the transport's largest datagram is refused (logged, nothing queued): returns false.
  bool Buffer(const NetStream& stream, NetTransport& transport, int32_t expectedFrameId);
  /// Sends the open container (nothing when it is empty) and starts a new one.
  void FlushBuffer(NetTransport& transport);
  /// The server's sends of a new physics step to this peer begin. The step's first message
  /// sends the open container first when the step, as large as the one before it, would not fit
  /// beside what waits there but fits a container of its own: a step travels whole in one
  /// datagram when it can instead of split across two.
  void BeginStep();
  /// Bytes of the open container so far (0: empty).
  int ContainerBytes();

  /// Size in bytes of a container carrying one sub-stream of `payloadBytes`.
  static int CalcMaxEstimate(int payloadBytes);
  /// The largest single payload that fits a container of 1200 << tier bytes.
  static int CalcMaxPossibleSizeForContainerContents(int tier);
  /// The tier-0 value, computed once.
  static int CalcMaxPossibleSizeForContainerContentsTier0();

  // NetPeerLink
  bool IsReady() const override { return isReady; }
  int32_t WriteFrameId(int32_t frameId) override { return GetWriteFrameId(frameId); }
  /// Through NetGame's send lock into this host's container.
  void SendUnreliable(NetStream& message, int32_t expectedContainerId) override;

 private:
  bool CanBufferLocked(const NetStream& stream, int32_t expectedFrameId) const;
  void FlushLocked(NetTransport& transport);
  void WriteHeader();

  NetStream* unreliableStream = nullptr;
  /// A message in the open container (or about to be buffered) was written against writeFrameId;
  /// until then the header's frame id may still change.
  bool writeFrameIdTaken = false;
  /// Bytes buffered since the last BeginStep and in the step before; the first message of a
  /// step is still to come.
  int stepBytes_ = 0, lastStepBytes_ = 0;
  bool stepBegun_ = false;
  static int cachedContainerLimitTier0;
};

}  // namespace Multiplayer
