#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/net/LobbyRegistry.h"

using namespace engine;
using namespace engine::wire;

namespace {

constexpr uint32_t kAddrA = 0x0100007F, kAddrB = 0x0200007F;

class Lobby : public ::testing::Test {
 protected:
  struct Sent {
    uint32_t peer;
    std::vector<uint8_t> bytes;
    bool reliable;
  };

  void Make(LobbyLimits limits = {}) {
    reg_ = std::make_unique<LobbyRegistry>(limits, [this](uint32_t p, std::vector<uint8_t> b, bool r) {
      sent_.push_back({p, std::move(b), r});
    });
  }
  void SetUp() override {
    Log::SetEcho(false);
    LobbyLimits l;
    l.applicationId = "app-1";
    Make(l);
  }
  void TearDown() override { Log::SetEcho(true); }

  void Req(uint32_t peer, const LobbyRequest& m, double now = 0) { reg_->OnPeerMessage(peer, Encode(m), now); }

  /// Connects and signs in a peer; returns its secret.
  Secret SignInPeer(uint32_t peer, const std::string& user, uint32_t address = kAddrA) {
    reg_->OnPeerConnected(peer, address, static_cast<uint16_t>(1000 + peer));
    Req(peer, SignIn{kProtocolVersion, user, user, "app-1"});
    auto m = Last<SignedIn>(peer);
    return m ? m->secret : Secret{};
  }

  template <typename T>
  std::optional<T> Last(uint32_t peer) {
    for (auto it = sent_.rbegin(); it != sent_.rend(); ++it) {
      if (it->peer != peer) continue;
      auto r = DecodeLobbyReply(it->bytes);
      if (r && std::holds_alternative<T>(*r)) return std::get<T>(*r);
    }
    return std::nullopt;
  }

  std::unique_ptr<LobbyRegistry> reg_;
  std::vector<Sent> sent_;
};

}  // namespace

TEST_F(Lobby, SignInIssuesDistinctIdsAndSecretsAndRequestsNeedTheSecret) {
  Secret a = SignInPeer(1, "alice");
  Secret b = SignInPeer(2, "bob");
  ASSERT_TRUE(Last<SignedIn>(1) && Last<SignedIn>(2));
  EXPECT_NE(Last<SignedIn>(1)->signInId, Last<SignedIn>(2)->signInId);
  EXPECT_NE(a, b);

  Req(1, PublishSession{b, "s", 5000, {}});  // bob's secret on alice's connection
  EXPECT_FALSE(Last<SessionCreated>(1));
  EXPECT_EQ(reg_->Stats().unauthorised, 1u);
  Req(3, Subscribe{a});  // a peer that never connected
  reg_->OnPeerConnected(4, kAddrA, 4);
  Req(4, Subscribe{a});  // connected but not signed in
  EXPECT_EQ(reg_->Stats().unauthorised, 2u);

  struct Case {
    SignIn msg;
    uint8_t reason;
  };
  uint32_t peer = 10;
  for (const Case& c : {Case{SignIn{kProtocolVersion + 1, "carol", "c", "app-1"}, 1}, Case{SignIn{kProtocolVersion, "", "c", "app-1"}, 2},
                        Case{SignIn{kProtocolVersion, "carol", "c", "other-app"}, 4}}) {
    reg_->OnPeerConnected(peer, kAddrB, 1);
    Req(peer, c.msg);
    ASSERT_TRUE(Last<SignInRefused>(peer));
    EXPECT_EQ(Last<SignInRefused>(peer)->reason, c.reason);
    ++peer;
  }
}

