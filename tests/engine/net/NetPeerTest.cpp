// The session peer in one process: failed starts, a local game over the in-process lobby, and
// hostile input on the host's port.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/core/Log.h"
#include "engine/net/NetPeer.h"
#include "engine/net/UdpHost.h"
#include "tests/engine/net/ProcessHarness.h"
#include "tests/engine/net/RawUdp.h"
#include "tests/engine/net/testpeer/TestTokens.h"

using namespace engine;
using namespace nettest;
using namespace std::chrono_literals;

namespace {

bool Pump(std::initializer_list<NetPeer*> peers, const std::function<bool()>& done, std::chrono::milliseconds timeout = 15s) {
  return PollUntil(
      [&] {
        for (NetPeer* p : peers) p->Poll();
        return done();
      },
      timeout);
}

struct ShutdownLog {
  std::vector<std::string> events;
  void Watch(NetPeer& p) {
    p.StartBegin.Subscribe([this] { events.push_back("begin"); });
    p.StartDone.Subscribe([this] { events.push_back("done"); });
    p.ShutdownBegin.Subscribe([this](NetPeer::RegisterDone reg, NetDisconnectReason r) {
      events.push_back(std::string("shutdown ") + ToString(r));
      reg([this] { events.push_back("shutdown done"); });
    });
  }
};

}  // namespace

TEST(NetPeer, FailedStartsShutDownWithTheirReason) {
  LogCapture log;
  auto ports = FreePorts(2);
  UdpHost squatter;
  UdpConfig cfg;
  cfg.channels = {UdpChannelType::Reliable};
  ASSERT_EQ(squatter.Open(cfg, ports[0]), UdpError::Ok);

  struct Case {
    const char* name;
    NetMode mode;
    std::string lobbyAddress;
    NetDisconnectReason reason;
  };
  for (const Case& c : {Case{"host port taken", NetMode::Host, "", NetDisconnectReason::PortInUse},
                        Case{"no lobby there", NetMode::Client, "127.0.0.1", NetDisconnectReason::LobbyUnreachable}}) {
    NetPeerSettings s;
    s.lobbyAddress = c.lobbyAddress;
    s.lobbyPort = ports[1];
    s.lobbyTimeoutMs = 500;
    s.userId = "u";
    NetPeer peer(s);
    ShutdownLog events;
    events.Watch(peer);
    if (c.mode == NetMode::Host) peer.StartHost(ports[0]);
    else peer.StartClient();
    EXPECT_THROW(peer.StartClient(), std::logic_error) << c.name;
    ASSERT_TRUE(Pump({&peer}, [&] { return !events.events.empty() && events.events.back() == "shutdown done"; })) << c.name;
    EXPECT_EQ(events.events, (std::vector<std::string>{"begin", std::string("shutdown ") + ToString(c.reason), "shutdown done"}))
        << c.name;
    EXPECT_FALSE(peer.IsRunning());
  }
}

