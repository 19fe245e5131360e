#pragma once
// The session layer's peer: one per process. It runs as a host (publishing a session on the
// lobby service and accepting clients on its port) or as a client (receiving the lobby's
// session list and connecting to one host), carries reliable byte streams and unreliable
// datagrams per connection, and raises every event from Poll on the calling (main) thread.
// The frame loop calls Poll once per frame; nothing runs in between.
//
// Start sequence: StartHost/StartClient -> (Poll) StartBegin -> signed in to the lobby ->
// StartDone. Shutdown sequence: Shutdown, or a loss of the lobby, or a failed start ->
// ShutdownBegin(registerDone, reason) -> the callbacks given to registerDone once every link
// has closed. Connections closed by a shutdown raise no Disconnected event of their own: the
// shutdown events stand for them. A shutdown this side did not ask for carries a reason other
// than NetDisconnectReason::Disconnected (LobbyConnectionLost, LobbyUnreachable, PortInUse,
// SignInRefused). Losing the lobby shuts every peer of it down, host and clients alike; a
// client may see its host's shutdown (Disconnected) just before its own.
//
// Identity: the peer signs in to the lobby with its user id and display name and receives a
// sign-in id and a secret. A client connecting to a host takes a one-time ticket from the
// lobby; the host asks the lobby whether the ticket belongs to the user id the client claims
// and refuses the connection (with no token) when it does not, so ConnectRequest only ever
// shows confirmed user ids (NetEndPoint::userId). Tokens, passwords, secrets and tickets are
// never logged.
//
// The peer's port takes connection requests only through a ConnectFilter (settings.connect):
// a flood of requests that are never completed is dropped before it takes a slot, the
// half-open connections let through are answered once and dropped after a short time-out, and
// one address holds at most settings.maxPeersPerAddress connections. A client's request carries
// its ticket's cookie, which the lobby announces to the host beforehand: such a request passes
// the host's door without counting against its rates, so a flood cannot spend real joins.
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/net/LobbyServer.h"
#include "engine/net/NetConnection.h"
#include "engine/net/NetTypes.h"
#include "engine/net/ProtocolToken.h"
#include "engine/net/WireMessages.h"

namespace engine {

class NetPeer {
 public:
  using DoneCallback = std::function<void()>;
  using RegisterDone = std::function<void(DoneCallback)>;

  explicit NetPeer(NetPeerSettings settings = {});
  ~NetPeer();
  NetPeer(const NetPeer&) = delete;
  NetPeer& operator=(const NetPeer&) = delete;

  const NetPeerSettings& Settings() const { return settings_; }
  const std::string& LocalUserId() const { return userId_; }
  const std::string& LocalUserName() const { return displayName_; }
  /// The id the lobby gave this sign-in (unique while the lobby runs); 0 before sign-in.
  uint32_t SignInId() const { return signInId_; }

  /// Start in host mode on port (0: the settings' host port). Throws std::logic_error
  /// "Already running" or "Shutdown in progress".
  void StartHost(uint16_t port = 0);
  /// Start in client mode; port -1 (or 0) lets the system choose the local port.
  void StartClient(int port = -1);
  void Shutdown();
  /// Handles everything that arrived and raises the events; call once per frame.
  void Poll();

  bool IsRunning() const { return state_ == State::Starting || state_ == State::Running; }
  bool IsStarted() const { return state_ == State::Running; }
  bool IsShuttingDown() const { return state_ == State::ShuttingDown; }
  bool IsHost() const { return IsRunning() && mode_ == NetMode::Host; }
  bool IsClient() const { return IsRunning() && mode_ == NetMode::Client; }
  NetMode Mode() const { return mode_; }
  uint16_t Port() const { return boundPort_; }

  TokenRegistry& Tokens() { return tokens_; }
  /// A stream channel by name; creating the same name again returns the same channel.
  StreamChannel CreateStreamChannel(const std::string& name, bool reliable = true, int priority = 1);

  // ---- host ----
  /// Publishes (or updates) this host's session; SessionCreated or SessionCreationFailed
  /// answers the first publication.
  /// Throws std::logic_error "Not running as a host" before StartDone.
  void PublishSession(const std::string& name, const ProtocolToken* token);
  /// Answers a ConnectRequest (once; later answers, or answers to a client that has gone, are
  /// ignored). Accepting raises Connected on both sides; the client receives acceptToken.
  void Accept(const NetEndPoint& endPoint, const ProtocolToken* acceptToken);
  /// The client receives ConnectRefused with refuseToken.
  void Refuse(const NetEndPoint& endPoint, const ProtocolToken* refuseToken);
  /// Accepted clients in the order they connected.
  const std::vector<std::shared_ptr<NetConnection>>& Clients() const { return clients_; }

  // ---- client ----
  const std::vector<NetSession>& Sessions() const { return sessions_; }
  /// Replaces the local session list and raises SessionListUpdated with it.
  void ReplaceSessionList(std::vector<NetSession> sessions);
  /// Connects to a listed session presenting connectToken; viaRelay carries every byte
  /// through the lobby service instead of straight to the host. Ends in Connected,
  /// ConnectRefused or ConnectFailed (also after connectTimeoutMs). Throws std::logic_error
  /// "Not running as a client" before StartDone, "Already connected to a host" while a
  /// connection or an attempt exists.
  void Connect(const NetSession& session, const ProtocolToken* connectToken, bool viaRelay = false);
  std::shared_ptr<NetConnection> ServerConnection() const { return server_; }

