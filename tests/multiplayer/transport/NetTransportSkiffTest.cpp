// The middleware transport on loopback: the host's gate, lobby filtering, time-outs, kicks, size
// caps, secrets and the recovery from a lost lobby.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

#include "core/save/SavePrefs.h"
#include "engine/core/Log.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/ShareSheet.h"
#include "multiplayer/transport/LobbySecrets.h"
#include "tests/multiplayer/transport/SkiffFixture.h"

using namespace Multiplayer;
using namespace Multiplayer::TestUtil;
using namespace std::chrono_literals;

namespace {

// A session token of another protocol version: only its first byte.
class OtherVersionLobby : public engine::ProtocolToken {
 public:
  // The tests with foreign versions use 2 and 4, the neighbours of the 3 that starts a current
  // lobby token.
  uint8_t version = 2;
  void Write(engine::PacketWriter& w) const override { w.WriteByte(version); }
  void Read(engine::PacketReader& r) override { version = r.ReadByte(); }
};

// A hand-made client: signs in, waits for the first listed session and connects with `token`.
// Returns the refusal's localisation key, or "accepted".
std::string ConnectRaw(SkiffFixture& f, engine::NetPeer& peer, const engine::ProtocolToken* token) {
  // The token types are registered while the peer starts, so this subscription has to be in place
  // before `StartClient`.
  peer.StartBegin.Subscribe([&peer] { RegisterSkiffTokens(peer.Tokens()); });
  // Stays empty until one of the three outcomes below arrives, which lets the second pump tell an
  // answer from a time-out.
  std::optional<std::string> result;
  peer.ConnectRefused.Subscribe([&](const engine::NetEndPoint&, const engine::ProtocolToken* t) { result = RefusalKey(t); });
  peer.ConnectFailed.Subscribe([&](const engine::NetEndPoint&, const engine::ProtocolToken*) { result = "failed"; });
  peer.Connected.Subscribe([&](std::shared_ptr<engine::NetConnection>) { result = "accepted"; });
  peer.StartClient();
  // `Sessions().front()` needs a listed session, so both conditions are awaited. Each stage
  // returns its own text, and a failed comparison then shows how far the client got.
  if (!f.PumpUntil([&] { return peer.IsStarted() && !peer.Sessions().empty(); })) return "no session";
  // `token` may be null: the host must also answer a client that presents nothing.
  peer.Connect(peer.Sessions().front(), token);
  if (!f.PumpUntil([&] { return result.has_value(); })) return "no answer";
  return *result;
}

PlayerInfo Info(std::string user, std::string password) {
  PlayerInfo p;
  p.userId = std::move(user);
  p.password = std::move(password);
  return p;
}

}  // namespace

// The rows fix the order of the host's checks: first that the token's id is the signed-in one,
// then the password, then whether the id is taken. Rows with two mistakes show which check wins:
// "dave" with a wrong password is invalid info, while "alice" with a wrong password is a wrong
// password, not a duplicate.
TEST(NetTransportSkiff, ConnectRequestsAreCheckedInOrderAgainstTheConfirmedId) {
  SkiffFixture f;
  SkiffUnderTest& host = f.Add("hank");
  // The sink answers for the session here, so carol counts as a player although she has no
  // connection to this transport.
  host.sink.remotePlayers = {"carol"};
  ASSERT_TRUE(f.Host(host, true));
  const std::string pw = host->Password();
  // The rows below rely on this length: cutting to 11 characters and adding "!" gives a password
  // of the right length that is wrong only at its end.
  ASSERT_EQ(pw.size(), 12u);

  // alice is connected but has no player yet: her slot is taken all the same.
  PlayerInfo alice = Info("alice", pw);
  // This peer is not shut down, so alice stays connected throughout the table and her id is still
  // taken when the duplicate rows run.
  ASSERT_EQ(ConnectRaw(f, f.AddRaw("alice"), &alice), "accepted");
  ASSERT_TRUE(f.PumpUntil([&] { return host.sink.connects.size() == 1; }));
  EXPECT_EQ(host.sink.connects.front(), "alice");

  struct Case {
    const char* name;
    // The id the peer signs in with, as opposed to the one its token claims; a row where they
    // differ tests the claim.
    std::string signedInAs;
    std::optional<PlayerInfo> token;
    std::string expected;
  };
  const Case cases[] = {
      {"no token", "bob", std::nullopt, "CONNECTIONLOST.InvalidPlayerInfo"},
      {"empty user id", "bob", Info("", pw), "CONNECTIONLOST.InvalidPlayerInfo"},
      {"claims someone else's id", "bob", Info("dave", pw), "CONNECTIONLOST.InvalidPlayerInfo"},
      {"claims a free id with a wrong password", "bob", Info("dave", "x"), "CONNECTIONLOST.InvalidPlayerInfo"},
      {"wrong password", "bob", Info("bob", pw.substr(0, 11) + "!"), "CONNECTIONLOST.IncorrectPassword"},
      {"no password", "bob", Info("bob", ""), "CONNECTIONLOST.IncorrectPassword"},
      {"password with one more character", "bob", Info("bob", pw + "a"), "CONNECTIONLOST.IncorrectPassword"},
      {"wrong password beats a duplicate id", "alice", Info("alice", "x"), "CONNECTIONLOST.IncorrectPassword"},
      {"the host's own id", "hank", Info("hank", pw), "CONNECTIONLOST.DuplicatePlayerID"},
      {"a connected client without a player", "alice", Info("alice", pw), "CONNECTIONLOST.DuplicatePlayerID"},
      {"a remote player's id", "carol", Info("carol", pw), "CONNECTIONLOST.DuplicatePlayerID"},
      {"right password, new id", "erin", Info("erin", pw), "accepted"},
  };
  for (const Case& c : cases) {
    // A new peer for each row, so no subscription or connection from an earlier attempt can supply
    // the result.
    engine::NetPeer& peer = f.AddRaw(c.signedInAs);
    EXPECT_EQ(ConnectRaw(f, peer, c.token ? &*c.token : nullptr), c.expected) << c.name;
    peer.Shutdown();
  }
  ASSERT_TRUE(f.PumpUntil([&] { return host.sink.connects.size() == 2; }));
  EXPECT_EQ(host.sink.connects.back(), "erin");
  EXPECT_EQ(host->ClientUserIds(), (std::vector<std::string>{"alice", "erin"}));
  // The session takes a client's player id from here: the id its connect check confirmed.
  const Multiplayer::NetHost erin("erin", "anything it calls itself"), stranger("mallory", "mallory");
  // The lookup goes by the connection id; the name a client gives itself plays no part in the
  // answer.
  EXPECT_EQ(host->VerifiedUserId(erin), "erin");
  EXPECT_EQ(host->VerifiedUserId(stranger), "") << "no connection of that id";
}