TEST(NetPeer, LocalGameOverTheInProcessLobby) {
  LogCapture log;
  auto ports = FreePorts(2);
  NetPeerSettings hs;
  hs.lobbyPort = ports[0];  // no lobby address: the first peer starts one in-process
  hs.userId = "hank";
  NetPeerSettings cs = hs;
  cs.userId = "alice";
  NetPeer host(hs), client(cs);
  for (NetPeer* p : {&host, &client}) p->StartBegin.Subscribe([p] { RegisterTokens(p->Tokens()); });

  host.StartHost(ports[1]);
  ASSERT_TRUE(Pump({&host}, [&] { return host.IsStarted(); }));
  SessionToken st;
  st.searchToken = "local";
  host.PublishSession("local-game", &st);
  int created = 0;
  host.SessionCreated.Subscribe([&](const NetSession& s) { created += s.hostName == "local-game"; });

  client.StartClient();
  ASSERT_TRUE(Pump({&host, &client}, [&] { return created == 1 && client.Sessions().size() == 1; }));
  EXPECT_NE(host.SignInId(), client.SignInId());

  // Publishing again updates the listed session; creation is reported once.
  st.levelIndex = 5;
  host.PublishSession("local-game", &st);
  auto level = [&] {
    auto* t = client.Sessions().empty() ? nullptr : dynamic_cast<const SessionToken*>(client.Sessions().front().token.get());
    return t ? t->levelIndex : -1;
  };
  ASSERT_TRUE(Pump({&host, &client}, [&] { return level() == 5; }));
  EXPECT_EQ(created, 1);

  // The client may replace its list; the event carries the new one.
  size_t announced = 99;
  auto sub = client.SessionListUpdated.Subscribe([&](const std::vector<NetSession>& l) { announced = l.size(); });
  std::vector<NetSession> keep = client.Sessions();
  client.ReplaceSessionList({});
  ASSERT_TRUE(Pump({&client}, [&] { return announced == 0; }));
  EXPECT_TRUE(client.Sessions().empty());
  client.ReplaceSessionList(keep);
  ASSERT_TRUE(Pump({&client}, [&] { return announced == 1; }));
  client.SessionListUpdated.Unsubscribe(sub);
  const NetSession& session = client.Sessions().front();
  auto* listed = dynamic_cast<const SessionToken*>(session.token.get());
  ASSERT_NE(listed, nullptr);
  EXPECT_EQ(listed->searchToken, "local");
  EXPECT_EQ(session.port, host.Port());

  NetEndPoint asked;
  host.ConnectRequest.Subscribe([&](const NetEndPoint& ep, const ProtocolToken* token) {
    asked = ep;
    auto* t = dynamic_cast<const ConnectToken*>(token);
    ASSERT_NE(t, nullptr);
    ConnectToken accept = *t;
    host.Accept(ep, &accept);
  });
  std::shared_ptr<NetConnection> atHost, atClient;
  host.Connected.Subscribe([&](std::shared_ptr<NetConnection> c) {
    atHost = c;
    c->SetUserData(std::string("player-1"));
  });
  client.Connected.Subscribe([&](std::shared_ptr<NetConnection> c) { atClient = c; });
  ConnectToken ct;
  ct.userId = "alice";
  ct.password = "Secr3tPw";
  client.Connect(session, &ct);
  ASSERT_TRUE(Pump({&host, &client}, [&] { return atHost && atClient; }));
  EXPECT_EQ(asked.userId, "alice");  // confirmed by the lobby
  EXPECT_EQ(atHost->UserId(), "alice");
  EXPECT_EQ(std::any_cast<std::string>(atHost->UserData()), "player-1");
  ASSERT_NE(dynamic_cast<const ConnectToken*>(atHost->ConnectToken()), nullptr);
  EXPECT_EQ(dynamic_cast<const ConnectToken*>(atClient->ConnectToken())->userId, "alice");  // the accept token
  EXPECT_EQ(host.Clients().size(), 1u);
  EXPECT_EQ(client.ServerConnection(), atClient);
  EXPECT_THROW(client.Connect(session, &ct), std::logic_error);

  // Streams on two channels, each message whole; datagrams both ways.
  StreamChannel a = host.CreateStreamChannel("DataReliable");
  StreamChannel b = host.CreateStreamChannel("Other");
  EXPECT_EQ(client.CreateStreamChannel("DataReliable").id, a.id);
  client.CreateStreamChannel("Other");
  std::vector<std::pair<std::string, size_t>> got;
  client.StreamDataReceived.Subscribe([&](std::shared_ptr<NetConnection>, const StreamChannel& ch, std::span<const uint8_t> d) {
    got.emplace_back(ch.name, d.size());
  });
  atHost->StreamBytes(a, std::vector<uint8_t>(3000, 1));
  atHost->StreamBytes(b, std::vector<uint8_t>(10, 2));
  atHost->StreamBytes(a, std::vector<uint8_t>{});
  atHost->SendUnreliable(std::vector<uint8_t>{7, 7});
  atClient->SendUnreliable(std::vector<uint8_t>{8});
  std::vector<uint8_t> dg, dh;
  ASSERT_TRUE(Pump({&host, &client}, [&] {
    if (dg.empty()) atClient->PollDatagram(dg);
    if (dh.empty()) atHost->PollDatagram(dh);
    return got.size() == 3 && !dg.empty() && !dh.empty();
  }));
  EXPECT_EQ(got, (std::vector<std::pair<std::string, size_t>>{{"DataReliable", 3000}, {"Other", 10}, {"DataReliable", 0}}));
  EXPECT_EQ(dg, (std::vector<uint8_t>{7, 7}));
  EXPECT_EQ(dh, (std::vector<uint8_t>{8}));

  // The host disconnects the client with a token; the client reads it.
  bool clientSawIt = false;
  client.Disconnected.Subscribe([&](std::shared_ptr<NetConnection> c) {
    auto* t = dynamic_cast<const RefuseToken*>(c->DisconnectToken());
    clientSawIt = t && t->reason == 4 && c->DisconnectReason() == NetDisconnectReason::Disconnected;
  });
  bool hostSawIt = false;
  host.Disconnected.Subscribe([&](std::shared_ptr<NetConnection> c) { hostSawIt = c == atHost; });
  RefuseToken kicked;
  kicked.reason = 4;
  atHost->Disconnect(&kicked, NetDisconnectReason::Disconnected);
  ASSERT_TRUE(Pump({&host, &client}, [&] { return clientSawIt && hostSawIt; }));
  EXPECT_TRUE(host.Clients().empty());
  EXPECT_EQ(client.ServerConnection(), nullptr);
  EXPECT_FALSE(atClient->IsConnected());
  atClient->SendUnreliable(std::vector<uint8_t>{1});  // a stale handle does nothing

  EXPECT_FALSE(log.Contains("Secr3tPw"));
  for (NetPeer* p : {&client, &host}) p->Shutdown();
  ASSERT_TRUE(Pump({&host, &client}, [&] { return !host.IsShuttingDown() && !client.IsShuttingDown(); }));
}

