#pragma once
// The lobby service's logic, apart from its sockets: sign-in with a lobby-issued id and secret,
// the session registry and its list pushes, one-time connect tickets that let a host check who a
// client is (and whose cookie the host is told beforehand, so its door lets that client's
// connection request through whatever floods it), and the relay that carries a client's traffic to a host through the lobby. The
// server (LobbyServer) feeds it peer connects, messages and disconnects; tests and the fuzz
// target drive it directly. It never logs tokens, secrets or tickets.
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "engine/net/WireMessages.h"

namespace engine {

struct LobbyLimits {
  size_t maxSessions = 1024;
  size_t maxSessionsPerAddress = 16;
  size_t maxSignInsPerAddress = 64;
  size_t maxPeersPerAddress = 128;  ///< connections from one address, signed in or not
  double signInTimeout = 10;        ///< seconds a connection may stay without signing in
  double requestsPerSecondPerAddress = 200;  ///< sustained rate of lobby requests from one address
  double requestBurstPerAddress = 400;
  double ticketLifetime = 30;  ///< seconds
  size_t maxTicketsPerSignIn = 16;
  size_t maxRelaysPerSignIn = 8;
  /// Relayed game traffic is not a request; it has its own byte budget per sending address.
  double relayBytesPerSecondPerAddress = 256 * 1024;
  double relayBurstBytesPerAddress = 512 * 1024;
  /// When set, only peers signing in with this application id are admitted. Never logged.
  std::string applicationId;
};

struct LobbyStats {
  uint64_t malformed = 0;     ///< messages that did not decode
  uint64_t unauthorised = 0;  ///< requests without a sign-in or with a wrong secret
  uint64_t rateLimited = 0;   ///< requests over the per-address rate
  uint64_t relayDropped = 0;  ///< relayed messages over the per-address byte budget
  uint64_t refusedSessions = 0;
  uint64_t refusedSignIns = 0;
  uint64_t droppedPeers = 0;  ///< connections dropped for their address's count or a missing sign-in
};

class LobbyRegistry {
 public:
  /// channel 0 reliable, 1 unreliable.
  using SendFn = std::function<void(uint32_t peer, std::vector<uint8_t> bytes, bool reliable)>;
  /// Asks the server to drop a connection (too many from its address, or no sign-in in time).
  using DropFn = std::function<void(uint32_t peer)>;

  LobbyRegistry(LobbyLimits limits, SendFn send, DropFn drop = {});

  void OnPeerConnected(uint32_t peer, uint32_t address, uint16_t port, double now = 0);
  void OnPeerMessage(uint32_t peer, std::span<const uint8_t> bytes, double now);
  void OnPeerDisconnected(uint32_t peer);
  /// Pushes changed session lists and drops expired tickets; call after each batch of input.
  void Update(double now);

  size_t SessionCount() const { return sessions_.size(); }
  size_t PeerCount() const { return peers_.size(); }
  const LobbyStats& Stats() const { return stats_; }

 private:
  struct Peer {
    uint32_t address = 0;
    uint16_t port = 0;
    bool signedIn = false;
    uint32_t signInId = 0;
    wire::Secret secret{};
    std::string userId;
    bool subscribed = false;
    uint32_t sessionId = 0;
    double connectedAt = 0;
  };
  struct Session {
    uint32_t owner = 0;
    std::string name;
    uint16_t port = 0;
    std::vector<uint8_t> token;
    uint16_t connectionCount = 0;
  };
  struct TicketInfo {
    uint32_t peer = 0;
    std::string userId;
    uint32_t sessionId = 0;
    double expires = 0;
  };
  struct Relay {
    uint32_t client = 0, host = 0, sessionId = 0;
  };
  struct Bucket {
    double tokens = 0, last = -1;
  };

  template <typename T>
  void Send(uint32_t peer, T msg, bool reliable = true);
  static bool Take(Bucket& b, double cost, double rate, double burst, double now);
  Peer* Authorised(uint32_t peer, const wire::Secret& secret);
  void Handle(uint32_t peerId, Peer& p, const wire::LobbyRequest& req, double now);
  void RemoveSession(uint32_t sessionId);
  void CloseRelay(uint32_t relayId, uint32_t notify);
  void PushList(uint32_t peer);

  LobbyLimits limits_;
  SendFn send_;
  DropFn drop_;
  std::map<uint32_t, Peer> peers_;
  std::map<uint32_t, Session> sessions_;
  std::map<wire::Secret, TicketInfo> tickets_;
  std::map<uint32_t, Relay> relays_;
  std::map<uint32_t, Bucket> buckets_, relayBuckets_;
  uint32_t nextSignIn_ = 1, nextSession_ = 1, nextRelay_ = 1;
  bool listDirty_ = false;
  LobbyStats stats_;
};

/// Random bytes for secrets and tickets, from the system's entropy source.
wire::Secret RandomSecret();
/// Compares two secrets in time that does not depend on where they differ.
bool SecretsEqual(const wire::Secret& a, const wire::Secret& b);

}  // namespace engine
