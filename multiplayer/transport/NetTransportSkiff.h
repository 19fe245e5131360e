#pragma once
// The transport the game uses: the session protocol over the session middleware (engine::NetPeer
// and the lobby service). It starts the middleware in host or client mode on demand (waiting out
// a shutdown in progress, giving up after 10 s), publishes a hosted session with a LobbyInfo,
// lists sessions filtered by search token (an empty list after 10 s without one), joins with a
// PlayerInfo (failing after 15 s without the host's handshake), checks connect requests, kicks,
// sends reliably (the "DataReliable" stream) and unreliably keyed by the peer's user id, copies
// what arrives into pooled buffers, flushes the containers every 30 ms and recovers when the
// middleware shuts down on its own.
//
// Identity: a client is known by the user id the lobby confirmed for its connection, never by the
// id written in its PlayerInfo (a PlayerInfo naming someone else is refused as invalid). The
// duplicate check covers the host itself, every accepted connection (also one whose handshake is
// still to come) and every remote player. Passwords come from the system's cryptographic random
// source, are compared in constant time and are never logged; so are search tokens and the relay
// application id. Sizes are checked before anything is copied: a datagram above
// MaxDatagramBytes() or a reliable message above kMaxReliableBytes is dropped.
//
// Everything runs on the main thread: the frame loop calls OnUpdate (which polls the middleware
// and runs the waits) and OnLateUpdate once per rendered frame.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/NetPeer.h"
#include "multiplayer/NetTransport.h"
#include "multiplayer/transport/SkiffTokens.h"

namespace Multiplayer {

class NetTransportSink;

class NetTransportSkiff : public NetTransport {
 public:
  static constexpr uint16_t SERVER_PORT = 60005;
  static constexpr uint8_t PROTOCOL_VERSION = LobbyInfo::kProtocolVersion;
  /// Seconds: the middleware's start, a session list, a join up to the host's handshake.
  static constexpr double SKIFF_START_TIMEOUT = 10.0;
  static constexpr double SKIFF_LIST_TIMEOUT = 10.0;
  static constexpr double SKIFF_CONNECT_TIMEOUT = 15.0;
  static constexpr int kPacketFlushIntervalMs = 30;
  /// Bytes per second of each connection's reliable stream.
  static constexpr int kStreamBandwidth = 20480;
  /// The longest reliable message sent or taken (a look's preset blob is the largest).
  static constexpr int kMaxReliableBytes = 1024 * 1024;
  /// Length of a generated search token and of a private lobby's password.
  static constexpr int kSecretLength = 12;
  static constexpr const char* kReliableChannel = "DataReliable";
  /// The connection id of the host as a client sees it.
  static constexpr const char* kServerConnection = "SERVER";
  /// The invitation link: the match-link page with {0} the search token and {1} the password;
  /// {host} is the page's host, the setting kInviteHostKey (default kDefaultInviteHost).
  static constexpr const char* INVITE_URL_FORMAT = "https://{host}/match/?s={0}&p={1}";
  static constexpr const char* kInviteHostKey = "inviteHost";
  static constexpr const char* kDefaultInviteHost = "play.floppet.games";
  /// The invitation text's term: a format with {0} for the link.
  static constexpr const char* INVITE_URL_KEY = "MULTIPLAYER/INVITEURL.Text";

  enum class State { NONE = 0, SERVER = 1, CLIENT = 2 };
  enum class SessionState { INACTIVE = 0, CREATED = 1, FAILED = 2, RESTARTING = 3 };

  /// The session arguments of StartServer.
  struct SkiffLobbyData {
    bool isPrivate = false;
    int maxPlayers = 4;
    int levelIndex = 0;
  };

  class SkiffLobbyEntry : public ILobbyEntry {
   public:
    SkiffLobbyEntry(engine::NetSession session, std::string name, int current, int max, int level)
        : session_(std::move(session)), name_(std::move(name)), current_(current), max_(max), level_(level) {}
    std::string name() const override { return name_; }
    /// The engine::NetSession to hand to JoinGame.
    std::any lobbyId() const override { return session_; }
    int GetCurrentPlayerCount() const override { return current_; }
    int GetMaxPlayerCount() const override { return max_; }
    int GetLevelIndex() const { return level_; }

   private:
    engine::NetSession session_;
    std::string name_;
    int current_, max_, level_;
  };

  /// Settings of the middleware (lobby address and port, user id and name, application id);
  /// `sink` receives the connection events (the game's by default). `clock` gives seconds on a
  /// steady clock (tests move it to reach the time-outs).
  explicit NetTransportSkiff(engine::NetPeerSettings settings, NetTransportSink* sink = nullptr,
                             std::function<double()> clock = {});
  ~NetTransportSkiff() override;

