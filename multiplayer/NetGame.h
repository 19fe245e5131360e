#pragma once
// The session game on the game root: the flags every replicated component reads to decide who
// simulates, the life of a session (the offline game through one local host, hosting, joining,
// leaving), the registry of peers (NetHost) and players (NetPlayer), level instance numbering, the
// receive dispatch and the network work around every physics step and rendered frame.
//
// Offline play is no separate path: it is a session whose one local host is both server and local
// peer, and in which nothing is sent. Every change into or out of a session passes through
// DestroyEverything, which ends in the offline game with one local player.
//
// The server trusts no client: every received packet is handled inside its own catch; a client
// whose packets keep failing is kicked. It enforces the full lobby, the protocol number and kicks
// by closing the connection itself, takes one handshake per connection, at most two players per
// client, rewrites the sender of relayed chat and takes a look (SendSkin) only for the sender's
// own players. It takes a client's texts (its name, its players' names, its chat lines) only up
// to their length and its chat only within a budget; a client that keeps sending more is dropped. Containers never nest and carry only the unreliable messages (Move, Delta, Event
// and their acknowledgements).
//
// Main thread only; `stateLock` guards the four session flags, `sendLock` every send.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/IDependency.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "multiplayer/NetCounters.h"
#include "multiplayer/NetFloat.h"
#include "multiplayer/NetHost.h"
#include "multiplayer/NetMsgId.h"
#include "multiplayer/NetStream.h"
#include "multiplayer/NetTransport.h"

class CommandRegistry;

namespace Multiplayer {

class NetNotificationQueue;
class NetPlayer;
class NetScope;

class NetGame : public engine::Component, public IDependency {
 public:
  /// Bit of ignoreDeltasMask set while the container being unpacked belongs to another level
  /// instance, and while a scene loads: state traffic of level objects drops.
  static constexpr uint32_t kIgnoreDeltasOtherInstance = 1;
  static constexpr uint32_t kIgnoreDeltasLoading = 2;
  /// Host ids of clients are 1 .. 255.
  static constexpr uint32_t kMaxHostId = 255;
  /// Players one client may own (its two co-op seats).
  static constexpr size_t kMaxPlayersPerHost = 2;
  /// Failed packets after which the server kicks a client.
  static constexpr int kMaxReceiveFaults = 4;
  /// What the server takes of a text from a client, in characters (code points after UTF-8
  /// repair): a chat line, and the name of a peer or of a player. A longer text is cut there
  /// (the server shows and relays the cut text) and is a strike against its sender. This
  /// device's own texts are cut the same way before they are sent.
  static constexpr size_t kMaxChatChars = 256;
  static constexpr size_t kMaxNameChars = 32;
  /// Chat text the server relays for one client: a burst and its refill per second, in bytes.
  /// Well below every other client's stream rate, so no client's chat can hold up the reliable
  /// traffic of the others; a line over it is dropped and is a strike.
  static constexpr double kChatBurstBytes = 8192;
  static constexpr double kChatBytesPerSecond = 2048;
  /// Strikes after which the server drops a client (with the ordinary reason, not a kick).
  static constexpr int kMaxTextStrikes = 4;
  /// The message the client logs when a received buffer fails.
  static constexpr const char* kClientReceiveError =
      "** OnClientReceive threw exception, 99.9% this is the buffer overflow due to applying data to stale objects.";

  static NetGame* instance;
  static std::recursive_mutex stateLock;
  /// This device hosts a networked game / is a joined client / runs the offline local game.
  static bool isServer, isClient, isLocal;
  /// A session runs / a host or join attempt is under way.
  static bool isNetStarted, isNetStarting;
  /// The network trace switch ("[NETLOG] " lines; console command "netlog", setting "netlog").
  static bool netlog;
  /// Friends-only session (set by the menus).
  static bool friendly;
  /// The level instance id announced in the next LoadLevel (1 .. 15), and the one stamped on
  /// outgoing containers now (0: none confirmed).
  static uint8_t nextLevelInstanceID, currentLevelInstanceID;
  /// 0 nothing yet, 1 the lobby, 2 a started level without a hash, 3 with one.
  static uint8_t levelInstanceState;
  /// The level UpdateLevelInstanceID saw last (0xDEADBEEF: none).
  static uint64_t oldLevelID;
  /// Name of the lobby level; a client takes the host's only when it is one of knownLobbyLevels.
  static std::string lobbyLevel;
  /// The lobby scenes this build has; a host naming another is not believed.
  static std::vector<std::string> knownLobbyLevels;
  /// Connections kicked during this run; kicked again when they come back.
  static std::vector<ConnectionId> kickedUsers;
  /// Quantises achievement amounts.
  static const NetFloat encoder;

  /// Makes the game's transport when a NetGame is built (installed with the application's
  /// types: the middleware transport, or the LAN one by developer option). None: the transport
  /// stays as set by hand (tests).
  static inline std::function<std::unique_ptr<NetTransport>()> transportFactory;

