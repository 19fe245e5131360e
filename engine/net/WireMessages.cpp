/*
 * Defines the byte layout of the messages exchanged with the lobby and between peers. Encode
 * writes the type byte of the variant's current message and then its fields; the decoders look
 * that byte up in one variant, let the matching message read itself, and accept the result only if
 * the input is used up. Fields carry no names or tags, so each Read must take them in exactly the
 * order and width its Write used. Size limits are enforced mainly on reading, where a breach
 * throws PacketError and the decoder turns it into an empty result.
 */
#include "engine/net/WireMessages.h"

#include <utility>

namespace engine::wire {
namespace {

// Written without a count: the size is fixed by the type, so both ends must be built with the same
// Secret size.
void WriteSecret(PacketWriter& w, const Secret& s) { w.WriteRaw(s); }
void ReadSecret(PacketReader& r, Secret& s) {
  // Yields exactly s.size() bytes or throws, so a secret is never partly filled.
  auto b = r.ReadRaw(s.size());
  std::copy(b.begin(), b.end(), s.begin());
}

template <typename Variant>
std::vector<uint8_t> EncodeVariant(const Variant& m) {
  // Room for the largest relay payload with its header, plus a full session list. A listed session
  // needs 18 bytes beside its name and token (14 of fixed fields, 4 for the two counts), so 32
  // leaves a margin. A new field in SessionEntry must be counted in here.
  PacketWriter w(kMaxRelayPayload + 256 + kMaxListedSessions * (kMaxToken + kMaxSessionName + 32));
  std::visit(
      [&](const auto& msg) {
        w.WriteByte(std::decay_t<decltype(msg)>::kType);
        msg.Write(w);
      },
      m);
  return w.Take();
}

template <typename Variant, size_t I = 0>
bool ReadAlternative(uint8_t type, PacketReader& r, std::optional<Variant>& out) {
  // Tries the alternatives in the variant's order and stops at the first whose kType matches, so
  // the type numbers must be distinct within one variant. Running past the last alternative means
  // the type is unknown.
  if constexpr (I < std::variant_size_v<Variant>) {
    using T = std::variant_alternative_t<I, Variant>;
    if (T::kType == type) {
      T msg;
      msg.Read(r);
      out = std::move(msg);
      return true;
    }
    return ReadAlternative<Variant, I + 1>(type, r, out);
  } else {
    return false;
  }
}

// Gives no value for empty input, an unknown type, a short or overlong field, or leftover bytes.
// The caller gets a complete message or nothing and is not told which check failed.
template <typename Variant>
std::optional<Variant> DecodeVariant(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return std::nullopt;
  try {
    PacketReader r(bytes);
    uint8_t type = r.ReadByte();
    std::optional<Variant> out;
    if (!ReadAlternative<Variant>(type, r, out)) return std::nullopt;
    // Padding bits are allowed: a TicketVerdict takes 8 + 32 + 1 = 41 bits, sent as 6 bytes, and
    // leaves 7 bits unread.
    if (!r.AtEnd()) return std::nullopt;
    return out;
  } catch (const PacketError&) {
    return std::nullopt;
  }
}

}  // namespace

void SignIn::Write(PacketWriter& w) const {
  w.WriteByte(version);
  w.WriteString(userId);
  w.WriteString(displayName);
  w.WriteString(applicationId);
}
// The limits apply here but not in Write, so an overlong id still encodes and the receiver then
// drops the whole message. Callers must keep texts within the limits themselves.
void SignIn::Read(PacketReader& r) {
  version = r.ReadByte();
  userId = r.ReadString(kMaxUserId);
  displayName = r.ReadString(kMaxDisplayName);
  applicationId = r.ReadString(kMaxApplicationId);
}

// This and the other messages down to RelayClose put the secret first; SignIn has none to show.
void PublishSession::Write(PacketWriter& w) const {
  WriteSecret(w, secret);
  w.WriteString(name);
  w.WriteUShort(port);
  w.WriteBlob(token);
}
void PublishSession::Read(PacketReader& r) {
  ReadSecret(r, secret);
  name = r.ReadString(kMaxSessionName);
  port = r.ReadUShort();
  token = r.ReadBlob(kMaxToken);
}

void UnpublishSession::Write(PacketWriter& w) const { WriteSecret(w, secret); }
void UnpublishSession::Read(PacketReader& r) { ReadSecret(r, secret); }
void Subscribe::Write(PacketWriter& w) const { WriteSecret(w, secret); }
void Subscribe::Read(PacketReader& r) { ReadSecret(r, secret); }

void ConnectionCount::Write(PacketWriter& w) const {
  WriteSecret(w, secret);
  w.WriteUShort(count);
}
void ConnectionCount::Read(PacketReader& r) {
  ReadSecret(r, secret);
  count = r.ReadUShort();
}

void TicketRequest::Write(PacketWriter& w) const {
  WriteSecret(w, secret);
  // The same requestId field stands in Ticket and TicketRefused, which lets an answer be matched
  // to its request when several are under way.
  w.WriteUInt(requestId);
  w.WriteUInt(sessionId);
}
void TicketRequest::Read(PacketReader& r) {
  ReadSecret(r, secret);
  requestId = r.ReadUInt();
  sessionId = r.ReadUInt();
}

void VerifyTicket::Write(PacketWriter& w) const {
  WriteSecret(w, secret);
  w.WriteUInt(requestId);
  WriteSecret(w, ticket);
  w.WriteString(claimedUserId);
}
void VerifyTicket::Read(PacketReader& r) {
  ReadSecret(r, secret);
  requestId = r.ReadUInt();
  ReadSecret(r, ticket);
  claimedUserId = r.ReadString(kMaxUserId);
}

void RelayOpen::Write(PacketWriter& w) const {
  WriteSecret(w, secret);
  w.WriteUInt(requestId);
  w.WriteUInt(sessionId);
}
void RelayOpen::Read(PacketReader& r) {
  ReadSecret(r, secret);
  requestId = r.ReadUInt();
  sessionId = r.ReadUInt();
}

// RelayDelivered has this layout without the secret. A change to the relayed fields has to be made
// in both.
void RelayData::Write(PacketWriter& w) const {
  WriteSecret(w, secret);
  w.WriteUInt(relayId);
  w.WriteByte(channel);
  w.WriteBlob(payload);
}
void RelayData::Read(PacketReader& r) {
  ReadSecret(r, secret);
  relayId = r.ReadUInt();
  channel = r.ReadByte();
  payload = r.ReadBlob(kMaxRelayPayload);
}

void RelayClose::Write(PacketWriter& w) const {
  WriteSecret(w, secret);
  w.WriteUInt(relayId);
}
void RelayClose::Read(PacketReader& r) {
  ReadSecret(r, secret);
  relayId = r.ReadUInt();
}

void SignedIn::Write(PacketWriter& w) const {
  w.WriteUInt(signInId);
  WriteSecret(w, secret);
}
void SignedIn::Read(PacketReader& r) {
  signInId = r.ReadUInt();
  ReadSecret(r, secret);
}

void SignInRefused::Write(PacketWriter& w) const { w.WriteByte(reason); }
void SignInRefused::Read(PacketReader& r) { reason = r.ReadByte(); }
void SessionCreated::Write(PacketWriter& w) const { w.WriteUInt(sessionId); }
void SessionCreated::Read(PacketReader& r) { sessionId = r.ReadUInt(); }
void SessionCreationFailed::Write(PacketWriter& w) const { w.WriteByte(reason); }
void SessionCreationFailed::Read(PacketReader& r) { reason = r.ReadByte(); }

void SessionList::Write(PacketWriter& w) const {
  // Refused here too, because the encoder's buffer is sized for this many entries.
  if (sessions.size() > kMaxListedSessions) throw PacketError("Too many sessions");
  w.WriteUShort(static_cast<uint16_t>(sessions.size()));
  for (const SessionEntry& s : sessions) {
    w.WriteUInt(s.sessionId);
    w.WriteByte(s.kind);
    w.WriteByte(s.source);
    w.WriteString(s.name);
    w.WriteUShort(s.connectionCount);
    w.WriteUInt(s.address);
    w.WriteUShort(s.port);
    w.WriteBlob(s.token);
  }
}
void SessionList::Read(PacketReader& r) {
  size_t n = r.ReadUShort();
  // Checked before any entry is read, so the count alone cannot set off a long loop.
  if (n > kMaxListedSessions) throw PacketError("Too many sessions");
  // Entries are appended below, so a message object that is read into twice must start empty.
  sessions.clear();
  for (size_t i = 0; i < n; ++i) {
    SessionEntry s;
    s.sessionId = r.ReadUInt();
    s.kind = r.ReadByte();
    s.source = r.ReadByte();
    s.name = r.ReadString(kMaxSessionName);
    s.connectionCount = r.ReadUShort();
    s.address = r.ReadUInt();
    s.port = r.ReadUShort();
    s.token = r.ReadBlob(kMaxToken);
    sessions.push_back(std::move(s));
  }
}

void Ticket::Write(PacketWriter& w) const {
  w.WriteUInt(requestId);
  WriteSecret(w, ticket);
}
void Ticket::Read(PacketReader& r) {
  requestId = r.ReadUInt();
  ReadSecret(r, ticket);
}
void TicketRefused::Write(PacketWriter& w) const { w.WriteUInt(requestId); }
void TicketRefused::Read(PacketReader& r) { requestId = r.ReadUInt(); }
void TicketVerdict::Write(PacketWriter& w) const {
  w.WriteUInt(requestId);
  w.WriteBool(ok);
}
void TicketVerdict::Read(PacketReader& r) {
  requestId = r.ReadUInt();
  ok = r.ReadBool();
}

void RelayOpened::Write(PacketWriter& w) const {
  w.WriteUInt(requestId);
  w.WriteUInt(relayId);
  w.WriteUInt(address);
  w.WriteUShort(port);
}
void RelayOpened::Read(PacketReader& r) {
  requestId = r.ReadUInt();
  relayId = r.ReadUInt();
  address = r.ReadUInt();
  port = r.ReadUShort();
}
void RelayDelivered::Write(PacketWriter& w) const {
  w.WriteUInt(relayId);
  w.WriteByte(channel);
  w.WriteBlob(payload);
}
void RelayDelivered::Read(PacketReader& r) {
  relayId = r.ReadUInt();
  channel = r.ReadByte();
  payload = r.ReadBlob(kMaxRelayPayload);
}
void RelayClosed::Write(PacketWriter& w) const { w.WriteUInt(relayId); }
void RelayClosed::Read(PacketReader& r) { relayId = r.ReadUInt(); }

void ConnectExpected::Write(PacketWriter& w) const { w.WriteUInt(cookie); }
void ConnectExpected::Read(PacketReader& r) { cookie = r.ReadUInt(); }

// Condenses a ticket into the 32-bit value that ConnectExpected has room for. The same ticket
// gives the same cookie at both ends, with the multiplication wrapping modulo 2^32.
uint32_t ConnectCookie(const Secret& ticket) {
  // FNV-1a over the ticket: the ticket is random, so its cookie cannot be guessed without it.
  uint32_t h = 2166136261u;
  for (uint8_t b : ticket) {
    h ^= b;
    h *= 16777619u;
  }
  // Maps a hash of 0 to 1, so no ticket ever yields the cookie 0.
  return h == 0 ? 1 : h;
}

void ConnectRequest::Write(PacketWriter& w) const {
  w.WriteByte(version);
  w.WriteString(claimedUserId);
  WriteSecret(w, ticket);
  w.WriteBlob(token);
}
// The version is stored as it arrives, and comparing it is up to the caller. The fields after it
// are read in this layout whatever the version says, so a peer with another layout may fail to
// decode before its version can be looked at.
void ConnectRequest::Read(PacketReader& r) {
  version = r.ReadByte();
  claimedUserId = r.ReadString(kMaxUserId);
  ReadSecret(r, ticket);
  token = r.ReadBlob(kMaxToken);
}
// Accept and refusal have the same body and differ only in the type byte. An empty blob is what
// TokenRegistry::Serialize gives for no token, so a missing token needs no flag.
void ConnectAccept::Write(PacketWriter& w) const { w.WriteBlob(token); }
void ConnectAccept::Read(PacketReader& r) { token = r.ReadBlob(kMaxToken); }
void ConnectRefuse::Write(PacketWriter& w) const { w.WriteBlob(token); }
void ConnectRefuse::Read(PacketReader& r) { token = r.ReadBlob(kMaxToken); }
void Disconnect::Write(PacketWriter& w) const {
  w.WriteByte(reason);
  w.WriteBlob(token);
}
void Disconnect::Read(PacketReader& r) {
  // Any byte value is taken, including ones that no NetDisconnectReason has; a caller converting
  // it must handle those.
  reason = r.ReadByte();
  token = r.ReadBlob(kMaxToken);
}

void StreamChunk::Write(PacketWriter& w) const {
  if (data.size() > kStreamChunk) throw PacketError("Stream chunk too long");
  w.WriteUInt(channelId);
  w.WriteBool(first);
  w.WriteBool(last);
  // Only the first chunk carries the total length. With the type byte, 100 data bytes take 890
  // bits (112 bytes) in a first chunk and 858 bits (108 bytes) in a later one. The two flags put
  // the data off the byte boundary, so it is packed bit by bit.
  if (first) w.WriteUInt(totalLength);
  w.WriteBlob(data);
}
void StreamChunk::Read(PacketReader& r) {
  channelId = r.ReadUInt();
  first = r.ReadBool();
  last = r.ReadBool();
  // Must test the flag just as Write does, or every later field would be read 32 bits off. A 0 in
  // a later chunk means "not sent", not an empty message.
  totalLength = first ? r.ReadUInt() : 0;
  // Refuses an oversized message at its first chunk, before a receiver sets memory aside for it.
  if (totalLength > kMaxStreamMessage) throw PacketError("Stream message too long");
  data = r.ReadBlob(kStreamChunk);
}

void Datagram::Write(PacketWriter& w) const {
  if (data.size() > kMaxDatagram) throw PacketError("Datagram too long");
  // Has no count: the payload is whatever follows the type byte, so no field can be added after
  // it. An empty datagram is valid and encodes to the type byte alone.
  w.WriteRaw(data);
}
void Datagram::Read(PacketReader& r) {
  if (r.BytesLeft() > kMaxDatagram) throw PacketError("Datagram too long");
  data = r.ReadRaw(r.BytesLeft());
}

// Encoding throws PacketError when a message does not fit, while the decoders below report bad
// input as an empty result. The type byte is looked up only in the variant named, so a receiver
// must pick the decoder by where the bytes came from.
std::vector<uint8_t> Encode(const LobbyRequest& m) { return EncodeVariant(m); }
std::vector<uint8_t> Encode(const LobbyReply& m) { return EncodeVariant(m); }
std::vector<uint8_t> Encode(const PeerMessage& m) { return EncodeVariant(m); }
std::optional<LobbyRequest> DecodeLobbyRequest(std::span<const uint8_t> b) { return DecodeVariant<LobbyRequest>(b); }
std::optional<LobbyReply> DecodeLobbyReply(std::span<const uint8_t> b) { return DecodeVariant<LobbyReply>(b); }
std::optional<PeerMessage> DecodePeerMessage(std::span<const uint8_t> b) { return DecodeVariant<PeerMessage>(b); }

}  // namespace engine::wire