TEST_F(Lobby, ForgedUserIdsAreRefusedAndNoUserIdForgesALogLine) {
  LogCapture log;
  using namespace std::string_literals;
  uint32_t peer = 20;
  for (const std::string& forged : {"eve\n[LOBBY] Signed in admin as 1"s, "\x1B[2J\x1B[1;1Heve"s, "eve\r"s, "eve\0admin"s,
                                    "eve\x7F"s, "\xC2\x85" "eve"s /* NEL */, "eve\xFF"s, "eve\xC0\x8A"s /* overlong LF */}) {
    reg_->OnPeerConnected(peer, kAddrB, 1);
    Req(peer, SignIn{kProtocolVersion, forged, "eve", "app-1"});
    ASSERT_TRUE(Last<SignInRefused>(peer)) << LogSafe(forged);
    EXPECT_EQ(Last<SignInRefused>(peer)->reason, SignInRefused::kUnprintableUserId) << LogSafe(forged);
    EXPECT_FALSE(Last<SignedIn>(peer));
    ++peer;
  }
  // Printable ids that still play with the display are let in, and logged escaped.
  SignInPeer(40, "\xE2\x80\xAEnimda\\x0A");
  ASSERT_TRUE(Last<SignedIn>(40));
  EXPECT_TRUE(log.Contains("[LOBBY] Signed in \\u202Enimda\\\\x0A as "));
  for (const LogEntry& e : log.Entries()) {
    EXPECT_TRUE(IsValidUtf8(e.text)) << LogSafe(e.text);
    EXPECT_FALSE(HasControlCharacters(e.text)) << LogSafe(e.text);
    EXPECT_EQ(e.text.find("admin"), std::string::npos) << e.text;
  }
}

TEST_F(Lobby, SubscribersGetTheListWhenSessionsComeAndGo) {
  Secret h = SignInPeer(1, "hank", kAddrB);
  Secret c = SignInPeer(2, "alice");
  Req(2, Subscribe{c});
  ASSERT_TRUE(Last<SessionList>(2));
  EXPECT_TRUE(Last<SessionList>(2)->sessions.empty());

  Req(1, PublishSession{h, "abcd", 60005, {1, 2, 3}});
  ASSERT_TRUE(Last<SessionCreated>(1));
  reg_->Update(0);
  auto list = Last<SessionList>(2);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->sessions.size(), 1u);
  EXPECT_EQ(list->sessions[0].name, "abcd");
  EXPECT_EQ(list->sessions[0].address, kAddrB);  // where the lobby saw the host
  EXPECT_EQ(list->sessions[0].port, 60005);
  EXPECT_EQ(list->sessions[0].token, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(list->sessions[0].kind, 1) << "a lobby session";
  EXPECT_EQ(list->sessions[0].source, 1) << "listed by the lobby service";

  Req(1, ConnectionCount{h, 2});
  reg_->Update(0);
  EXPECT_EQ(Last<SessionList>(2)->sessions[0].connectionCount, 2);
  EXPECT_FALSE(Last<SessionList>(1));  // the host did not subscribe

  // Taken down and published again: a new session, listed once.
  const uint32_t first = Last<SessionCreated>(1)->sessionId;
  Req(1, UnpublishSession{h});
  Req(1, PublishSession{h, "efgh", 60006, {}});
  ASSERT_NE(Last<SessionCreated>(1)->sessionId, first);
  reg_->Update(0);
  ASSERT_EQ(Last<SessionList>(2)->sessions.size(), 1u);
  EXPECT_EQ(Last<SessionList>(2)->sessions[0].name, "efgh");

  reg_->OnPeerDisconnected(1);
  reg_->Update(0);
  EXPECT_TRUE(Last<SessionList>(2)->sessions.empty());
  EXPECT_EQ(reg_->SessionCount(), 0u);
}

TEST_F(Lobby, SessionsSignInsAndRequestsAreBoundedPerAddress) {
  LobbyLimits l;
  l.applicationId = "app-1";
  l.maxSessionsPerAddress = 1;
  l.maxSignInsPerAddress = 2;
  l.requestsPerSecondPerAddress = 10;
  l.requestBurstPerAddress = 5;
  Make(l);
  Secret h1 = SignInPeer(1, "h1");
  Secret h2 = SignInPeer(2, "h2");
  SignInPeer(3, "h3");
  EXPECT_TRUE(Last<SignInRefused>(3));  // a third sign-in from the same address

  Req(1, PublishSession{h1, "one", 1, {}}, 0);
  Req(2, PublishSession{h2, "two", 2, {}}, 0);
  EXPECT_TRUE(Last<SessionCreated>(1));
  EXPECT_TRUE(Last<SessionCreationFailed>(2));
  Secret other = SignInPeer(4, "h4", kAddrB);
  Req(4, PublishSession{other, "four", 4, {}}, 0);
  EXPECT_TRUE(Last<SessionCreated>(4));  // another address has its own allowance

  // Address A has spent its burst of five (three sign-ins, two publications): more requests drop.
  size_t before = sent_.size();
  for (int i = 0; i < 3; ++i) Req(1, Subscribe{h1}, 0);
  EXPECT_EQ(sent_.size(), before);
  EXPECT_EQ(reg_->Stats().rateLimited, 3u);
  Req(1, Subscribe{h1}, 1.0);  // a second later the address may ask again
  EXPECT_EQ(sent_.size() - before, 1u);
}

