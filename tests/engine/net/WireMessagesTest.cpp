#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/net/WireMessages.h"

using namespace engine;
using namespace engine::wire;

namespace {

Secret S(uint8_t seed) {
  Secret s;
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<uint8_t>(seed + i);
  return s;
}

std::vector<std::vector<uint8_t>> AllKinds() {
  SessionList list;
  list.sessions.push_back(SessionEntry{7, 1, 1, "abcd1234", 2, 0x0100007F, 60005, {1, 2, 3}});
  list.sessions.push_back(SessionEntry{8, 0, 0, "", 0, 0, 0, {}});
  StreamChunk first{42, true, false, 3000, std::vector<uint8_t>(1024, 9)};
  StreamChunk last{42, false, true, 0, {1}};
  return {
      Encode(LobbyRequest(SignIn{kProtocolVersion, "alice", "Alice", "app"})),
      Encode(LobbyRequest(PublishSession{S(1), "abcd1234", 60005, {1, 2}})),
      Encode(LobbyRequest(UnpublishSession{S(2)})),
      Encode(LobbyRequest(Subscribe{S(3)})),
      Encode(LobbyRequest(ConnectionCount{S(4), 3})),
      Encode(LobbyRequest(TicketRequest{S(5), 11, 7})),
      Encode(LobbyRequest(VerifyTicket{S(6), 12, S(7), "alice"})),
      Encode(LobbyRequest(RelayOpen{S(8), 13, 7})),
      Encode(LobbyRequest(RelayData{S(9), 4, 2, {5, 6, 7}})),
      Encode(LobbyRequest(RelayClose{S(10), 4})),
      Encode(LobbyReply(SignedIn{3, S(11)})),
      Encode(LobbyReply(SignInRefused{2})),
      Encode(LobbyReply(SessionCreated{7})),
      Encode(LobbyReply(SessionCreationFailed{1})),
      Encode(LobbyReply(list)),
      Encode(LobbyReply(Ticket{11, S(12)})),
      Encode(LobbyReply(TicketRefused{11})),
      Encode(LobbyReply(TicketVerdict{12, true})),
      Encode(LobbyReply(RelayOpened{13, 4, 0x0100007F, 5000})),
      Encode(LobbyReply(RelayDelivered{4, 1, {8}})),
      Encode(LobbyReply(RelayClosed{4})),
      Encode(LobbyReply(ConnectExpected{0xDEADBEEF})),
      Encode(PeerMessage(ConnectRequest{kProtocolVersion, "alice", S(13), {1}})),
      Encode(PeerMessage(ConnectAccept{{2}})),
      Encode(PeerMessage(ConnectRefuse{{3}})),
      Encode(PeerMessage(Disconnect{1, {}})),
      Encode(PeerMessage(first)),
      Encode(PeerMessage(last)),
      Encode(PeerMessage(Datagram{{1, 2, 3, 4}})),
  };
}

bool DecodesAsAnything(std::span<const uint8_t> b) {
  return DecodeLobbyRequest(b) || DecodeLobbyReply(b) || DecodePeerMessage(b);
}

}  // namespace

TEST(WireMessages, EveryMessageRoundTripsToTheSameBytes) {
  for (const auto& bytes : AllKinds()) {
    std::vector<uint8_t> again;
    if (auto m = DecodeLobbyRequest(bytes)) again = Encode(*m);
    else if (auto r = DecodeLobbyReply(bytes)) again = Encode(*r);
    else if (auto p = DecodePeerMessage(bytes)) again = Encode(*p);
    EXPECT_EQ(again, bytes) << "message type " << int(bytes[0]);
  }
}

TEST(WireMessages, FieldsSurviveTheRoundTrip) {
  auto bytes = Encode(LobbyRequest(VerifyTicket{S(6), 12, S(7), "alice"}));
  auto m = DecodeLobbyRequest(bytes);
  ASSERT_TRUE(m);
  auto& v = std::get<VerifyTicket>(*m);
  EXPECT_EQ(v.secret, S(6));
  EXPECT_EQ(v.requestId, 12u);
  EXPECT_EQ(v.ticket, S(7));
  EXPECT_EQ(v.claimedUserId, "alice");
  // The three families do not read each other's messages.
  EXPECT_FALSE(DecodeLobbyReply(bytes));
  EXPECT_FALSE(DecodePeerMessage(bytes));
}

TEST(WireMessages, TruncatedOrPaddedMessagesAreRejected) {
  for (const auto& bytes : AllKinds()) {
    if (bytes[0] == Datagram::kType) continue;  // a datagram is whatever follows its type byte
    for (size_t n = 0; n < bytes.size(); ++n)
      EXPECT_FALSE(DecodesAsAnything(std::span<const uint8_t>(bytes.data(), n))) << int(bytes[0]) << " cut at " << n;
    std::vector<uint8_t> padded = bytes;
    padded.push_back(0);
    EXPECT_FALSE(DecodesAsAnything(padded)) << int(bytes[0]);
  }
}

TEST(WireMessages, LengthsAboveTheLimitsAreRejected) {
  // A session list claiming more entries than the lobby ever sends.
  std::vector<uint8_t> list = {SessionList::kType, 0xC9, 0x00};  // 201 entries
  EXPECT_FALSE(DecodeLobbyReply(list));
  // A stream chunk announcing a message over the largest stream message.
  PacketWriter w;
  w.WriteByte(StreamChunk::kType);
  w.WriteUInt(1);
  w.WriteBool(true);
  w.WriteBool(true);
  w.WriteUInt(static_cast<uint32_t>(kMaxStreamMessage + 1));
  w.WriteBlob(std::vector<uint8_t>{});
  EXPECT_FALSE(DecodePeerMessage(w.Bytes()));
  // A user id longer than allowed.
  EXPECT_THROW(Encode(LobbyRequest(SignIn{kProtocolVersion, std::string(70000, 'u'), "", ""})), PacketError);
  PacketWriter s;
  s.WriteByte(SignIn::kType);
  s.WriteByte(kProtocolVersion);
  s.WriteString(std::string(kMaxUserId + 1, 'u'));
  s.WriteString("");
  s.WriteString("");
  EXPECT_FALSE(DecodeLobbyRequest(s.Bytes()));
  // An oversized datagram does not encode.
  EXPECT_THROW(Encode(PeerMessage(Datagram{std::vector<uint8_t>(kMaxDatagram + 1)})), PacketError);
}
