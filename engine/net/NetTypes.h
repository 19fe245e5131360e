#pragma once
// Plain types of the session layer: modes, disconnect reasons, end points, sessions, stream
// channels, settings and counters.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/ConnectFilter.h"
#include "engine/net/ProtocolToken.h"

namespace engine {

enum class NetMode { None = 0, Host = 1, Client = 2 };

/// Why a connection or the whole peer went down. `Disconnected` is the ordinary reason: the
/// other side (or this side) asked for it.
enum class NetDisconnectReason : uint8_t {
  Unknown = 0,
  Disconnected = 1,
  Timeout = 2,
  LobbyConnectionLost = 3,  ///< the lobby service stopped answering
  LobbyUnreachable = 4,     ///< start could not reach the lobby service
  SignInRefused = 5,
  PortInUse = 6,            ///< the host port could not be opened
};
const char* ToString(NetDisconnectReason r);

/// "a.b.c.d" of an IPv4 address kept in network byte order.
std::string AddressText(uint32_t address);

enum class SessionKind : uint8_t { Lan = 0, Lobby = 1 };
enum class SessionSource : uint8_t { Local = 0, LobbyService = 1 };

/// Who is asking to connect (host side) or where a connect went (client side).
struct NetEndPoint {
  uint32_t id = 0;       ///< the request this end point belongs to; Accept and Refuse take it back
  std::string address;   ///< dotted IPv4 text
  uint16_t port = 0;
  std::string userId;    ///< host side: the user id the lobby confirmed for this client
  bool relayed = false;  ///< the traffic goes through the lobby
};

/// One published session as the lobby lists it.
struct NetSession {
  uint32_t id = 0;
  SessionKind kind = SessionKind::Lobby;
  SessionSource source = SessionSource::LobbyService;
  std::string hostName;  ///< the name the host published the session under
  int connectionCount = 0;
  std::string address;
  uint16_t port = 0;
  std::shared_ptr<const ProtocolToken> token;  ///< null when there is none or it is unreadable
  bool tokenUnreadable = false;
};

/// A named stream. Every stream is delivered reliably and in order; reliable and priority are
/// kept as the caller gave them.
struct StreamChannel {
  uint32_t id = 0;  ///< derived from the name, so both ends agree without a handshake
  std::string name;
  bool reliable = true;
  int priority = 1;
};

struct NetPeerSettings {
  /// Address of the lobby service. Empty: start (or join) a lobby in this process on
  /// loopback at lobbyPort, for local play.
  std::string lobbyAddress;
  uint16_t lobbyPort = 60010;
  uint16_t hostPort = 60005;
  std::string userId;       ///< empty: the system user and machine name
  std::string displayName;  ///< empty: the system user name
  /// The relay application id of this build, shown to the lobby at sign-in; never logged.
  std::string applicationId;
  int lobbyTimeoutMs = 5000;    ///< the lobby counts as lost after this long without an answer
  int peerTimeoutMs = 5000;     ///< same for a connection to a host or client
  int connectTimeoutMs = 10000; ///< longest wait from Connect to accept or refusal
  int streamBandwidth = 20480;  ///< bytes per second per connection, until changed on it
  /// Seconds of a connection's stream rate that may wait behind the message it is sending. A
  /// connection whose queue would grow past that (the other side does not take what it is sent
  /// as fast as it is given more) is closed with the ordinary reason and its queue dropped, so
  /// one slow or stalled peer cannot grow this process without bound. A message handed to an
  /// empty queue is always taken, whatever its size. 0 or less, or a connection without a rate
  /// limit: no bound.
  double streamQueueSeconds = 5;
  size_t maxConnections = 64;
  /// Developer option for testing bad networks: the share (0..1) of this peer's unreliable
  /// datagrams that are dropped, and of those sent that are sent twice. Off (0) by default.
  double datagramLoss = 0;
  double datagramDuplication = 0;
  /// Seed of the loss and duplication draws (a run can be repeated).
  uint32_t lossSeed = 1;
  /// Connections from one IPv4 address at once (the lobby's included).
  size_t maxPeersPerAddress = 16;
  /// The gate in front of the host port: a game host expects a few joins a second at most.
  ConnectLimits connect{.connectsPerSecond = 32, .connectBurst = 32, .connectsPerSecondPerBlock = 8,
                        .connectBurstPerBlock = 8};
};

/// What one connection carried, counted by the session layer as it hands bytes to the wire and
/// takes them off it: the game's own payloads (a datagram's bytes, a stream message's bytes), not
/// the framing around them.
struct NetTraffic {
  uint64_t datagramsSent = 0;
  uint64_t datagramBytesSent = 0;
  uint64_t largestDatagramSent = 0;
  uint64_t datagramsReceived = 0;
  uint64_t datagramBytesReceived = 0;
  uint64_t largestDatagramReceived = 0;
  uint64_t streamBytesSent = 0;      ///< stream messages queued to be sent
  uint64_t streamBytesReceived = 0;  ///< stream messages received whole
};

struct NetStats {
  uint64_t malformed = 0;         ///< messages that did not decode, or broke the stream framing
  uint64_t unexpected = 0;        ///< well-formed messages that made no sense in that state
  uint64_t datagramsDropped = 0;  ///< received datagrams dropped because nobody polled them
  uint64_t streamQueueOverflows = 0;  ///< connections closed because their stream queue outgrew its bound
};

}  // namespace engine