TEST_F(Lobby, ConnectionsAreBoundedPerAddressAndMustSignInInTime) {
  LobbyLimits l;
  l.maxPeersPerAddress = 2;
  l.signInTimeout = 10;
  std::vector<uint32_t> dropped;
  reg_ = std::make_unique<LobbyRegistry>(l, [](uint32_t, std::vector<uint8_t>, bool) {}, [&](uint32_t p) { dropped.push_back(p); });
  reg_->OnPeerConnected(1, kAddrA, 1, 0);
  reg_->OnPeerConnected(2, kAddrA, 2, 5);
  reg_->OnPeerConnected(3, kAddrA, 3, 5);  // a third from the same address
  reg_->OnPeerConnected(4, kAddrB, 4, 5);
  EXPECT_EQ(dropped, (std::vector<uint32_t>{3}));
  reg_->OnPeerMessage(2, Encode(LobbyRequest(SignIn{kProtocolVersion, "bob", "b", ""})), 6);
  reg_->Update(10.5);  // peer 1 has waited past the time-out without signing in
  EXPECT_EQ(dropped, (std::vector<uint32_t>{3, 1}));
  reg_->Update(20);  // peer 4 too; peer 2 signed in and stays
  EXPECT_EQ(dropped, (std::vector<uint32_t>{3, 1, 4}));
  EXPECT_EQ(reg_->PeerCount(), 1u);
  EXPECT_EQ(reg_->Stats().droppedPeers, 3u);
}

TEST_F(Lobby, RelayedTrafficHasAByteBudgetPerAddress) {
  LobbyLimits l;
  l.applicationId = "app-1";
  l.relayBytesPerSecondPerAddress = 1000;
  l.relayBurstBytesPerAddress = 2000;
  Make(l);
  Secret h = SignInPeer(1, "hank", kAddrB);
  Secret a = SignInPeer(2, "alice");
  Req(1, PublishSession{h, "one", 7, {}});
  Req(2, RelayOpen{a, 5, Last<SessionCreated>(1)->sessionId});
  uint32_t relay = Last<RelayOpened>(2)->relayId;
  auto delivered = [&] {
    size_t n = 0;
    for (auto& s : sent_)
      if (auto r = DecodeLobbyReply(s.bytes); r && std::holds_alternative<RelayDelivered>(*r)) ++n;
    return n;
  };
  for (int i = 0; i < 4; ++i) Req(2, RelayData{a, relay, 1, std::vector<uint8_t>(600)}, 0);
  EXPECT_EQ(delivered(), 3u);  // about 620 bytes each: the fourth is over the 2000-byte burst
  EXPECT_EQ(reg_->Stats().relayDropped, 1u);
  Req(2, RelayData{a, relay, 1, std::vector<uint8_t>(600)}, 1.0);
  EXPECT_EQ(delivered(), 4u);
}

TEST_F(Lobby, TicketsAreOneTimeAndBoundToTheUserAndTheSession) {
  Secret h = SignInPeer(1, "hank");
  Secret h2 = SignInPeer(2, "hilda");
  Secret a = SignInPeer(3, "alice");
  Req(1, PublishSession{h, "one", 1, {}});
  Req(2, PublishSession{h2, "two", 2, {}});
  uint32_t s1 = Last<SessionCreated>(1)->sessionId;

  auto ticket = [&](uint32_t req) {
    Req(3, TicketRequest{a, req, s1});
    auto t = Last<Ticket>(3);
    EXPECT_TRUE(t && t->requestId == req);
    return t ? t->ticket : Secret{};
  };
  auto verify = [&](uint32_t host, const Secret& secret, const Secret& t, const std::string& claim, double now = 0) {
    Req(host, VerifyTicket{secret, 99, t, claim}, now);
    auto v = Last<TicketVerdict>(host);
    return v && v->ok;
  };

  Secret t1 = ticket(1);
  // The session's host (and only it) was told the ticket's cookie, before the ticket went out.
  auto expected = Last<ConnectExpected>(1);
  ASSERT_TRUE(expected);
  EXPECT_EQ(expected->cookie, ConnectCookie(t1));
  EXPECT_FALSE(Last<ConnectExpected>(2));
  EXPECT_FALSE(Last<ConnectExpected>(3));
  auto at = [&](auto pick) { return std::find_if(sent_.begin(), sent_.end(), pick) - sent_.begin(); };
  EXPECT_LT(at([](const Sent& m) { return m.peer == 1 && DecodeLobbyReply(m.bytes) && std::holds_alternative<ConnectExpected>(*DecodeLobbyReply(m.bytes)); }),
            at([](const Sent& m) { return m.peer == 3 && DecodeLobbyReply(m.bytes) && std::holds_alternative<Ticket>(*DecodeLobbyReply(m.bytes)); }));
  EXPECT_TRUE(verify(1, h, t1, "alice"));
  EXPECT_FALSE(verify(1, h, t1, "alice"));  // used up
  EXPECT_FALSE(verify(1, h, ticket(2), "bob"));  // claims someone else
  EXPECT_FALSE(verify(2, h2, ticket(3), "alice"));  // shown to a host it was not issued for
  EXPECT_FALSE(verify(1, h, ticket(4), "alice", 31));  // expired
  Req(3, TicketRequest{a, 5, 12345});  // no such session
  EXPECT_TRUE(Last<TicketRefused>(3));
}