// Two clients signed in as one user whose requests reach the host in the same poll: the first
// takes the id, the second is refused as a duplicate even though the first has not connected yet.
TEST(NetTransportSkiff, TwoRequestsWithOneIdInOnePollAreOneAcceptAndOneDuplicate) {
  SkiffFixture f;
  SkiffUnderTest& host = f.Add("hank");
  ASSERT_TRUE(f.Host(host, false));
  // Counts pumped frames. Each request notes the count at its arrival, so equal numbers prove that
  // the host handled both in one poll.
  int frame = 0;
  std::vector<int> requestFrames;
  host->Peer().ConnectRequest.Subscribe([&](const engine::NetEndPoint&, const engine::ProtocolToken*) { requestFrames.push_back(frame); });
  f.AlsoEachFrame([&] { ++frame; });

  struct Client {
    engine::NetPeer* peer;
    std::optional<std::string> result;
  };
  // Both elements exist before any lambda takes `&c`. Adding a client later could reallocate the
  // vector and leave those references dangling.
  std::vector<Client> clients = {{&f.AddRaw("bob"), {}}, {&f.AddRaw("bob"), {}}};
  const PlayerInfo bob = Info("bob", "");
  for (Client& c : clients) {
    c.peer->StartBegin.Subscribe([p = c.peer] { RegisterSkiffTokens(p->Tokens()); });
    c.peer->ConnectRefused.Subscribe([&c](const engine::NetEndPoint&, const engine::ProtocolToken* t) { c.result = RefusalKey(t); });
    c.peer->Connected.Subscribe([&c](std::shared_ptr<engine::NetConnection>) { c.result = "accepted"; });
    c.peer->StartClient();
  }
  // Both clients must already see the session, so that connecting is the only step left once the
  // host stops polling.
  ASSERT_TRUE(f.PumpUntil([&] {
    return std::all_of(clients.begin(), clients.end(), [](const Client& c) { return c.peer->IsStarted() && !c.peer->Sessions().empty(); });
  }));
  // The host looks away while both knock, so both requests wait for the same poll.
  host.held = true;
  for (Client& c : clients) c.peer->Connect(c.peer->Sessions().front(), &bob);
  // Gives both requests time to reach the held host before it polls again.
  f.PumpFor(300ms);
  host.held = false;
  ASSERT_TRUE(f.PumpUntil([&] { return clients[0].result && clients[1].result; }));
  // Without this pair of checks the test could pass on two requests handled one after the other,
  // which is the easier case.
  ASSERT_EQ(requestFrames.size(), 2u);
  ASSERT_EQ(requestFrames[0], requestFrames[1]) << "both requests came in one poll";
  // Either client may win, so the results are compared without regard to order. A multiset keeps
  // equal entries, so two acceptances would not collapse into one and hide.
  std::multiset<std::string> results = {*clients[0].result, *clients[1].result};
  EXPECT_EQ(results, (std::multiset<std::string>{"CONNECTIONLOST.DuplicatePlayerID", "accepted"}));
  EXPECT_EQ(host->ClientUserIds(), (std::vector<std::string>{"bob"}));
}