  const NetStats& Stats() const { return stats_; }
  /// Connections that asked this peer's port to open and are not completed yet.
  size_t HalfOpenPeers() const;
  const ConnectFilterStats& ConnectStats() const;

  // ---- events (raised from Poll); token pointers and spans are valid during the call ----
  Event<> StartBegin;
  Event<> StartDone;  ///< signed in to the lobby: sessions can be published or joined
  Event<RegisterDone, NetDisconnectReason> ShutdownBegin;
  Event<std::shared_ptr<NetConnection>> Connected;
  /// The other side closed the connection (its DisconnectToken then tells why) or stopped answering.
  Event<std::shared_ptr<NetConnection>> Disconnected;
  Event<const NetEndPoint&, const ProtocolToken*> ConnectAttempt;  ///< client: Connect started
  /// Host: a client the lobby confirmed asks to join; its token is null when unreadable.
  Event<const NetEndPoint&, const ProtocolToken*> ConnectRequest;
  /// Client: the host refused, with its refusal token (null when it gave none).
  Event<const NetEndPoint&, const ProtocolToken*> ConnectRefused;
  /// Client: no answer, no ticket, or the transport failed.
  Event<const NetEndPoint&, const ProtocolToken*> ConnectFailed;
  /// Client: the lobby pushed a new list (on sign-in and on every change), or the list was replaced.
  Event<const std::vector<NetSession>&> SessionListUpdated;
  Event<const NetSession&> SessionCreated;
  Event<const NetSession&> SessionCreationFailed;
  /// One whole stream message, in the order the other side sent it.
  Event<std::shared_ptr<NetConnection>, const StreamChannel&, std::span<const uint8_t>> StreamDataReceived;

 private:
  friend class NetConnection;
  enum class State { Stopped, Starting, Running, ShuttingDown };
  enum class LinkState {
    AwaitRequest,  // host: transport up, waiting for the client's request
    Verifying,     // host: asked the lobby about the client's ticket
    AwaitAnswer,   // host: ConnectRequest raised, waiting for Accept or Refuse
    Ticketing,     // client: waiting for the lobby's ticket
    RelayOpening,  // client: waiting for the lobby to open a relay
    Connecting,    // client: transport connecting
    Requested,     // client: request sent, waiting for accept or refusal
    Connected,
    Closing,
  };
  struct Link;  // one connection or connection attempt, with its ENet peer
  struct Impl;  // the ENet host, the lobby's peer, the links and the connect filter

  double Now() const;
  void Begin(NetMode mode, uint16_t port);
  void BeginShutdown(NetDisconnectReason reason);
  void FinishShutdown();
  void Defer(std::function<void()> f) { deferred_.push_back(std::move(f)); }
  void RunDeferred();
  void Service();
  void SendLobby(const wire::LobbyRequest& m, bool reliable = true);
  void SendLink(Link& link, const wire::PeerMessage& m, uint8_t channel, bool reliable);
  void CloseLink(Link& link, bool sendDisconnect, NetDisconnectReason reason, const std::vector<uint8_t>& token);
  void OnLinkUp(Link& link);
  void OnLinkDown(uint32_t linkId);
  void OnLobbyReply(std::span<const uint8_t> bytes);
  void OnPeerMessage(Link& link, std::span<const uint8_t> bytes);
  void OnStreamChunk(Link& link, const wire::StreamChunk& chunk);
  std::shared_ptr<NetConnection> OpenConnection(Link& link, std::shared_ptr<const ProtocolToken> token);
  void ConnectLinkTransport(Link& link);
  void PumpStreams(double dt);
  void SendStreamChunks(Link& link, bool limited);
  void CheckDeadlines();
  void SendConnectionCount();
  Link* FindLink(uint32_t id);
  Link* FindLinkByRelay(uint32_t relayId);
  Link* FindPending(LinkState state, uint32_t requestId);
  std::shared_ptr<const ProtocolToken> ReadToken(std::span<const uint8_t> bytes, const char* what);
  void ConnectFailedNow(Link& link);
  void QueueStream(NetConnection& c, const StreamChannel& channel, std::span<const uint8_t> bytes);
  void SendDatagram(NetConnection& c, std::span<const uint8_t> bytes);
  void DisconnectConnection(NetConnection& c, const ProtocolToken* token, NetDisconnectReason reason);

  NetPeerSettings settings_;
  std::string userId_, displayName_;
  State state_ = State::Stopped;
  NetMode mode_ = NetMode::None;
  NetDisconnectReason shutdownReason_ = NetDisconnectReason::Unknown;
  uint16_t boundPort_ = 0;
  bool lobbyUp_ = false;
  bool signedIn_ = false;
  wire::Secret secret_{};
  uint32_t signInId_ = 0;
  std::unique_ptr<LobbyServer> localLobby_;
  TokenRegistry tokens_;
  std::map<uint32_t, StreamChannel> channels_;
  uint32_t nextLink_ = 1, nextRequest_ = 1, nextConnection_ = 1;
  std::vector<std::shared_ptr<NetConnection>> clients_;
  std::shared_ptr<NetConnection> server_;
  std::vector<NetSession> sessions_;
  bool sessionAnnounced_ = false;
  bool sessionPending_ = false;
  NetSession ownSession_;
  std::deque<std::function<void()>> deferred_;
  std::vector<DoneCallback> doneCallbacks_;
  double shutdownDeadline_ = 0;
  bool shutdownAnnounced_ = false;
  double lastPump_ = 0;
  NetStats stats_;
  bool enetAcquired_ = false;
  std::unique_ptr<Impl> impl_;
  std::minstd_rand lossRandom_;  // the developer option's loss and duplication draws
};

}  // namespace engine