  // ---- NetTransport -------------------------------------------------------------------------
  void SendReliable(NetHost& host, const uint8_t* data, int len) override;
  void SendUnreliable(NetHost& host, const uint8_t* data, int len) override;
  void Init() override;
  /// sessionArgs: a SkiffLobbyData (anything else: a public lobby for four in level 0).
  void StartServer(OnStartHost callback, std::any sessionArgs) override;
  void StopServer() override;
  /// serverAddress: an engine::NetSession from a listed entry; anything else throws
  /// std::bad_any_cast.
  void JoinGame(std::any serverAddress, OnJoinGame callback) override;
  void StartThread() override;
  void LeaveGame() override;
  void OnUpdate() override;
  void OnLateUpdate() override;
  bool ConnectionEquals(const ConnectionId& connection, const NetHost& host) override;
  std::string GetMyName() override;
  void DisconnectPeer(NetHost& host) override;
  std::string getUserId(int localPlayerIndex) override;
  std::string getUserName(int localPlayerIndex) override;
  bool CanSendInvite() override { return true; }
  /// Shares the invitation text (the translated INVITE_URL_KEY with the link) through the share
  /// sheet; the shared log copy has the password and the search token masked.
  void SendInvite() override;
  void UpdateServerLevel(uint64_t levelID) override;
  /// The host's handshake arrived: the join is complete (no time-out, no more join reports).
  void LobbyConnectedFixup() override;
  void KickPlayer(const std::string& userId) override;
  bool IsRelayed(const NetHost& client) override;
  std::string VerifiedUserId(const NetHost& client) override;
  /// Delivers the filtered list on every session-list event from now on (an empty one when no
  /// list arrives within 10 s).
  void ListLobbies(OnListLobbies onListLobbies) override;
  bool SupportsLobbyListings() override { return true; }
  void LobbyUpdate() override;
  /// The session layer's counters of the server connection (a client) or of every accepted
  /// client connection (a host).
  Traffic TrafficTotals() const override;
  std::string FetchLaunchInvitation() override { return searchToken_; }
  /// The middleware has stopped: every connection and the lobby told goodbye (or given up on).
  bool IsStopped() override;

  // ---- own --------------------------------------------------------------------------------
  /// The invitation link for a search token and password.
  static std::string InviteLink(const std::string& searchToken, const std::string& password);
  /// The invitation text: `translation` with {0} the link; a translation without a place for
  /// the link (empty, missing or untranslated) gives "MULTIPLAYER/INVITEURL.Text <link>".
  static std::string InviteText(const std::string& translation, const std::string& link);
  void SetSearchTokenAndPassword(std::string searchToken, std::string password);
  const std::string& SearchToken() const { return searchToken_; }
  const std::string& Password() const { return password_; }
  State CurrentState() const { return currentState_; }
  SessionState ServerSessionState() const { return serverSessionState_; }
  bool IsSkiffStarted() const { return isSkiffStarted_; }
  bool IsShuttingDown() const { return isSkiffShuttingDown_; }
  /// The filtered list of the last session-list event.
  const std::vector<SkiffLobbyEntry>& Lobbies() const { return lobbies_; }
  /// Host: the user ids of the accepted clients, in connect order.
  std::vector<std::string> ClientUserIds() const;
  engine::NetPeer& Peer() { return *peer_; }
  /// A shutdown this side did not ask for, after its own reports (a pending host start fails
  /// with "-", a pending join with "CONNECTIONLOST.Description"): the application decides by its
  /// state. Unset: a session the game runs is ended through the sink.
  std::function<void(engine::NetDisconnectReason)> onUnexpectedShutdown;

 private:
  struct ClientConnection {
    std::string userId;
    std::shared_ptr<engine::NetConnection> connection;
  };
  enum class After { Nothing, Host, List, Join };

  double Now() const;
  void EnsureRunning(State mode, After then);
  void RunStartWait();
  void StartDone();
  void HostPublish();
  void SendJoin();
  void Shutdown();
  void StopConnectionTimeout() { connectDeadline_ = 0; }
  void ReportHost(const std::string& error);
  void ReportJoin(const std::string& error);
  std::shared_ptr<engine::NetConnection> ConnectionOf(const NetHost& host, const char* what);
  bool IsKnownUser(const std::string& userId) const;
  void ProcessIncomingPacket(const std::shared_ptr<engine::NetConnection>& from, std::span<const uint8_t> bytes, int cap);
  ConnectionId ConnectionIdOf(const engine::NetConnection& c) const;

  void HandleConnected(std::shared_ptr<engine::NetConnection> c);
  void HandleConnectRequest(const engine::NetEndPoint& endPoint, const engine::ProtocolToken* token);
  void HandleConnectRefused(const engine::NetEndPoint& endPoint, const engine::ProtocolToken* token);
  void HandleConnectFailed();
  void HandleDisconnected(std::shared_ptr<engine::NetConnection> c);
  void HandleShutdownBegin(engine::NetPeer::RegisterDone registerDone, engine::NetDisconnectReason reason);
  void HandleSessionCreated();
  void HandleSessionCreationFailed();
  void HandleSessionListUpdated(const std::vector<engine::NetSession>& sessions);
  void HandleStreamData(std::shared_ptr<engine::NetConnection> c, const engine::StreamChannel& ch,
                        std::span<const uint8_t> bytes);

  std::unique_ptr<engine::NetPeer> peer_;
  NetTransportSink* sink_;
  std::function<double()> clock_;
  std::vector<ClientConnection> clientConnections_;
  std::shared_ptr<engine::NetConnection> serverConnection_;
  engine::StreamChannel reliableChannel_;
  bool isSkiffStarted_ = false;
  bool isSkiffShuttingDown_ = false;
  bool isControlledShutdown_ = false;
  State currentState_ = State::NONE;
  SessionState serverSessionState_ = SessionState::INACTIVE;
  LobbyInfo activeLobbyInfo_;
  bool hasActiveLobby_ = false;
  std::string activeServerName_;
  SkiffLobbyData lobbyData_;
  OnStartHost onStartHost_;
  OnJoinGame onJoinGame_;
  OnListLobbies onListLobbies_;
  std::any joinTarget_;
  std::string searchToken_, password_;
  // The pending start: the mode asked for, what follows it, and when it began (0: none yet).
  State wantedMode_ = State::NONE;
  After after_ = After::Nothing;
  double startTime_ = 0;
  bool startIssued_ = false;
  // The pending session list (0: none) and the join's handshake deadline (0: none).
  double listStart_ = 0;
  bool sessionListUpdated_ = false;
  double connectDeadline_ = 0;
  double lastPacketFlush_ = 0;
  std::vector<SkiffLobbyEntry> lobbies_;
};

}  // namespace Multiplayer