// A listing the lobby never answers ends in an empty list at ten seconds on the transport's
// clock, not before.
TEST(NetTransportSkiff, AListingWithoutAnAnswerEndsEmptyAtTenSeconds) {
  SkiffFixture f;
  SkiffUnderTest& client = f.Add("alice");
  // Every callback appends one list of names. An empty `lists` therefore means no report so far,
  // while a list with one empty entry means a report of no lobbies.
  client->ListLobbies([&client](const std::vector<const NetTransport::ILobbyEntry*>& l) {
    std::vector<std::string> names;
    for (auto* e : l) names.push_back(e->name());
    client.lists.push_back(names);
  });
  // Signed in; the lobby answers nothing from here on (its list push among it).
  ASSERT_TRUE(f.PumpUntil([&] { return client->Peer().IsStarted(); }));
  f.lobbyHeld = true;
  f.PumpFor(100ms);
  // Had a list already come through, the time-out checks below would prove nothing.
  ASSERT_TRUE(client.lists.empty()) << "the lobby's list came through after all";
  // Moving the transport's clock makes the ten seconds pass without a real wait. The two offsets,
  // 9.5 and 10.5, bracket the limit.
  f.clockOffset = 9.5;
  f.PumpFor(100ms);
  EXPECT_TRUE(client.lists.empty()) << "given up before ten seconds";
  // Capture starts only now, so the message found below belongs to the time-out and not to an
  // earlier stage.
  engine::LogCapture log;
  f.clockOffset = 10.5;
  ASSERT_TRUE(f.PumpUntil([&] { return !client.lists.empty(); }, 2s)) << "no list after ten seconds";
  // One report holding no names: the inner braces are the empty list. It also fails if the
  // callback ran twice.
  EXPECT_EQ(client.lists, (std::vector<std::vector<std::string>>{{}}));
  EXPECT_TRUE(log.Contains("No session list after 10 seconds"));
}

TEST(NetTransportSkiff, APublicLobbyTakesAnyPassword) {
  SkiffFixture f;
  SkiffUnderTest& host = f.Add("hank");
  ASSERT_TRUE(f.Host(host, false));
  EXPECT_TRUE(host->Password().empty());
  // The password is deliberately not empty: a plain comparison with the host's empty one would
  // refuse this client.
  PlayerInfo t = Info("bob", "whatever");
  EXPECT_EQ(ConnectRaw(f, f.AddRaw("bob"), &t), "accepted");
}

TEST(NetTransportSkiff, ARefusedJoinReportsItsReasonAndStopsTheMiddleware) {
  SkiffFixture f;
  SkiffUnderTest& host = f.Add("hank");
  ASSERT_TRUE(f.Host(host, true));
  SkiffUnderTest& client = f.Add("alice");
  // The search token is right and the wrong password has the usual 12 characters, so the lobby is
  // found and only the password check can turn the client away.
  client->SetSearchTokenAndPassword(host->SearchToken(), "wrongpasswrd");
  // `Join` returning true means that the attempt has ended, not that it succeeded. The outcome is
  // in `joinErrors`, where an empty string stands for success.
  ASSERT_TRUE(f.Join(client));
  EXPECT_EQ(client.joinErrors, (std::vector<std::string>{"CONNECTIONLOST.IncorrectPassword"}));
  EXPECT_EQ(client->CurrentState(), NetTransportSkiff::State::NONE);
  // The state is back to NONE as soon as the refusal is reported, but the middleware winds down
  // over later frames, hence the pump.
  ASSERT_TRUE(f.PumpUntil([&] { return !client->Peer().IsRunning() && !client->IsShuttingDown(); }));
  // A refused client never shows up as a connection in the host's session.
  EXPECT_TRUE(host.sink.connects.empty());
}