TEST(NetPeer, MalformedInputOnTheHostPortIsDroppedAndCounted) {
  LogCapture log;
  auto ports = FreePorts(2);
  NetPeerSettings hs;
  hs.lobbyPort = ports[0];
  hs.userId = "hank";
  NetPeer host(hs);
  host.StartHost(ports[1]);
  ASSERT_TRUE(Pump({&host}, [&] { return host.IsStarted(); }));

  UdpHost raw;
  UdpConfig cfg;
  cfg.channels = {UdpChannelType::Reliable, UdpChannelType::Reliable, UdpChannelType::Unreliable};
  ASSERT_EQ(raw.Open(cfg, 0), UdpError::Ok);
  UdpError err;
  int id = raw.Connect("127.0.0.1", host.Port(), err);
  ASSERT_EQ(err, UdpError::Ok);
  ASSERT_TRUE(Pump({&host}, [&] { return raw.Receive().type == UdpEventType::Connect; }));
  std::vector<std::vector<uint8_t>> junk = {{0xFF}, {64, 1}, {68, 0, 0}, {65, 0xFF, 0xFF}};
  for (auto& j : junk) EXPECT_EQ(raw.Send(id, 0, j), UdpError::Ok);
  // A well-formed datagram from a client that never connected is not delivered anywhere.
  EXPECT_EQ(raw.Send(id, 2, std::vector<uint8_t>{69, 1, 2}), UdpError::Ok);
  ASSERT_TRUE(Pump({&host}, [&] { return host.Stats().malformed == junk.size() && host.Stats().unexpected == 1; }));
  EXPECT_TRUE(host.IsStarted());
  EXPECT_TRUE(host.Clients().empty());
}

