#pragma once
// Every message of the session layer, lobby and peer, as plain structs. Each struct has a type
// number and a Write/Read pair over the same field list, so encoder and decoder cannot drift.
// Decoding checks every length against the limits below and rejects trailing bytes; a message
// that does not decode is reported as none and the caller drops it (and counts it).
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "engine/net/Packet.h"

namespace engine::wire {

inline constexpr uint8_t kProtocolVersion = 1;
inline constexpr size_t kMaxUserId = 64;
inline constexpr size_t kMaxDisplayName = 64;
inline constexpr size_t kMaxSessionName = 64;
inline constexpr size_t kMaxApplicationId = 64;
inline constexpr size_t kMaxToken = 512;
inline constexpr size_t kMaxListedSessions = 200;
inline constexpr size_t kStreamChunk = 1024;
inline constexpr size_t kMaxStreamMessage = 1024 * 1024;
inline constexpr size_t kMaxDatagram = 16 * 1024;
inline constexpr size_t kMaxRelayPayload = kMaxDatagram + 64;

using Secret = std::array<uint8_t, 16>;

// ---- peer to lobby ------------------------------------------------------------------------
struct SignIn {
  static constexpr uint8_t kType = 1;
  uint8_t version = kProtocolVersion;
  std::string userId, displayName;
  std::string applicationId;  ///< the game build's id; a lobby configured with one admits only it
  void Write(PacketWriter& w) const;
  void Read(PacketReader& r);
};
struct PublishSession {
  static constexpr uint8_t kType = 2;
  Secret secret{};
  std::string name;
  uint16_t port = 0;
  std::vector<uint8_t> token;
  void Write(PacketWriter& w) const;
  void Read(PacketReader& r);
};
struct UnpublishSession {
  static constexpr uint8_t kType = 3;
  Secret secret{};
  void Write(PacketWriter& w) const;
  void Read(PacketReader& r);
};
struct Subscribe {
  static constexpr uint8_t kType = 4;
  Secret secret{};
  void Write(PacketWriter& w) const;
  void Read(PacketReader& r);
};
struct ConnectionCount {
  static constexpr uint8_t kType = 5;
  Secret secret{};
  uint16_t count = 0;
  void Write(PacketWriter& w) const;
  void Read(PacketReader& r);
};
struct TicketRequest {
  static constexpr uint8_t kType = 6;
  Secret secret{};
  uint32_t requestId = 0, sessionId = 0;
  void Write(PacketWriter& w) const;
  void Read(PacketReader& r);
};
struct VerifyTicket {
  static constexpr uint8_t kType = 7;
  Secret secret{};
  uint32_t requestId = 0;
  Secret ticket{};
  std::string claimedUserId;
  void Write(PacketWriter& w) const;
  void Read(PacketReader& r);
};
/// Client asks the lobby to carry its traffic to a session's host.
struct RelayOpen {
  static constexpr uint8_t kType = 8;
  Secret secret{};
  uint32_t requestId = 0, sessionId = 0;
  void Write(PacketWriter& w) const;
  void Read(PacketReader& r);
};
/// One peer message through the lobby; channel 0 control, 1 stream, 2 datagram.
struct RelayData {
  static constexpr uint8_t kType = 9;
  Secret secret{};
  uint32_t relayId = 0;
  uint8_t channel = 0;
  std::vector<uint8_t> payload;
  void Write(PacketWriter& w) const;
  void Read(PacketReader& r);
};
struct RelayClose {
  static constexpr uint8_t kType = 10;
  Secret secret{};
  uint32_t relayId = 0;
  void Write(PacketWriter& w) const;
  void Read(PacketReader& r);
};
using LobbyRequest = std::variant<SignIn, PublishSession, UnpublishSession, Subscribe, ConnectionCount,
                                  TicketRequest, VerifyTicket, RelayOpen, RelayData, RelayClose>;

// ---- lobby to peer ------------------------------------------------------------------------
struct SignedIn {
  static constexpr uint8_t kType = 32;
  uint32_t signInId = 0;
  Secret secret{};
  void Write(PacketWriter& w) const;
  void Read(PacketReader& r);
};
struct SignInRefused {
  static constexpr uint8_t kType = 33;
  /// Why the lobby refused a sign-in.
  static constexpr uint8_t kWrongVersion = 1;
  static constexpr uint8_t kNoUserId = 2;
  static constexpr uint8_t kTooManySignIns = 3;  ///< from this address
  static constexpr uint8_t kWrongApplication = 4;
  static constexpr uint8_t kUnprintableUserId = 5;  ///< control characters or not UTF-8
  uint8_t reason = 0;
  void Write(PacketWriter& w) const;
  void Read(PacketReader& r);
};
struct SessionCreated {
  static constexpr uint8_t kType = 34;
  uint32_t sessionId = 0;
  void Write(PacketWriter& w) const;
  void Read(PacketReader& r);
};
struct SessionCreationFailed {
  static constexpr uint8_t kType = 35;
  uint8_t reason = 0;
  void Write(PacketWriter& w) const;
  void Read(PacketReader& r);
};
struct SessionEntry {
  uint32_t sessionId = 0;
  uint8_t kind = 0, source = 0;
  std::string name;
  uint16_t connectionCount = 0;
  uint32_t address = 0;  ///< IPv4 in network order, as ENet keeps it
  uint16_t port = 0;
  std::vector<uint8_t> token;
};
struct SessionList {
  static constexpr uint8_t kType = 36;
  std::vector<SessionEntry> sessions;
  void Write(PacketWriter& w) const;
  void Read(PacketReader& r);
};
struct Ticket {
  static constexpr uint8_t kType = 37;
  uint32_t requestId = 0;
  Secret ticket{};
  void Write(PacketWriter& w) const;
  void Read(PacketReader& r);
};
struct TicketRefused {
  static constexpr uint8_t kType = 38;
  uint32_t requestId = 0;
  void Write(PacketWriter& w) const;
  void Read(PacketReader& r);
};
struct TicketVerdict {
  static constexpr uint8_t kType = 39;
  uint32_t requestId = 0;
  bool ok = false;
  void Write(PacketWriter& w) const;
  void Read(PacketReader& r);
};
/// To a client: its relay is open (relayId) or refused (relayId 0). To a host: a new relayed
/// client arrived on relayId (requestId 0).
struct RelayOpened {
  static constexpr uint8_t kType = 40;
  uint32_t requestId = 0, relayId = 0;
  uint32_t address = 0;
  uint16_t port = 0;
  void Write(PacketWriter& w) const;
  void Read(PacketReader& r);
};
struct RelayDelivered {
  static constexpr uint8_t kType = 41;
  uint32_t relayId = 0;
  uint8_t channel = 0;
  std::vector<uint8_t> payload;
  void Write(PacketWriter& w) const;
  void Read(PacketReader& r);
};
struct RelayClosed {
  static constexpr uint8_t kType = 42;
  uint32_t relayId = 0;
  void Write(PacketWriter& w) const;
  void Read(PacketReader& r);
};
/// To a host: a client was given a ticket for its session and will ask the host's port to
/// connect with this cookie in its request (ConnectCookie of the ticket).
struct ConnectExpected {
  static constexpr uint8_t kType = 43;
  uint32_t cookie = 0;
  void Write(PacketWriter& w) const;
  void Read(PacketReader& r);
};
using LobbyReply = std::variant<SignedIn, SignInRefused, SessionCreated, SessionCreationFailed, SessionList, Ticket,
                                TicketRefused, TicketVerdict, RelayOpened, RelayDelivered, RelayClosed, ConnectExpected>;

/// The 32 bits a client with `ticket` puts in the transport's connection request (its connect
/// data), and the lobby announces to the host: the host's door lets such a request through
/// without counting it against its rates. Never 0 (a request without a ticket carries 0).
uint32_t ConnectCookie(const Secret& ticket);

// ---- peer to peer -------------------------------------------------------------------------
struct ConnectRequest {
  static constexpr uint8_t kType = 64;
  uint8_t version = kProtocolVersion;
  std::string claimedUserId;
  Secret ticket{};
  std::vector<uint8_t> token;
  void Write(PacketWriter& w) const;
  void Read(PacketReader& r);
};
struct ConnectAccept {
  static constexpr uint8_t kType = 65;
  std::vector<uint8_t> token;
  void Write(PacketWriter& w) const;
  void Read(PacketReader& r);
};
struct ConnectRefuse {
  static constexpr uint8_t kType = 66;
  std::vector<uint8_t> token;
  void Write(PacketWriter& w) const;
  void Read(PacketReader& r);
};
struct Disconnect {
  static constexpr uint8_t kType = 67;
  uint8_t reason = 0;
  std::vector<uint8_t> token;
  void Write(PacketWriter& w) const;
  void Read(PacketReader& r);
};
struct StreamChunk {
  static constexpr uint8_t kType = 68;
  uint32_t channelId = 0;
  bool first = false, last = false;
  uint32_t totalLength = 0;  ///< on the first chunk only
  std::vector<uint8_t> data;
  void Write(PacketWriter& w) const;
  void Read(PacketReader& r);
};
struct Datagram {
  static constexpr uint8_t kType = 69;
  std::vector<uint8_t> data;  ///< the rest of the packet
  void Write(PacketWriter& w) const;
  void Read(PacketReader& r);
};
using PeerMessage = std::variant<ConnectRequest, ConnectAccept, ConnectRefuse, Disconnect, StreamChunk, Datagram>;

std::vector<uint8_t> Encode(const LobbyRequest& m);
std::vector<uint8_t> Encode(const LobbyReply& m);
std::vector<uint8_t> Encode(const PeerMessage& m);
std::optional<LobbyRequest> DecodeLobbyRequest(std::span<const uint8_t> bytes);
std::optional<LobbyReply> DecodeLobbyReply(std::span<const uint8_t> bytes);
std::optional<PeerMessage> DecodePeerMessage(std::span<const uint8_t> bytes);

}  // namespace engine::wire