TEST(NetTransportSkiff, ListsPublicLobbiesOrOnlyTheOneWithTheSearchToken) {
  SkiffFixture f;
  SkiffUnderTest& pub = f.Add("pub");
  SkiffUnderTest& priv = f.Add("priv");
  ASSERT_TRUE(f.Host(pub, false));
  ASSERT_TRUE(f.Host(priv, true));
  // The cases below tell the two lobbies apart by token, so equal tokens would make them
  // meaningless.
  ASSERT_NE(pub->SearchToken(), priv->SearchToken());
  // Two sessions of other protocol versions, which nobody lists.
  for (uint8_t version : {uint8_t{2}, uint8_t{4}}) {
    engine::NetPeer& old = f.AddRaw("old" + std::to_string(version));
    old.StartBegin.Subscribe([&old] {
      // OtherVersionLobby takes the place of LobbyInfo among the registered types, so this host
      // publishes a lobby token whose leading byte is a foreign version.
      old.Tokens().Clear();
      old.Tokens().Register<PlayerInfo>();
      old.Tokens().Register<OtherVersionLobby>();
      old.Tokens().Register<DisconnectInfo>();
    });
    old.StartHost();
    ASSERT_TRUE(f.PumpUntil([&] { return old.IsStarted(); }));
    OtherVersionLobby t;
    t.version = version;
    old.PublishSession("old", &t);
  }
  SkiffUnderTest& probe = f.Add("probe");
  ASSERT_TRUE(f.List(probe, 1));
  // Waits until a peer sees all four sessions, the two current and the two foreign ones, before
  // the cases count on that number. The probe's own list holds just the public lobby.
  ASSERT_TRUE(f.PumpUntil([&] { return probe->Peer().Sessions().size() == 4; }));

  struct Case {
    const char* name;
    std::string token;
    std::vector<std::string> listed;
  };
  const Case cases[] = {
      {"no token: public lobbies only", "", {"pub name"}},
      {"the private lobby's token", priv->SearchToken(), {"priv name"}},
      {"a public lobby's token", pub->SearchToken(), {"pub name"}},
      {"a token nobody has", "zzzzzzzzzzzz", {}},
  };
  for (const Case& c : cases) {
    // Each case signs in under the same id, which is why the previous client leaves the game at
    // the end of its turn.
    SkiffUnderTest& client = f.Add("c");
    client->SetSearchTokenAndPassword(c.token, "");
    // A fresh capture for each case: the log lines of the previous client would satisfy the checks
    // below.
    engine::LogCapture log;
    ASSERT_TRUE(f.List(client, c.listed.size())) << c.name;
    ASSERT_TRUE(f.PumpUntil([&] { return log.Contains("sessions, after filter"); })) << c.name;
    EXPECT_EQ(client.lists.back(), c.listed) << c.name;
    EXPECT_TRUE(log.Contains("(IGNORED)")) << c.name;
    // All four sessions are counted before filtering. The two foreign ones drop out, and the token
    // leaves one of the other two, or none for "zzzzzzzzzzzz".
    EXPECT_TRUE(log.Contains("4 sessions, after filter: " + std::to_string(c.listed.size()) + " entries")) << c.name;
    // 7 is the level index the hosted lobbies carry. With nothing listed both sides are 0, and
    // `front()` is not called on an empty list.
    EXPECT_EQ(client->Lobbies().empty() ? 0 : client->Lobbies().front().GetLevelIndex(), c.listed.empty() ? 0 : 7);
    client->LeaveGame();
  }
}

// The listed player count holds the host from the first listing on, and each client after it.
TEST(NetTransportSkiff, AListedLobbyCountsItsHostAmongItsPlayers) {
  SkiffFixture f;
  SkiffUnderTest& host = f.Add("hank");
  ASSERT_TRUE(f.Host(host, false));
  SkiffUnderTest& client = f.Add("alice");
  engine::LogCapture log;
  ASSERT_TRUE(f.List(client, 1));
  ASSERT_EQ(client->Lobbies().size(), 1u);
  // alice only lists and does not join, so the single player counted is the host.
  EXPECT_EQ(client->Lobbies().front().GetCurrentPlayerCount(), 1);
  EXPECT_TRUE(log.Contains("player count: 1/4")) << "the listing's log counts the same";
  EXPECT_EQ(client->Lobbies().front().GetMaxPlayerCount(), 4);
  PlayerInfo t = Info("bob", "");
  ASSERT_EQ(ConnectRaw(f, f.AddRaw("bob"), &t), "accepted");
  // No new listing is requested: the client's entries must follow the host's updated count by
  // themselves. The empty check guards `front()` should the list be empty in some frame.
  EXPECT_TRUE(f.PumpUntil([&] {
    return !client->Lobbies().empty() && client->Lobbies().front().GetCurrentPlayerCount() == 2;
  })) << "the joined client is not counted";
}

TEST(NetTransportSkiff, ASessionListWhileNotAClientIsIgnored) {
  SkiffFixture f;
  SkiffUnderTest& host = f.Add("hank");
  ASSERT_TRUE(f.Host(host, false));
  // A well-formed public lobby: a client would list it.
  engine::NetSession s;
  auto info = std::make_shared<LobbyInfo>();
  info->hostName = "someone";
  info->maxPlayers = 4;
  s.token = info;
  engine::LogCapture log;
  // Feeds the list straight into the host's own middleware peer, so the update event reaches a
  // transport that is hosting.
  host->Peer().ReplaceSessionList({s});
  // The log line proves that the update was delivered; without it an empty `Lobbies()` could just
  // mean that nothing had happened yet.
  ASSERT_TRUE(f.PumpUntil([&] { return log.Contains("SessionListUpdated (1 sessions)"); }));
  EXPECT_TRUE(host->Lobbies().empty());
  EXPECT_FALSE(log.Contains("after filter"));
}