namespace {

// A lobby of its own, polled by the test, so a host that stops polling does not stop it.
struct LoopbackLobby {
  LobbyServer server{[] {
    LobbySettings s;
    s.bindAddress = "127.0.0.1";
    s.port = 0;
    return s;
  }()};
  LoopbackLobby() { EXPECT_TRUE(server.Start()); }
  NetPeerSettings Peer(const std::string& userId) {
    NetPeerSettings s;
    s.lobbyAddress = "127.0.0.1";
    s.lobbyPort = server.Port();
    s.userId = userId;
    return s;
  }
};

// Starts host on port, publishes a session and returns once client lists it.
void StartSession(LoopbackLobby& lobby, NetPeer& host, uint16_t port, std::initializer_list<NetPeer*> clients) {
  host.StartBegin.Subscribe([&host] { RegisterTokens(host.Tokens()); });
  host.StartHost(port);
  ASSERT_TRUE(PollUntil([&] {
    lobby.server.Poll(0);
    host.Poll();
    return host.IsStarted();
  }, 15s));
  host.PublishSession("s", nullptr);
  for (NetPeer* c : clients) {
    c->StartBegin.Subscribe([c] { RegisterTokens(c->Tokens()); });
    c->StartClient();
  }
  ASSERT_TRUE(PollUntil([&] {
    lobby.server.Poll(0);
    host.Poll();
    bool listed = true;
    for (NetPeer* c : clients) {
      c->Poll();
      listed = listed && c->Sessions().size() == 1;
    }
    return listed;
  }, 15s));
}

}  // namespace

TEST(NetPeer, ConnectFailsAfterTheConnectTimeOutWhenTheHostNeverAnswers) {
  LogCapture log;
  for (bool hostPolls : {true, false}) {
    SCOPED_TRACE(hostPolls ? "the host ignores the request" : "the host stops polling");
    LoopbackLobby lobby;
    NetPeer host(lobby.Peer("hank"));
    NetPeerSettings cs = lobby.Peer("alice");
    cs.connectTimeoutMs = 1500;
    cs.peerTimeoutMs = 6000;  // longer, so that only the connect deadline can end the attempt
    NetPeer client(cs);
    StartSession(lobby, host, FreePorts(1)[0], {&client});
    int requests = 0, failed = 0, connected = 0;
    host.ConnectRequest.Subscribe([&](const NetEndPoint&, const ProtocolToken*) { ++requests; });  // and never answers
    client.ConnectFailed.Subscribe([&](const NetEndPoint&, const ProtocolToken*) { ++failed; });
    client.Connected.Subscribe([&](std::shared_ptr<NetConnection>) { ++connected; });
    ConnectToken t;
    t.userId = "alice";
    auto start = std::chrono::steady_clock::now();
    client.Connect(client.Sessions().front(), &t);
    ASSERT_TRUE(PollUntil([&] {
      lobby.server.Poll(0);
      if (hostPolls) host.Poll();
      client.Poll();
      return failed > 0;
    }, 10s));
    auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, 1400ms);
    EXPECT_LT(waited, 4s);
    EXPECT_EQ(requests, hostPolls ? 1 : 0);
    EXPECT_EQ(connected, 0);
    // The attempt is over: the client may try again.
    EXPECT_NO_THROW(client.Connect(client.Sessions().front(), &t));
  }
}