  /// The transport: the one transportFactory made (owned by this NetGame), or one a test set.
  NetTransport* transport = nullptr;
  /// The authoritative peer (the same object as `local` on the server and offline) and this
  /// device's peer.
  NetHost* server = nullptr;
  NetHost* local = nullptr;
  /// Server: every connected client. Client: itself and every client the server announced.
  std::vector<NetHost*> allclients;
  /// The hosts that completed the handshake; the only ones messages go to.
  std::vector<NetHost*> readyclients;
  /// Every spawned player, in spawn order.
  std::vector<NetPlayer*> players;
  std::string lobbyTitle;
  /// Keeps the chosen lobby's title on the running game (nothing without one); a hosting game
  /// hands it to its transport for the lobby list.
  static void SetLobbyTitle(const std::string& title);
  bool wasKicked = false;
  std::recursive_mutex sendLock;
  uint64_t currentLevel = 0;
  uint32_t currentLevelHash = 0;
  bool currentLevelStarted = false;
  uint32_t ignoreDeltasMask = 0;
  /// Bits sent / received per physics step.
  BitRateCounter sendBps, recvBps;
  /// Client: how far behind the server the shown frames are, and the jitter-buffer depth, in
  /// physics steps (fed by the scopes).
  LatencyCounter clientLatency, clientBuffer;
  /// Raised once per physics step after every scope's pre-step work (level scripts).
  std::vector<std::function<void()>> preUpdate;

  NetGame();
  ~NetGame() override;

  /// Sets the instance, reads the "netlog" setting and adds the two companions that bracket
  /// every step and frame (NetGamePre, NetGamePost).
  void OnBuilt() override;
  /// Registry start: sets the instance, registers itself and starts the post-simulation work.
  void Initialize() override;
  void OnDestroyed() override;
  /// The console commands "tclient", "tserver", "netlog" and "nettraffic".
  static void RegisterCommands(CommandRegistry& shell);
  /// The "netlog" command: "on" / "off" (any case) switches, anything else leaves it; prints the
  /// state and stores it under "netlog".
  static void NetlogCommand(const std::string& argument);
  /// The "nettraffic" command: logs TrafficLine of this session's step and its transport's
  /// counters (zeros without a transport).
  static void NettrafficCommand();
  /// "[NET] traffic step S sent D datagrams B bytes largest L reliable R received D datagrams B
  /// bytes largest L reliable R".
  static std::string TrafficLine(uint32_t step, const NetTransport::Traffic& traffic);

  /// Writes "[NETLOG] " and the text while the trace is on.
  static void Trace(const std::string& text);
  /// Whether a session runs or is being started.
  static bool IsNetActive();

  // ---- session control --------------------------------------------------------------------

  /// The offline game: one local host (server and local peer) with one player.
  void StartLocalGame();
  /// Removes every player (last first) and clears isLocal.
  void StopLocalGame();
  /// Starts hosting; ignored while a session runs or starts. The result arrives as
  /// onHostGameSuccess or onHostGameFail.
  void HostGame(std::any sessionArgs);
  void HostGameCallback(const std::string& error);
  /// Starts joining; ignored while a session runs or starts.
  void JoinGame(std::any serverAddress);
  void JoinGameCallback(const ConnectionId& serverConnection, const std::string& error);
  void StopServer();
  void LeaveGame();
  /// Ends every session state and returns to the offline game.
  void DestroyEverything();
  /// Server: every ready client loads `level` (start: a played level, else the lobby).
  void ServerLoadLevel(uint64_t level, bool start, uint32_t hash);
  /// Numbers level instances: a started level always opens a new one (unless the same level is
  /// announced again with its hash), the lobby opens one however often it is announced.
  static void UpdateLevelInstanceID(uint64_t level, bool start, uint32_t hash);
  void SendRequestRespawn();
  /// Parses an unsigned 64-bit number (0 when it does not parse) into the lobby level setting.
  static void SetMultiplayerLobbyID(const std::string& text);

  // ---- players ----------------------------------------------------------------------------

  void AddLocalPlayer();
  void AddLocalPlayer(uint32_t coopIndex);
  void RemoveLocalPlayer(NetPlayer& player);
  /// Spawns a player owned by `owner`; null (and an error logged) when the owner is missing or
  /// not ready.
  NetPlayer* AddServerPlayer(NetHost* owner, bool isLocalPlayer, const std::string& userId,
                             const std::string& userName, uint32_t coopIndex, const std::vector<uint8_t>& skinCRC);
  void RemoveServerPlayer(NetPlayer& player);
  static uint32_t GetNextPlayerId();

  // ---- peers ------------------------------------------------------------------------------

  NetHost* FindAnyClient(const ConnectionId& connection);
  NetHost* FindReadyClient(const ConnectionId& connection);
  NetHost* FindAnyHost(uint32_t hostId);
  NetHost* FindReadyHost(uint32_t hostId);