TEST(NetTransportSkiff, AStartNotDoneInTenSecondsFailsTheWaitingCall) {
  struct Case {
    const char* name;
    bool host;
    // A failed start reaches a host as a bare dash and a joining client as a localisation key.
    std::string expected;
  };
  for (const Case& c : {Case{"hosting", true, "-"}, Case{"joining", false, "CONNECTIONLOST.Description"}}) {
    // The stopped lobby and the moved clock would carry over, so each case gets its own fixture.
    SkiffFixture f;
    f.StopLobby();  // nobody answers the sign-in
    engine::NetPeerSettings s = f.Settings("hank");
    s.lobbyTimeoutMs = 60000;  // the middleware itself would wait on
    SkiffUnderTest& t = f.Add(s);
    // Collects every report, so a callback that ran twice would fail the comparison below as
    // surely as a wrong text.
    std::vector<std::string> reports;
    if (c.host) t->StartServer([&](const std::string& e) { reports.push_back(e); }, NetTransportSkiff::SkiffLobbyData{});
    else t->JoinGame(engine::NetSession{}, [&](const ConnectionId&, const std::string& e) { reports.push_back(e); });
    f.PumpFor(100ms);
    f.clockOffset = 9.5;
    f.PumpFor(100ms);
    EXPECT_TRUE(reports.empty()) << c.name;
    engine::LogCapture log;
    f.clockOffset = 10.5;
    ASSERT_TRUE(f.PumpUntil([&] { return !reports.empty(); })) << c.name;
    EXPECT_EQ(reports, (std::vector<std::string>{c.expected})) << c.name;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[SKIFF] Skiff start timeout")) << c.name;
  }
}

TEST(NetTransportSkiff, AJoinWithoutTheHostsHandshakeFailsAfterFifteenSeconds) {
  struct Case {
    const char* name;
    bool handshake;
    double at;
    bool fails;
  };
  // 14.5 and 15.5 seconds bracket the limit. The third case goes far past it to show that the
  // handshake ends the wait for good and does not merely extend it.
  for (const Case& c : {Case{"no handshake, 14.5 s", false, 14.5, false}, Case{"no handshake, 15.5 s", false, 15.5, true},
                        Case{"handshake, 60 s", true, 60, false}}) {
    SkiffFixture f;
    SkiffUnderTest& host = f.Add("hank");
    ASSERT_TRUE(f.Host(host, false));
    SkiffUnderTest& client = f.Add("alice");
    ASSERT_TRUE(f.Join(client)) << c.name;
    // The transport-level join has already succeeded and been reported. A missing handshake
    // therefore shows up later as a second report through the same callback.
    ASSERT_EQ(client.joinErrors, (std::vector<std::string>{""})) << c.name;
    EXPECT_EQ(client.sink.connects, (std::vector<ConnectionId>{"SERVER"}));
    // Tells the transport that the host's handshake has arrived, which the session would do in a
    // real join.
    if (c.handshake) client->LobbyConnectedFixup();
    f.clockOffset = c.at;
    f.PumpFor(100ms);
    // Compares the whole condition with the expectation, so it checks the second report in the
    // failing case and its absence in the other two.
    EXPECT_EQ(client.joinErrors.size() == 2 && client.joinErrors.back() == "CONNECTIONLOST.Description", c.fails) << c.name;
    // After a failure the middleware must be fully stopped, not just on its way down; otherwise it
    // must still be running.
    EXPECT_EQ(client->Peer().IsRunning() || client->Peer().IsShuttingDown(), !c.fails) << c.name;
  }
}

TEST(NetTransportSkiff, KickingTellsTheClientItWasKicked) {
  SkiffFixture f;
  SkiffUnderTest& host = f.Add("hank");
  SkiffUnderTest& client = f.Add("alice");
  ASSERT_TRUE(f.HostAndJoin(host, client));
  {
    // An id nobody has is logged as an error and changes nothing: alice is still connected for the
    // real kick below.
    engine::LogCapture log;
    host->KickPlayer("nobody");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[SKIFF] Could not find player (user id nobody) to kick"));
  }
  host->KickPlayer("alice");
  // The two ends notice the disconnect independently, so both are awaited before either is
  // checked.
  ASSERT_TRUE(f.PumpUntil([&] { return !client.sink.disconnects.empty() && !host.sink.disconnects.empty(); }));
  EXPECT_TRUE(client.sink.wasKicked);
  EXPECT_EQ(host.sink.disconnects, (std::vector<ConnectionId>{"alice"}));
  EXPECT_TRUE(host->ClientUserIds().empty());
}

TEST(NetTransportSkiff, AClosedConnectionIsNoKick) {
  SkiffFixture f;
  SkiffUnderTest& host = f.Add("hank");
  SkiffUnderTest& client = f.Add("alice");
  ASSERT_TRUE(f.HostAndJoin(host, client));
  // Set to true beforehand, so the false expected below must have been written by the disconnect
  // and cannot be the initial value.
  client.sink.wasKicked = true;
  NetHost alice("alice", "alice");
  // Closes the same connection as a kick would, but by the plain route, which must not carry the
  // kick's reason.
  host->DisconnectPeer(alice);
  ASSERT_TRUE(f.PumpUntil([&] { return !client.sink.disconnects.empty(); }));
  EXPECT_FALSE(client.sink.wasKicked);
}