TEST(NetPeer, TwoClientsAreListedInConnectOrderWithTheirAddressesAndPorts) {
  LogCapture log;
  LoopbackLobby lobby;
  // Bob's id turns the text after it around on screen: the host's log shows it escaped.
  const std::string bobId = "bob\xE2\x80\xAE";
  NetPeer host(lobby.Peer("hank")), alice(lobby.Peer("alice")), bob(lobby.Peer(bobId));
  StartSession(lobby, host, FreePorts(1)[0], {&alice, &bob});
  host.ConnectRequest.Subscribe([&](const NetEndPoint& ep, const ProtocolToken*) { host.Accept(ep, nullptr); });
  auto pump = [&](const std::function<bool()>& done) {
    return PollUntil([&] {
      lobby.server.Poll(0);
      for (NetPeer* p : {&host, &alice, &bob}) p->Poll();
      return done();
    }, 15s);
  };
  // Bob joins first, then Alice: the host lists them in that order.
  for (NetPeer* c : {&bob, &alice}) {
    ConnectToken t;
    t.userId = c->LocalUserId();
    c->Connect(c->Sessions().front(), &t);
    size_t before = host.Clients().size();
    ASSERT_TRUE(pump([&] { return host.Clients().size() == before + 1 && c->ServerConnection(); }));
  }
  ASSERT_EQ(host.Clients().size(), 2u);
  struct Expect {
    const char* user;
    uint16_t port;
  };
  std::vector<Expect> want = {{bobId.c_str(), bob.Port()}, {"alice", alice.Port()}};
  ASSERT_NE(alice.Port(), bob.Port());
  for (size_t i = 0; i < want.size(); ++i) {
    const NetConnection& c = *host.Clients()[i];
    EXPECT_EQ(c.UserId(), want[i].user);
    EXPECT_EQ(c.RemoteAddress(), "127.0.0.1");
    EXPECT_EQ(c.RemotePort(), want[i].port) << want[i].user;
    EXPECT_FALSE(c.IsRelayed());
  }
  EXPECT_NE(host.Clients()[0]->Id(), host.Clients()[1]->Id());
  EXPECT_TRUE(log.Contains("[NET] Connected to client bob\\u202E at 127.0.0.1:" + std::to_string(bob.Port())));
  for (NetPeer* c : {&alice, &bob}) {
    EXPECT_EQ(c->ServerConnection()->RemoteAddress(), "127.0.0.1");
    EXPECT_EQ(c->ServerConnection()->RemotePort(), host.Port());
  }
  // The first one leaving keeps the other in place.
  bob.ServerConnection()->Disconnect();
  ASSERT_TRUE(pump([&] { return host.Clients().size() == 1; }));
  EXPECT_EQ(host.Clients()[0]->UserId(), "alice");
}

namespace {

// A host and one client of `lobby`, connected; pumps everything until `done` holds.
struct ConnectedPair {
  LoopbackLobby& lobby;
  NetPeer host, client;
  ConnectedPair(LoopbackLobby& l, NetPeerSettings clientSettings) : lobby(l), host(l.Peer("hank")), client(std::move(clientSettings)) {
    StartSession(lobby, host, FreePorts(1)[0], {&client});
    host.ConnectRequest.Subscribe([this](const NetEndPoint& ep, const ProtocolToken*) { host.Accept(ep, nullptr); });
    ConnectToken t;
    t.userId = client.LocalUserId();
    client.Connect(client.Sessions().front(), &t);
    EXPECT_TRUE(Pump([&] { return host.Clients().size() == 1 && client.ServerConnection(); }));
  }
  bool Pump(const std::function<bool()>& done, std::chrono::milliseconds timeout = 15s) {
    return PollUntil([&] {
      lobby.server.Poll(0);
      host.Poll();
      client.Poll();
      return done();
    }, timeout);
  }
};

}  // namespace

TEST(NetPeer, TheDeveloperLossOptionDropsAndDuplicatesUnreliableDatagrams) {
  struct Case {
    double loss, duplication;
    int least, most;  ///< datagrams the host receives of 400 sent
  } cases[] = {{0, 0, 400, 400}, {0.25, 0, 240, 360}, {0, 0.25, 440, 560}, {1, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.loss) + " " + std::to_string(c.duplication));
    LoopbackLobby lobby;
    NetPeerSettings s = lobby.Peer("alice");
    s.datagramLoss = c.loss;
    s.datagramDuplication = c.duplication;
    ConnectedPair pair(lobby, s);
    ASSERT_TRUE(pair.client.ServerConnection());
    int received = 0;
    std::vector<uint8_t> d;
    auto drain = [&] {
      for (const auto& conn : pair.host.Clients())
        while (conn->PollDatagram(d)) ++received;
    };
    const uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    for (int i = 0; i < 400; ++i) {
      pair.client.ServerConnection()->SendUnreliable(bytes);
      if (i % 20 == 19) pair.Pump([&] { drain(); return false; }, 20ms);
    }
    pair.Pump([&] { drain(); return received >= c.most; }, 2s);
    EXPECT_GE(received, c.least);
    EXPECT_LE(received, c.most);
  }
}