TEST_F(Lobby, RelayCarriesTrafficOnlyBetweenItsTwoEnds) {
  Secret h = SignInPeer(1, "hank");
  Secret a = SignInPeer(2, "alice");
  Secret m = SignInPeer(3, "mallory");
  Req(1, PublishSession{h, "one", 7, {}});
  uint32_t s = Last<SessionCreated>(1)->sessionId;
  Req(2, RelayOpen{a, 5, s});
  auto toHost = Last<RelayOpened>(1);
  auto toClient = Last<RelayOpened>(2);
  ASSERT_TRUE(toHost && toClient);
  EXPECT_EQ(toHost->requestId, 0u);
  EXPECT_EQ(toClient->requestId, 5u);
  EXPECT_EQ(toHost->relayId, toClient->relayId);
  uint32_t relay = toClient->relayId;

  Req(2, RelayData{a, relay, 2, {1, 2}});
  auto got = Last<RelayDelivered>(1);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->payload, (std::vector<uint8_t>{1, 2}));
  EXPECT_FALSE(sent_.back().reliable);  // channel 2 stays unreliable through the lobby

  size_t before = sent_.size();
  Req(3, RelayData{m, relay, 0, {9}});  // not an end of that relay
  EXPECT_EQ(sent_.size(), before);

  reg_->OnPeerDisconnected(1);
  ASSERT_TRUE(Last<RelayClosed>(2));
  EXPECT_EQ(Last<RelayClosed>(2)->relayId, relay);
}

TEST_F(Lobby, MalformedMessagesAreDroppedAndCounted) {
  SignInPeer(1, "alice");
  size_t before = sent_.size();
  for (std::vector<uint8_t> junk : {std::vector<uint8_t>{}, std::vector<uint8_t>{0xFF}, std::vector<uint8_t>{SignIn::kType, 1, 0xFF, 0xFF}})
    reg_->OnPeerMessage(1, junk, 0);
  EXPECT_EQ(reg_->Stats().malformed, 3u);
  EXPECT_EQ(sent_.size(), before);
}

TEST_F(Lobby, ARefusedRelayIsAnsweredWithNoRelay) {
  Secret h = SignInPeer(1, "hank");
  Secret a = SignInPeer(2, "alice");
  Req(1, PublishSession{h, "one", 7, {}});
  const uint32_t s = Last<SessionCreated>(1)->sessionId;
  Req(2, RelayOpen{a, 3, s});  // a real relay first, so a refusal cannot pass for it
  ASSERT_NE(Last<RelayOpened>(2)->relayId, 0u);
  const struct {
    const char* why;
    uint32_t peer;
    Secret secret;
    uint32_t session;
  } kCases[] = {{"no such session", 2, a, s + 100}, {"the host's own session", 1, h, s}};
  for (const auto& c : kCases) {
    Req(c.peer, RelayOpen{c.secret, 9, c.session});
    auto r = Last<RelayOpened>(c.peer);
    ASSERT_TRUE(r) << c.why;
    EXPECT_EQ(r->requestId, 9u) << c.why;
    EXPECT_EQ(r->relayId, 0u) << c.why;
    EXPECT_EQ(r->address, 0u) << c.why;
    EXPECT_EQ(r->port, 0u) << c.why;
  }
}