TEST(NetTransportSkiff, OversizedMessagesAreDroppedBeforeTheyAreCopied) {
  SkiffFixture f;
  SkiffUnderTest& host = f.Add("hank");
  ASSERT_TRUE(f.Host(host, false));
  // The sender is a bare middleware peer because the transport refuses oversized messages on its
  // own sending side, as the end of this test shows; they would never reach the host.
  engine::NetPeer& raw = f.AddRaw("mallory");
  PlayerInfo t = Info("mallory", "");
  ASSERT_EQ(ConnectRaw(f, raw, &t), "accepted");
  ASSERT_TRUE(f.PumpUntil([&] { return host.sink.connects.size() == 1; }));
  auto conn = raw.ServerConnection();
  ASSERT_TRUE(conn);
  const engine::StreamChannel reliable = raw.CreateStreamChannel(NetTransportSkiff::kReliableChannel);
  engine::LogCapture log;
  // Over the transport's datagram size, but within what the middleware carries.
  conn->SendUnreliable(std::vector<uint8_t>(static_cast<size_t>(host->MaxDatagramBytes()) + 1, 0xAB));
  // Exactly the limit, which must still pass: together with the message one byte longer it pins
  // the boundary.
  conn->SendUnreliable(std::vector<uint8_t>(static_cast<size_t>(host->MaxDatagramBytes()), 0xCD));
  conn->StreamBytes(reliable, std::vector<uint8_t>(3000, 0xEF));
  ASSERT_TRUE(f.PumpUntil([&] { return host.sink.data.size() == 2; }));
  // Two messages are in already; the extra time lets a third show up if the oversized one was
  // merely late.
  f.PumpFor(200ms);
  ASSERT_EQ(host.sink.data.size(), 2u);
  EXPECT_EQ(host.sink.data[0].bytes.size(), static_cast<size_t>(host->MaxDatagramBytes()));
  EXPECT_EQ(host.sink.data[0].from, "mallory");
  EXPECT_EQ(host.sink.data[1].bytes.size(), 3000u);
  EXPECT_EQ(host.sink.data[1].tier, 2);  // 3000 bytes need the 4800-byte tier
  EXPECT_TRUE(log.Contains("[SKIFF] Dropped a message of " + std::to_string(host->MaxDatagramBytes() + 1)));

  // Sending: too long for the transport is refused here, before the middleware sees it.
  NetHost to("mallory", "m");
  // One byte over the cap of 1048576. The buffer also covers the shorter datagram attempt below,
  // which reads from the same data.
  std::vector<uint8_t> big(static_cast<size_t>(NetTransportSkiff::kMaxReliableBytes) + 1, 1);
  host->SendReliable(to, big.data(), static_cast<int>(big.size()));
  host->SendUnreliable(to, big.data(), host->MaxDatagramBytes() + 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[SKIFF] SendReliable of 1048577 bytes is too long; dropped"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[SKIFF] SendUnreliable of " + std::to_string(host->MaxDatagramBytes() + 1)));
  EXPECT_EQ(conn->PendingStreamBytes(), 0u);
}

TEST(NetTransportSkiff, SendingToAnUnknownPeerIsLoggedAndDropped) {
  SkiffFixture f;
  SkiffUnderTest& host = f.Add("hank");
  ASSERT_TRUE(f.Host(host, false));
  engine::LogCapture log;
  // A host record made by hand: its id belongs to no connection, so the lookup behind both sends
  // finds nobody.
  NetHost ghost("ghost", "g");
  const uint8_t b[1] = {1};
  host->SendReliable(ghost, b, 1);
  host->SendUnreliable(ghost, b, 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[SKIFF] SendReliable to 'ghost' failed"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[SKIFF] SendUnreliable to 'ghost' failed"));
}

TEST(NetTransportSkiff, NoLogLineHoldsThePasswordOrTheSearchToken) {
  // Declared before the fixture, so it also records the start of the host, when the secrets are
  // made.
  engine::LogCapture log;
  SkiffFixture f;
  SkiffUnderTest& host = f.Add("hank");
  // The lobby has to be private: a public one has an empty password, and searching for an empty
  // string succeeds in every line.
  ASSERT_TRUE(f.Host(host, true));
  SkiffUnderTest& client = f.Add("alice");
  client->SetSearchTokenAndPassword(host->SearchToken(), host->Password());
  ASSERT_TRUE(f.Join(client));
  ASSERT_EQ(client.joinErrors, (std::vector<std::string>{""}));
  SkiffUnderTest& wrong = f.Add("bob");
  // Twelve characters like a real password, and odd enough not to turn up in a log line by chance.
  // A rejected password must stay out of the log too.
  wrong->SetSearchTokenAndPassword(host->SearchToken(), "notthe1right");
  ASSERT_TRUE(f.Join(wrong));
  for (const auto& e : log.Entries()) {
    EXPECT_EQ(e.text.find(host->Password()), std::string::npos) << e.text;
    EXPECT_EQ(e.text.find(host->SearchToken()), std::string::npos) << e.text;
    EXPECT_EQ(e.text.find("notthe1right"), std::string::npos) << e.text;
  }
}