TEST(NetPeer, EachConnectionCountsWhatItCarriedBothWays) {
  LoopbackLobby lobby;
  ConnectedPair pair(lobby, lobby.Peer("alice"));
  ASSERT_EQ(pair.host.Clients().size(), 1u);
  std::shared_ptr<NetConnection> atHost = pair.host.Clients().front(), atClient = pair.client.ServerConnection();
  ASSERT_TRUE(atClient);
  const StreamChannel ch = pair.host.CreateStreamChannel("DataReliable");
  pair.client.CreateStreamChannel("DataReliable");
  size_t streamed = 0;
  pair.client.StreamDataReceived.Subscribe([&](std::shared_ptr<NetConnection>, const StreamChannel&, std::span<const uint8_t> b) {
    streamed += b.size();
  });
  for (size_t n : {300u, 1200u, 40u}) atHost->SendUnreliable(std::vector<uint8_t>(n, 1));
  atHost->StreamBytes(ch, std::vector<uint8_t>(2500, 2));
  atClient->SendUnreliable(std::vector<uint8_t>(9, 3));
  std::vector<uint8_t> d;
  int atClientGot = 0, atHostGot = 0;
  ASSERT_TRUE(pair.Pump([&] {
    while (atClient->PollDatagram(d)) ++atClientGot;
    while (atHost->PollDatagram(d)) ++atHostGot;
    return atClientGot == 3 && atHostGot == 1 && streamed == 2500;
  }));
  const NetTraffic& h = atHost->Traffic();
  EXPECT_EQ(h.datagramsSent, 3u);
  EXPECT_EQ(h.datagramBytesSent, 1540u);
  EXPECT_EQ(h.largestDatagramSent, 1200u);
  EXPECT_EQ(h.streamBytesSent, 2500u);
  EXPECT_EQ(h.datagramsReceived, 1u);
  EXPECT_EQ(h.datagramBytesReceived, 9u);
  EXPECT_EQ(h.largestDatagramReceived, 9u);
  const NetTraffic& c = atClient->Traffic();
  EXPECT_EQ(c.datagramsReceived, 3u);
  EXPECT_EQ(c.datagramBytesReceived, 1540u);
  EXPECT_EQ(c.largestDatagramReceived, 1200u);
  EXPECT_EQ(c.streamBytesReceived, 2500u);
  EXPECT_EQ(c.datagramsSent, 1u);
  EXPECT_EQ(c.datagramBytesSent, 9u);
  EXPECT_EQ(c.streamBytesSent, 0u);
}

TEST(NetPeer, ClosingAConnectionSendsItsQueuedStreamFirst) {
  LoopbackLobby lobby;
  ConnectedPair pair(lobby, lobby.Peer("alice"));
  ASSERT_EQ(pair.host.Clients().size(), 1u);
  const StreamChannel ch = pair.host.CreateStreamChannel("DataReliable");
  pair.client.CreateStreamChannel("DataReliable");
  std::vector<std::string> seen;
  pair.client.StreamDataReceived.Subscribe([&](std::shared_ptr<NetConnection>, const StreamChannel&, std::span<const uint8_t> b) {
    seen.push_back("data " + std::to_string(b.size()));
  });
  pair.client.Disconnected.Subscribe([&](std::shared_ptr<NetConnection>) { seen.push_back("gone"); });
  // More than the stream's rate lets out at once: the goodbye must still come last.
  std::shared_ptr<NetConnection> c = pair.host.Clients().front();
  c->SetStreamBandwidth(1024);
  const std::vector<uint8_t> answer(6000, 7);
  c->StreamBytes(ch, answer);
  c->Disconnect();
  ASSERT_TRUE(pair.Pump([&] { return !seen.empty() && seen.back() == "gone"; }));
  EXPECT_EQ(seen, (std::vector<std::string>{"data 6000", "gone"}));
}

