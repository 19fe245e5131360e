#pragma once
// The seam between the game's session protocol and whatever carries its bytes. The session game
// (NetGame, NetHost) sees only this: it starts hosting or joins, hands over finished datagrams and
// reliable messages, pumps the transport once per rendered frame and asks lobby questions. The
// transport calls back into NetGame (OnConnect, OnDisconnect, OnData, Flush) on the main thread.
//
// A peer is known to the game by an opaque connection id chosen by the transport (stored in
// NetHost::connection); the game only hands it back and compares it through ConnectionEquals.
// An empty id is no connection.
#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Multiplayer {

class NetHost;

using ConnectionId = std::string;

class NetTransport {
 public:
  /// The largest datagram a transport promises to carry, when it says nothing else: four tier-0
  /// containers. A container that would be larger is refused by the sender.
  static constexpr int kDefaultMaxDatagramBytes = 4800;

  /// Hosting finished: empty text when the session is up, otherwise a failure code.
  using OnStartHost = std::function<void(const std::string& error)>;
  /// Joining finished: empty error on success, otherwise a localisation key of the reason.
  using OnJoinGame = std::function<void(const ConnectionId& serverConnection, const std::string& error)>;

  /// One listed lobby.
  class ILobbyEntry {
   public:
    virtual ~ILobbyEntry() = default;
    /// The host's display name.
    virtual std::string name() const = 0;
    /// The session handle JoinGame accepts.
    virtual std::any lobbyId() const = 0;
    virtual int GetCurrentPlayerCount() const = 0;
    virtual int GetMaxPlayerCount() const = 0;
  };
  using OnListLobbies = std::function<void(const std::vector<const ILobbyEntry*>&)>;

  /// What a transport carried for the session: payload bytes as the game handed them over and
  /// as they arrived (datagrams and reliable messages), summed over its connections since each
  /// was made. The benchmarks and the "nettraffic" command read it.
  struct Traffic {
    uint64_t datagramsSent = 0, datagramBytesSent = 0, largestDatagramSent = 0;
    uint64_t datagramsReceived = 0, datagramBytesReceived = 0, largestDatagramReceived = 0;
    uint64_t reliableBytesSent = 0, reliableBytesReceived = 0;
  };

  virtual ~NetTransport() = default;

  // ---- what every transport provides ---------------------------------------------------------

  /// Delivers the first `len` bytes to the peer reliably and in order.
  virtual void SendReliable(NetHost& host, const uint8_t* data, int len) = 0;
  /// Sends `len` bytes (at most MaxDatagramBytes()) as one datagram; it may be lost or reordered.
  virtual void SendUnreliable(NetHost& host, const uint8_t* data, int len) = 0;
  /// One-time set-up, when the session game is built.
  virtual void Init() = 0;
  /// Starts hosting; reports exactly once through `callback`.
  virtual void StartServer(OnStartHost callback, std::any sessionArgs) = 0;
  /// Drops every client and stops hosting.
  virtual void StopServer() = 0;
  /// Connects to a host (a lobby entry's lobbyId()); reports failure through `callback`.
  virtual void JoinGame(std::any serverAddress, OnJoinGame callback) = 0;
  /// Starts a receive worker if the transport uses one (before StartServer and JoinGame).
  virtual void StartThread() = 0;
  /// Leaves the joined game.
  virtual void LeaveGame() = 0;
  /// Receives everything that arrived since the last call and hands it to NetGame::OnData
  /// before returning. Once per rendered frame.
  virtual void OnUpdate() = 0;
  /// Whether `connection` is the host's connection id.
  virtual bool ConnectionEquals(const ConnectionId& connection, const NetHost& host) = 0;
  /// This device's display name.
  virtual std::string GetMyName() = 0;
  /// Closes the connection to one client of the hosted session (a refused join, a kicked or
  /// misbehaving peer). The transport reports it with NetGame::OnDisconnect as any other loss.
  virtual void DisconnectPeer(NetHost& host) = 0;

  // ---- with a default ------------------------------------------------------------------------

  /// The largest datagram SendUnreliable carries.
  virtual int MaxDatagramBytes() const { return kDefaultMaxDatagramBytes; }
  /// What this transport has carried; all zero for one that counts nothing.
  virtual Traffic TrafficTotals() const { return {}; }

  /// A session keeps the game stepping while its window has no focus: the other peers go on.
  /// Transports call it when they start hosting or joining (nothing without an engine).
  static void KeepRunningInBackground();
  /// After the containers are flushed and after every physics step.
  virtual void FlushTxBufers(bool /*fixedUpdate*/) {}
  /// Once per rendered frame after everything else; calls NetGame::Flush when its flush
  /// interval has passed.
  virtual void OnLateUpdate() {}
  /// The platform user id / name of local player `localPlayerIndex` (0 or 1); empty by default.
  virtual std::string getUserId(int /*localPlayerIndex*/) { return {}; }
  virtual std::string getUserName(int /*localPlayerIndex*/) { return {}; }
  virtual bool CanSendInvite() { return false; }
  /// While true the menus accept nothing but a cancel (a transport busy with a modal step).
  virtual bool ShouldInhibitUIExceptCancel() { return false; }
  /// Throws std::logic_error: a transport that shows an invite button overrides it.
  virtual void SendInvite();
  virtual void UpdateServerLevel(uint64_t /*levelID*/) {}
  virtual void UpdateLobbyTitle() {}
  virtual void UpdateJoinInProgress() {}
  virtual void UpdateLobbyType() {}
  virtual void UpdateLobbyPlayers() {}
  /// The client has received the host's Helo.
  virtual void LobbyConnectedFixup() {}
  virtual void KickPlayer(const std::string& /*userId*/) {}
  /// The user id this transport confirmed for `client`'s connection (the lobby vouched for it when
  /// it connected); empty when the transport confirms none, and then a client's players carry
  /// the id it names.
  virtual std::string VerifiedUserId(const NetHost& /*client*/) { return {}; }
  /// Whether the connection to `client` goes through a relay.
  virtual bool IsRelayed(const NetHost& /*client*/) { return false; }
  /// Throws std::logic_error: a transport that lists lobbies overrides it and
  /// SupportsLobbyListings.
  virtual void ListLobbies(OnListLobbies onListLobbies);
  virtual bool SupportsLobbyListings() { return true; }
  virtual void LobbyUpdate() {}
  /// The search token of the invitation the game was launched with (a deep link), once; empty
  /// when there is none.
  virtual std::string FetchLaunchInvitation() { return {}; }
  virtual void SetJoinable(bool /*joinable*/) {}
  /// Whether the transport has stopped: no session and no goodbye still on its way. After
  /// StopServer or LeaveGame a transport may need a few more OnUpdate calls to tell its peers
  /// (the application's quit pumps it until then, a second at most). True by default.
  virtual bool IsStopped() { return true; }
};

}  // namespace Multiplayer