TEST(NetTransportSkiff, ALostLobbyIsAnUnexpectedShutdownOnEveryPeer) {
  SkiffFixture f;
  SkiffUnderTest& host = f.Add("hank");
  ASSERT_TRUE(f.Host(host, false));
  SkiffUnderTest& client = f.Add("alice");
  ASSERT_TRUE(f.Join(client));
  // Completes the handshake, so the client counts as fully joined and the wait for the host cannot
  // be what ends its session.
  client->LobbyConnectedFixup();
  std::vector<engine::NetDisconnectReason> hostSaw;
  // Only the host gets a handler. The client has none, so its shutdown goes to the session as
  // `endSessions`; the test covers both routes at once.
  host->onUnexpectedShutdown = [&](engine::NetDisconnectReason r) { hostSaw.push_back(r); };
  engine::LogCapture log;
  f.StopLobby();
  ASSERT_TRUE(f.PumpUntil([&] { return hostSaw.size() == 1 && client.sink.endSessions == 1; }));
  EXPECT_EQ(hostSaw.front(), engine::NetDisconnectReason::LobbyConnectionLost);
  EXPECT_EQ(host.sink.endSessions, 0);  // the application's handler took it
  // The host is back in its idle state with no shutdown pending, although nobody asked it to stop.
  EXPECT_EQ(host->CurrentState(), NetTransportSkiff::State::NONE);
  EXPECT_FALSE(host->IsShuttingDown());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[SKIFF] NetGame was still active after unexpected Skiff shutdown"));
}

TEST(NetTransportSkiff, AHostWhosePortIsTakenFailsWithADash) {
  SkiffFixture f;
  SkiffUnderTest& first = f.Add("hank");
  ASSERT_TRUE(f.Host(first, false));
  engine::NetPeerSettings s = f.Settings("hank2");
  // Takes the port the first host is really bound to, so the second one's start must fail on it.
  s.hostPort = first->Peer().Port();
  SkiffUnderTest& second = f.Add(s);
  second->StartServer([&](const std::string& e) { second.hostErrors.push_back(e); }, NetTransportSkiff::SkiffLobbyData{});
  ASSERT_TRUE(f.PumpUntil([&] { return !second.hostErrors.empty(); }));
  // The same dash as after a start time-out: a caller that hosts gets no localisation key for
  // either failure.
  EXPECT_EQ(second.hostErrors, (std::vector<std::string>{"-"}));
}

TEST(NetTransportSkiff, TheContainersAreFlushedEveryThirtyMilliseconds) {
  SkiffFixture f;
  SkiffUnderTest& t = f.Add("hank");
  struct Case {
    double advance;
    int flushes;
  };
  // From the last flush: 10 ms, 29 ms no; 30 ms yes; after a stall of 2 s at once.
  double base = 1.0;
  f.clockOffset = base;
  // Makes the flush that the advances below are measured from; the counter is read after it, so it
  // is not counted.
  t->OnLateUpdate();
  int before = t.sink.flushes;
  // The expected numbers are running totals. The stall from 0.031 to 2.031 spans more than 60
  // intervals yet adds a single flush, so missed ones are not made up. At 2.040 only 9 ms have
  // passed since then, and the total stays at 2.
  for (const Case& c : {Case{0.010, 0}, Case{0.029, 0}, Case{0.031, 1}, Case{2.031, 2}, Case{2.040, 2}}) {
    f.clockOffset = base + c.advance;
    t->OnLateUpdate();
    EXPECT_EQ(t.sink.flushes - before, c.flushes) << c.advance;
  }
}

TEST(LobbySecrets, PasswordsAreTwelveCharactersOfThirtySixAndDoNotRepeat) {
  std::set<std::string> seen;
  std::set<char> used;
  for (int i = 0; i < 200; ++i) {
    const std::string s = LobbySecrets::GenerateRandomString(NetTransportSkiff::kSecretLength);
    ASSERT_EQ(s.size(), 12u);
    for (char ch : s) {
      ASSERT_NE(LobbySecrets::kAlphabet.find(ch), std::string_view::npos) << s;
      used.insert(ch);
    }
    seen.insert(s);
  }
  // With 36^12 possible strings, a repeat among 200 is practically impossible unless the generator
  // is restarted or poorly seeded.
  EXPECT_EQ(seen.size(), 200u);
  EXPECT_EQ(used.size(), 36u);  // 2400 draws reach every character
  // Length zero is a valid request and gives an empty string.
  EXPECT_TRUE(LobbySecrets::GenerateRandomString(0).empty());
}

TEST(LobbySecrets, ConstantTimeEqualsIsPlainEquality) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  };
  // Besides equal strings, the rows put the difference at the last character, at the first, and in
  // the length. Each prefix case runs both ways round, since a comparison bounded by one
  // argument's length could miss the other's extra characters.
  for (const Case& c : {Case{"", "", true}, Case{"abc", "abc", true}, Case{"abc", "abd", false}, Case{"abc", "ab", false},
                        Case{"ab", "abc", false}, Case{"", "a", false}, Case{"xbc", "abc", false}}) {
    EXPECT_EQ(LobbySecrets::ConstantTimeEquals(c.a, c.b), c.equal) << c.a << " / " << c.b;
  }
  // A trailing zero byte is a different password.
  EXPECT_FALSE(LobbySecrets::ConstantTimeEquals(std::string_view("ab\0", 3), "ab"));
  // The length is given explicitly because a view made from a plain literal stops at the first
  // zero byte and would compare as equal.
  EXPECT_FALSE(LobbySecrets::ConstantTimeEquals("ab", std::string_view("ab\0", 3)));
}