TEST(NetPeer, AConnectionWhoseStreamQueueOutgrowsItsBoundIsClosedWithTheOrdinaryReason) {
  LogCapture log;
  LoopbackLobby lobby;
  ConnectedPair pair(lobby, lobby.Peer("alice"));
  ASSERT_EQ(pair.host.Clients().size(), 1u);
  const StreamChannel ch = pair.host.CreateStreamChannel("DataReliable");
  pair.client.CreateStreamChannel("DataReliable");
  int received = 0;
  pair.client.StreamDataReceived.Subscribe([&](std::shared_ptr<NetConnection>, const StreamChannel&, std::span<const uint8_t>) { ++received; });
  std::optional<NetDisconnectReason> reason;
  pair.client.Disconnected.Subscribe([&](std::shared_ptr<NetConnection> c) { reason = c->DisconnectReason(); });

  std::shared_ptr<NetConnection> c = pair.host.Clients().front();
  c->SetStreamBandwidth(400);
  const auto bound = static_cast<size_t>(pair.host.Settings().streamQueueSeconds * 400);
  ASSERT_EQ(bound, 2000u);
  // A message far larger than the bound is taken by an empty queue, and the bound's worth behind it.
  c->StreamBytes(ch, std::vector<uint8_t>(6000, 1));
  c->StreamBytes(ch, std::vector<uint8_t>(bound / 2, 2));
  c->StreamBytes(ch, std::vector<uint8_t>(bound / 2, 3));
  EXPECT_EQ(c->StreamBacklog(), bound);
  EXPECT_EQ(c->PendingStreamBytes(), 6000 + bound);
  EXPECT_EQ(pair.host.Stats().streamQueueOverflows, 0u);
  // One byte more: the connection goes, with its queue.
  c->StreamBytes(ch, std::vector<uint8_t>(1, 4));
  EXPECT_EQ(pair.host.Stats().streamQueueOverflows, 1u);
  EXPECT_EQ(c->PendingStreamBytes(), 0u);
  c->StreamBytes(ch, std::vector<uint8_t>(10, 5));
  EXPECT_EQ(c->PendingStreamBytes(), 0u) << "a closing connection takes nothing more";
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "its stream queue would hold 2001 bytes behind the message being sent, more than the 2000"));

  ASSERT_TRUE(pair.Pump([&] { return reason.has_value() && pair.host.Clients().empty(); }));
  EXPECT_EQ(*reason, NetDisconnectReason::Disconnected);
  EXPECT_EQ(received, 0) << "the dropped queue is not sent";
}

// Connection requests flood the host's port at 250 a second from 64 address blocks (each block
// within its own rate, so together they spend the host's whole budget) while four real players
// join: each joins, because its request carries the cookie of its lobby ticket.
TEST(NetPeer, AConnectFloodFromManyBlocksDoesNotSpendTheJoinsOfRealPlayers) {
  LogCapture log;
  LoopbackLobby lobby;
  NetPeer host(lobby.Peer("hank"));
  std::vector<std::unique_ptr<NetPeer>> players;
  for (int i = 0; i < 4; ++i) {
    NetPeerSettings s = lobby.Peer("player" + std::to_string(i));
    s.connectTimeoutMs = 6000;
    players.push_back(std::make_unique<NetPeer>(s));
  }
  StartSession(lobby, host, FreePorts(1)[0], {players[0].get(), players[1].get(), players[2].get(), players[3].get()});
  host.ConnectRequest.Subscribe([&](const NetEndPoint& ep, const ProtocolToken*) { host.Accept(ep, nullptr); });
  int failed = 0;
  for (auto& p : players) p->ConnectFailed.Subscribe([&](const NetEndPoint&, const ProtocolToken*) { ++failed; });

  std::vector<std::unique_ptr<RawUdp>> blocks;
  for (int b = 0; b < 64; ++b) {
    blocks.push_back(std::make_unique<RawUdp>("127.100." + std::to_string(b) + ".1"));
    ASSERT_TRUE(blocks.back()->Ok());
  }
  const std::vector<uint8_t> connect = CaptureConnect();
  const auto start = std::chrono::steady_clock::now();
  size_t flooded = 0;
  bool joining = false;
  // 250 a second for at most 12 s: at most 3,000 requests, then it stops whatever happened.
  auto floodAndPoll = [&] {
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (size_t due = static_cast<size_t>(elapsed * 250); flooded < due && flooded < 3000; ++flooded)
      blocks[flooded % blocks.size()]->SendTo(host.Port(), WithConnectId(connect, static_cast<uint32_t>(flooded + 1)));
    for (auto& b : blocks) b->Drain();
    lobby.server.Poll(0);
    host.Poll();
    for (auto& p : players) p->Poll();
    // The players start once the flood has filled the host's door.
    if (!joining && elapsed > 1.0) {
      joining = true;
      for (auto& p : players) {
        ConnectToken t;
        t.userId = p->LocalUserId();
        p->Connect(p->Sessions().front(), &t);
      }
    }
    return joining && host.Clients().size() == players.size();
  };
  EXPECT_TRUE(PollUntil(floodAndPoll, 12s)) << host.Clients().size() << " of 4 joined";
  EXPECT_EQ(failed, 0);
  for (auto& p : players) EXPECT_NE(p->ServerConnection(), nullptr) << p->LocalUserId();
  EXPECT_GT(host.ConnectStats().overTotal, 0u) << "the flood did fill the door";
  EXPECT_GE(host.ConnectStats().expected, players.size());
}