  // ---- sending ----------------------------------------------------------------------------

  /// A pooled stream with the message id written; the caller releases it (SendReliable and
  /// SendUnreliable do not).
  static NetStream* BeginMessage(NetMsgId id);
  void SendReliable(NetHost& host, NetStream& stream);
  void SendReliableToServer(NetStream& stream);
  void SendUnreliable(NetHost& host, NetStream& stream, int32_t expectedContainerId);
  void SendUnreliableToServer(NetStream& stream, int32_t expectedContainerId);
  /// Sends every open container (server: every client's; client: the server's), then the
  /// transport's own buffers.
  void Flush();

  // ---- session services --------------------------------------------------------------------

  /// Shows the line here and sends it (the server to every ready client, a client to the
  /// server), cut to kMaxChatChars characters.
  void SendChatMessage(const std::string& text);
  /// Server: remembers the connection, sends Kick and closes the connection.
  void Kick(NetHost& host);
  void NotifyUnlockAchievementServer(NetPlayer* player, uint32_t achievement, float amount);

  // ---- transport callbacks ----------------------------------------------------------------

  /// A peer connected (server: a new client).
  void OnConnect(const ConnectionId& connection);
  void OnDisconnect(const ConnectionId& connection, bool suppressMessage);
  /// One received datagram or reliable message: `size` bytes of `buffer` (tier -1: not pooled).
  /// Never throws for what a peer sent.
  void OnData(const ConnectionId& connection, const NetBuffer& buffer, int tier, int size);

  // ---- step and frame work ----------------------------------------------------------------

  /// Physics steps since the offline game or the hosted session started.
  uint32_t ServerFrameId() const { return serverFrameId_; }
  /// Counts the step and closes the step of the traffic counters.
  void PhysicsTick() override;
  void PreFixedUpdate();
  void PostFixedUpdate();
  /// After the physics engine integrated: every scope collects and post-simulates.
  void PostSimulate();
  void PreUpdate();
  void PostUpdate();
  void PreLateUpdate();
  void PostLateUpdate();

  /// Process-wide state back to its start values (tests and a restart in one process).
  static void ResetStatics();

 private:
  engine::Routine PostSimulationRoutine();
  NetHost& NewHost(ConnectionId connection, std::string name);
  void DeleteHost(NetHost* host);
  void ClearHosts();
  void OnServerReceive(NetHost& host, NetStream& stream, bool inContainer);
  void OnClientReceive(const ConnectionId& connection, NetStream& stream, bool inContainer);
  void ServerReceivePacket(NetHost& host, NetStream& stream);
  void ReceiveServerFault(NetHost& host, const std::string& what);
  /// Server: `text` from a client as the session takes it (repaired, at most maxChars
  /// characters); an over-long one is a strike. False when that strike dropped the client.
  bool TakeClientText(NetHost& host, std::string& text, size_t maxChars, const char* what);
  /// Server: whether the client's chat budget holds `bytes` more (and spends them).
  bool TakeChatBudget(NetHost& host, size_t bytes);
  /// Server: one strike against the client; at kMaxTextStrikes it is dropped. False then.
  bool Strike(NetHost& host, const std::string& why);
  void UnpackContainer(NetStream& stream, uint8_t expectedInstance, NetHost& sender,
                       const std::function<void(NetStream&)>& dispatch);
  NetScope* StaleFilter(uint32_t scopeId);
  void ServerHandshake(NetHost& host, NetStream& stream);
  void ClientHelo(const ConnectionId& serverConnection, NetStream& stream);
  void SendHelo(NetHost& host, bool full);
  void OnServerAddPlayer(NetHost& host, NetStream& stream);
  void OnServerChat(NetHost& host, NetStream& stream);
  void OnRequestSkinServer(NetHost& host, NetStream& stream);
  void OnReceiveSkin(NetHost* from, NetStream& stream);
  void OnClientAddHost(NetStream& stream);
  void OnClientAddPlayer(NetStream& stream);
  void OnClientLoadLevel(NetStream& stream);
  void WritePlayer(NetStream& s, const NetPlayer& p);
  void DestroyHostObjects(NetHost& host);
  void OnServerDisconnect(NetHost& host);
  void Disconnect(NetHost& host);
  void Broadcast(NetStream& stream, const NetHost* except = nullptr);
  void SendAndRelease(NetHost& host, NetStream* stream);
  void UpdateJoinable();

  std::unique_ptr<NetTransport> ownTransport_;
  std::vector<std::unique_ptr<NetHost>> hosts_;
  /// Hosts taken out of the session, kept until the packet that removed them is handled.
  std::vector<std::unique_ptr<NetHost>> retired_;
  std::unique_ptr<NetNotificationQueue> notifyQueue_;
  uint32_t serverFrameId_ = 0;
};

}  // namespace Multiplayer