TEST(SkiffTokens, LobbyInfoOfAnotherVersionOrCutShortIsIgnored) {
  engine::TokenRegistry reg;
  RegisterSkiffTokens(reg);
  LobbyInfo info;
  info.searchToken = "tok";
  info.hostName = "hank";
  info.isPrivate = true;
  info.maxPlayers = 4;
  // A negative value checks that the index keeps its sign through the byte form.
  info.levelIndex = -3;
  std::vector<uint8_t> bytes = reg.Serialize(&info);
  auto back = reg.Deserialize(bytes);
  // `back` keeps ownership of the token; the cast only gives a typed view of it, and null if the
  // registry produced another type.
  auto* read = dynamic_cast<LobbyInfo*>(back.get());
  ASSERT_NE(read, nullptr);
  EXPECT_FALSE(read->ignore);
  EXPECT_EQ(read->searchToken, "tok");
  EXPECT_EQ(read->hostName, "hank");
  EXPECT_TRUE(read->isPrivate);
  EXPECT_EQ(read->maxPlayers, 4);
  EXPECT_EQ(read->levelIndex, -3);

  struct Case {
    const char* name;
    std::vector<uint8_t> payload;
  };
  // The last payload has the accepted version but ends after one more byte. All three are marked
  // as ignored by `Read` itself, so a lister can skip such a session without handling an error.
  for (const Case& c : {Case{"version 2", {2}}, Case{"version 4", {4}}, Case{"cut short", {3, 0}}}) {
    engine::PacketReader r(c.payload);
    LobbyInfo t;
    t.Read(r);
    EXPECT_TRUE(t.ignore) << c.name;
  }
}

TEST(NetTransportSkiff, TheInvitationCarriesTheLinkAndItsLogCopyHidesThePassword) {
  struct Case {
    const char* translation;
    const char* text;
  } cases[] = {
      {"Join my Floppet game: {0}", "Join my Floppet game: L"},
      {"{0} - come!", "L - come!"},
      // A table without the term (or without a place for the link) still shares the link.
      {"", "MULTIPLAYER/INVITEURL.Text L"},
      {"Missing: MULTIPLAYER/INVITEURL.Text", "MULTIPLAYER/INVITEURL.Text L"},
  };
  // `{0}` is where the link goes, at the start or the end of the text. Without that placeholder
  // the term's own name is put before the link, so a gap in the translations never loses it.
  for (const Case& c : cases) EXPECT_EQ(NetTransportSkiff::InviteText(c.translation, "L"), c.text) << c.translation;

  EXPECT_EQ(NetTransportSkiff::InviteLink("Ab9", "Pw7"), "https://play.floppet.games/match/?s=Ab9&p=Pw7");
  SavePrefs::SetString(NetTransportSkiff::kInviteHostKey, "match.example.test");
  // The host name comes from the preferences. With an empty password the `p` parameter is still
  // there, just without a value.
  EXPECT_EQ(NetTransportSkiff::InviteLink("Ab9", ""), "https://match.example.test/match/?s=Ab9&p=");
  // Puts the default back, because the link checked further down is built on it and the preference
  // is not tied to the fixture.
  SavePrefs::SetString(NetTransportSkiff::kInviteHostKey, NetTransportSkiff::kDefaultInviteHost);

  engine::LogCapture log;
  SkiffFixture f;
  SkiffUnderTest& host = f.Add("hank");
  // Private, so that there is a password to share and to look for in the log.
  ASSERT_TRUE(f.Host(host, true));
  ASSERT_TRUE(host->CanSendInvite());
  host->SendInvite();
  const std::string link = "https://play.floppet.games/match/?s=" + host->SearchToken() + "&p=" + host->Password();
  const std::string shared = engine::ShareSheet::Instance().Text();
  EXPECT_NE(shared.find(link), std::string::npos) << "the player shares the whole link: " << shared;
  // The clipboard gets the same text as the share sheet, secrets included; only the log copy
  // leaves them out.
  EXPECT_EQ(engine::Clipboard::GetText(), shared);
  bool logged = false;
  for (const auto& e : log.Entries()) {
    EXPECT_EQ(e.text.find(host->Password()), std::string::npos) << e.text;
    EXPECT_EQ(e.text.find(host->SearchToken()), std::string::npos) << e.text;
    // `rfind` with position 0 matches only at the start of the line. The flag makes sure that a
    // share line was written at all; otherwise the searches for the secrets would pass on a silent
    // log.
    logged = logged || e.text.rfind("[Share] ", 0) == 0;
  }
  EXPECT_TRUE(logged);
}