TEST(NetPeer, AStreamMessageMayBeAsLongAsTheLimitAndNoLonger) {
  LogCapture log;
  LoopbackLobby lobby;
  ConnectedPair pair(lobby, lobby.Peer("alice"));
  const StreamChannel ch = pair.host.CreateStreamChannel("DataReliable");
  std::shared_ptr<NetConnection> c = pair.host.Clients().front();
  c->StreamBytes(ch, std::vector<uint8_t>(wire::kMaxStreamMessage + 1, 1));
  EXPECT_EQ(c->PendingStreamBytes(), 0u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "is too long; dropped"));
  c->StreamBytes(ch, std::vector<uint8_t>(wire::kMaxStreamMessage, 2));
  EXPECT_EQ(c->PendingStreamBytes(), wire::kMaxStreamMessage);
}

// A host with no room left turns a connecting stranger away; the stranger's going, which belongs
// to no connection of the host's, changes nothing.
TEST(NetPeer, AConnectionTurnedAwayForWantOfRoomGoesWithoutATrace) {
  LoopbackLobby lobby;
  NetPeerSettings hs = lobby.Peer("hank");
  hs.maxConnections = 1;
  NetPeer host(hs), client(lobby.Peer("alice"));
  StartSession(lobby, host, FreePorts(1)[0], {&client});
  host.ConnectRequest.Subscribe([&](const NetEndPoint& ep, const ProtocolToken*) { host.Accept(ep, nullptr); });
  ConnectToken t;
  t.userId = "alice";
  client.Connect(client.Sessions().front(), &t);
  auto pump = [&](const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    return PollUntil([&] {
      lobby.server.Poll(0);
      host.Poll();
      client.Poll();
      return done();
    }, timeout);
  };
  ASSERT_TRUE(pump([&] { return host.Clients().size() == 1; }, 15s));

  UdpHost stranger;
  UdpConfig cfg;
  cfg.channels = {UdpChannelType::Reliable, UdpChannelType::Reliable, UdpChannelType::Unreliable};
  ASSERT_EQ(stranger.Open(cfg, 0), UdpError::Ok);
  UdpError err;
  stranger.Connect("127.0.0.1", host.Port(), err);
  ASSERT_EQ(err, UdpError::Ok);
  bool gone = false;
  ASSERT_TRUE(pump([&] {
    for (UdpEvent e = stranger.Receive(); e.type != UdpEventType::Nothing; e = stranger.Receive())
      if (e.type == UdpEventType::Disconnect) gone = true;
    return gone;
  }, 10s)) << "the stranger was not turned away";
  pump([] { return false; }, 300ms);  // the host sees the stranger go
  EXPECT_TRUE(host.IsStarted());
  ASSERT_EQ(host.Clients().size(), 1u);
  EXPECT_TRUE(host.Clients().front()->IsConnected());
}
