// The session game over the recording transport: the flags through a session's life, host ids,
// the handshake and its refusals, level instance numbering, the client's dispatch gates and the
// console switch of the network trace.
#include <gtest/gtest.h>

#include "core/CommandRegistry.h"
#include "core/save/SavePrefs.h"
#include "engine/core/Log.h"
#include "multiplayer/NetScope.h"
#include "tests/multiplayer/session/SessionFixture.h"

namespace Multiplayer {
namespace {

using TestUtil::ClientHeloBytes;
using TestUtil::Message;
using TestUtil::Over;
using TestUtil::RecordingTransport;
using TestUtil::SentPacket;
using TestUtil::ServerHelo;
using TestUtil::StreamPtr;

// Drives a session game over a transport that only records, so a test plays the other side by
// hand: it fires the start and join callbacks, feeds bytes through Receive and reads back what was
// sent. Plain Session tests begin offline and host or join themselves, while JoinedClient first
// walks the client through Helo, AddHost and AddPlayer, so that step traffic has a player to
// reach. Results are read from NetGame's static flags and ids, from the hooks and from the log.
// The two command tests at the end need no session and reset the statics themselves.
struct Flags {
  bool starting, started, server, client, local;
  bool operator==(const Flags&) const = default;
};
Flags Now() { return {NetGame::isNetStarting, NetGame::isNetStarted, NetGame::isServer, NetGame::isClient, NetGame::isLocal}; }
// Lets a failed comparison print as five digits in field order; a running host shows as 01100.
std::ostream& operator<<(std::ostream& o, const Flags& f) {
  return o << f.starting << f.started << f.server << f.client << f.local;
}

class Session : public TestUtil::SessionFixture {};

TEST_F(Session, FlagsThroughEverySituationAndOneLocalPlayerAfterwards) {
  std::vector<std::string> failures;
  NetSessionHooks::onConnectFail = [&](const std::string& e) { failures.push_back(e); };
  NetSessionHooks::onConnectFailVersion = [&](const std::string& v) { failures.push_back("version " + v); };
  struct Step {
    const char* name;
    std::function<void()> run;
    Flags flags;
  };
  // The steps share one game and run in order, each starting from what the one before left behind.
  // A refused or failed attempt must therefore restore the offline state completely, or the next
  // JoinGame or HostGame would be ignored as a second start.
  const Step steps[] = {
      {"offline", [] {}, {false, false, false, false, true}},
      {"host called", [&] { game->HostGame({}); }, {true, false, false, false, true}},
      {"hosting up", [&] { transport.startCallback(""); }, {false, true, true, false, false}},
      {"stopped", [&] { game->StopServer(); }, {false, false, false, false, true}},
      {"host failed", [&] { game->HostGame({}); transport.startCallback("E"); }, {false, false, false, false, true}},
      {"join called", [&] { game->JoinGame({}); }, {true, false, false, false, true}},
      {"joined", [&] { Receive("SERVER", ServerHelo(false)); }, {false, true, false, true, false}},
      {"left", [&] { game->LeaveGame(); }, {false, false, false, false, true}},
      {"join refused full", [&] { game->JoinGame({}); Receive("SERVER", ServerHelo(true)); }, {false, false, false, false, true}},
      {"join refused version", [&] { game->JoinGame({}); Receive("SERVER", ServerHelo(false, 6)); }, {false, false, false, false, true}},
      {"join failed in the transport", [&] { game->JoinGame({}); transport.joinCallback({}, "NOINTERNET.Description"); },
       {false, false, false, false, true}},
  };
  for (const Step& step : steps) {
    step.run();
    EXPECT_EQ(Now(), step.flags) << step.name;
    // Whenever no session is running or starting, the game must be back to a single local host
    // that is its own server and has one player, however the last session ended.
    if (!NetGame::isNetStarted && !NetGame::isNetStarting) {
      EXPECT_EQ(game->players.size(), 1u) << step.name;
      EXPECT_EQ(game->server, game->local) << step.name;
      ASSERT_NE(game->local, nullptr) << step.name;
      EXPECT_EQ(game->local->players.size(), 1u) << step.name;
    }
  }
  // Only the three failed joins are reported through these hooks, in the order of the steps. The
  // failed host start with "E" is not among them.
  EXPECT_EQ(failures, (std::vector<std::string>{"LobbyFull", "version v9.9 1", "NOINTERNET.Description"}));
}

TEST_F(Session, ASecondStartWhileOneIsUnderWayDoesNothing) {
  // The transport's start callback is never fired here, so the game stays in the starting state
  // and both later calls meet it there. Neither gets as far as the transport.
  game->HostGame({});
  game->JoinGame({});
  game->HostGame({});
  EXPECT_EQ(std::count(transport.calls.begin(), transport.calls.end(), "StartServer"), 1);
  EXPECT_EQ(std::count(transport.calls.begin(), transport.calls.end(), "JoinGame"), 0);
}

TEST_F(Session, HostIdsAreTheSmallestFreeAndTheLastIs255) {
  // Far above the 255 ids, so the limit this test meets is that of the ids and not a full lobby.
  Options::SetLobbyMaxPlayers(1000);
  Host();
  game->OnConnect("a");
  game->OnConnect("b");
  game->OnConnect("c");
  ASSERT_EQ(game->FindAnyClient("b")->hostId, 2u);
  game->OnDisconnect("a", false);
  game->OnConnect("d");
  EXPECT_EQ(game->FindAnyClient("d")->hostId, 1u) << "the id the departed client had";
  // Ids 1, 2 and 3 belong to d, b and c at this point, so client number i gets id i, and c255
  // takes the last one.
  for (int i = 4; i <= 255; ++i) game->OnConnect("c" + std::to_string(i));
  EXPECT_EQ(game->FindAnyClient("c255")->hostId, 255u);
  try {
    game->OnConnect("one too many");
    FAIL() << "the 256th client got a host";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Too many hosts?");
  }
  // The refused client must not leave a host entry behind.
  EXPECT_EQ(game->FindAnyClient("one too many"), nullptr);
}

TEST_F(Session, TheHeloCarriesTheFullFlagWhenTheNewClientFillsTheLobby) {
  Host();
  for (const char* c : {"a", "b", "c", "d"}) game->OnConnect(c);
  for (const char* c : {"a", "b", "c", "d"}) {
    const std::vector<SentPacket> to = transport.To(c);
    ASSERT_FALSE(to.empty()) << c;
    StreamPtr helo = Over(to[0].bytes);
    ASSERT_EQ(helo->ReadMsgId(), NetMsgId::Helo);
    EXPECT_EQ(helo->ReadNetId(), 7u);
    // The fields have to be read in the order they were written; this string is read only to get
    // to the full flag behind it.
    helo->ReadString();
    const bool full = helo->ReadBool();
    EXPECT_EQ(full, std::string(c) == "d") << c << ": the server and three clients fit four";
    EXPECT_EQ(transport.Disconnected(c), full) << c;
  }
  EXPECT_EQ(game->FindAnyClient("d"), nullptr) << "the host lets the refused client go itself";
}

TEST_F(Session, AKickClosesTheOneConnectionOfTheKickedClientGivingTheKickAsItsReason) {
  Host();
  for (const char* c : {"a", "b"}) game->OnConnect(c);
  NetHost* a = game->FindAnyClient("a");
  ASSERT_NE(a, nullptr);
  game->Kick(*a);
  EXPECT_EQ(transport.kicked, std::vector<ConnectionId>{"a"}) << "closed by the transport as a kick";
  ASSERT_FALSE(transport.To("a").empty());
  // The Kick message is sent before the connection closes, so it is the last packet a gets.
  EXPECT_EQ(transport.To("a").back().Id(), NetMsgId::Kick);
  EXPECT_FALSE(transport.Disconnected("b"));
  EXPECT_EQ(game->FindAnyClient("a"), nullptr);
  EXPECT_NE(game->FindAnyClient("b"), nullptr);
}

TEST_F(Session, AHandshakeSendsTheLevelThePeersAndThePlayersAndAnnouncesTheClient) {
  Host();
  NetHost* a = Join("a");
  ASSERT_NE(a, nullptr);
  // Forgets what a got while joining, so that the list for a at the end holds only what b's
  // arrival caused.
  transport.sent.clear();
  NetHost* b = Join("b");
  ASSERT_NE(b, nullptr);
  std::vector<NetMsgId> toB;
  for (const SentPacket& p : transport.To("b")) toB.push_back(p.Id());
  // The Helo goes out as soon as b connects; the other four follow once the host has b's own Helo.
  // The indices used below, 1 for LoadLevel and 2 for the list of peers, depend on this order.
  EXPECT_EQ(toB, (std::vector<NetMsgId>{NetMsgId::Helo, NetMsgId::LoadLevel, NetMsgId::AddHost, NetMsgId::AddPlayer,
                                        NetMsgId::AddHost}));
  // The list of peers names a, ended by 0; the players list has the host's one player.
  StreamPtr hosts = Over(transport.To("b")[2].bytes);
  hosts->ReadMsgId();
  EXPECT_EQ(hosts->ReadNetId(), a->hostId);
  EXPECT_EQ(hosts->ReadString(), "a");
  EXPECT_EQ(hosts->ReadNetId(), 0u);
  StreamPtr load = Over(transport.To("b")[1].bytes);
  load->ReadMsgId();
  EXPECT_FALSE(load->ReadBool());
  EXPECT_EQ(load->ReadUInt32(4, 32), 5u) << "the lobby level of the settings";
  EXPECT_FALSE(load->ReadBool());
  EXPECT_EQ(load->ReadUInt32(32), 0u);
  // The last field has 4 bits and so holds at most 15, which is the range the instance ids keep
  // to. The layout is the one the client test builds by hand: a bool, the level, a bool, 32 bits,
  // the instance.
  EXPECT_EQ(load->ReadUInt32(4), NetGame::nextLevelInstanceID);
  std::vector<NetMsgId> toA;
  for (const SentPacket& p : transport.To("a")) toA.push_back(p.Id());
  EXPECT_EQ(toA, (std::vector<NetMsgId>{NetMsgId::AddHost}));
}

TEST_F(Session, AClientOfAnotherProtocolIsDisconnectedAndNeverReady) {
  Host();
  game->OnConnect("old");
  Receive("old", ClientHeloBytes("old", 6));
  EXPECT_EQ(game->FindReadyClient("old"), nullptr);
  EXPECT_TRUE(transport.Disconnected("old"));
  // The host greets a client before it knows the client's protocol, so one Helo is expected even
  // for a client it then turns away.
  for (const SentPacket& p : transport.To("old")) EXPECT_EQ(p.Id(), NetMsgId::Helo) << "nothing but the first Helo";
}

TEST_F(Session, LevelInstanceIdsRunOneToFifteenAndChangeOnlyWhenTheLevelDoes) {
  // Starting at 13 brings the wrap into the table: the ids go 14, 15 and then 1, passing over 0,
  // which is the value that means no instance is current.
  NetGame::nextLevelInstanceID = 13;
  struct Announce {
    uint64_t level;
    bool start;
    uint32_t hash;
    uint8_t expected;
  };
  const Announce table[] = {
      {1, false, 0, 14},   // lobby
      {1, false, 0, 14},   // lobby again: same instance
      {7, true, 0, 15},    // a level starts
      {7, true, 99, 15},   // the same level with its hash
      {7, true, 0, 1},     // started again without a hash: new, 16 wraps to 1
      {7, true, 0, 2},     // and again
      {8, true, 5, 3},     // another level
      {8, true, 5, 3},     // the same with the same hash
      {2, false, 0, 4},    // back to the lobby
  };
  for (const Announce& a : table) {
    NetGame::currentLevelInstanceID = 9;
    NetGame::UpdateLevelInstanceID(a.level, a.start, a.hash);
    EXPECT_EQ(NetGame::nextLevelInstanceID, a.expected) << a.level << " " << a.start << " " << a.hash;
  }
  // Any value but 0 would do here; it makes the reset to 0 visible when a new level is announced.
  NetGame::currentLevelInstanceID = 9;
  NetGame::UpdateLevelInstanceID(3, true, 0);
  EXPECT_EQ(NetGame::currentLevelInstanceID, 0) << "no instance is current until the server's load ends";
}

TEST_F(Session, TheClientTakesOnlyHeloAndContainersWhileJoiningAndOnlyAKnownLobbyName) {
  std::vector<std::string> loads;
  NetSessionHooks::onRequestLoadLevel = [&](uint64_t level, bool, uint32_t) { loads.push_back(std::to_string(level)); };
  // Announces level 4 as instance 2. The same bytes are sent twice below, before and after the
  // Helo, so that only the state of the client decides whether they are taken.
  const std::vector<uint8_t> loadLevel = Message(NetMsgId::LoadLevel, [](NetStream& s) {
    s.Write(false);
    s.Write(4u, 4, 32);
    s.Write(true);
    s.Write(0u, 32);
    s.Write(2u, 4);
  });
  Receive("SERVER", ServerHelo(false));
  EXPECT_FALSE(NetGame::isClient) << "a Helo while not joining is dropped";
  game->JoinGame({});
  Receive("SERVER", loadLevel);
  EXPECT_TRUE(loads.empty()) << "nothing but Helo before the Helo";
  Receive("SERVER", ServerHelo(false, 7, 3, "../../etc/passwd"));
  ASSERT_TRUE(NetGame::isClient);
  EXPECT_EQ(NetGame::lobbyLevel, "Lobby") << "a lobby name this build does not have is not taken";
  EXPECT_EQ(game->local->hostId, 3u);
  Receive("SERVER", loadLevel);
  EXPECT_EQ(loads, (std::vector<std::string>{"4"}));
  // Taken from the last field of the LoadLevel message, not counted by the client itself.
  EXPECT_EQ(NetGame::currentLevelInstanceID, 2);
  // The client's answer: its Helo, its AddPlayer request, the LoadLevelAck.
  std::vector<NetMsgId> sent;
  for (const SentPacket& p : transport.To("SERVER")) sent.push_back(p.Id());
  // A single LoadLevelAck: the LoadLevel that came before the Helo was neither loaded nor
  // answered.
  EXPECT_EQ(sent, (std::vector<NetMsgId>{NetMsgId::ClientHelo, NetMsgId::RequestAddPlayer, NetMsgId::LoadLevelAck}));
}

TEST_F(Session, TheClientIgnoresIdZeroAndAKnownLobbyNameIsTaken) {
  NetGame::knownLobbyLevels = {"Lobby", "LobbyAlps"};
  game->JoinGame({});
  // The message with id zero must not end the join either, since the Helo after it is still
  // expected to be taken.
  Receive("SERVER", Message(NetMsgId::None));
  Receive("SERVER", ServerHelo(false, 7, 2, "LobbyAlps"));
  EXPECT_EQ(NetGame::lobbyLevel, "LobbyAlps");
}

/// A joined client with one local player (network id 9) the server announced.
class JoinedClient : public TestUtil::SessionFixture {
 protected:
  int moveAcks = 0;
  void SetUp() override {
    SessionFixture::SetUp();
    // Containers that name instance 0 now match the client's instance; the tests use 0 for state
    // that should be read and 5 for state of another level.
    NetGame::currentLevelInstanceID = 0;
    game->JoinGame({});
    Receive("SERVER", ServerHelo(false, 7, 3));
    Receive("SERVER", Message(NetMsgId::AddHost, [](NetStream& s) {
              s.WriteNetId(3);
              s.Write("me");
              s.WriteNetId(0);
            }));
    // Player 9 belongs to host 3, the id the Helo gave this client, so it ends up among the local
    // host's players. The closing 0 ends the list, as it does in AddHost above.
    Receive("SERVER", Message(NetMsgId::AddPlayer, [](NetStream& s) {
              s.WriteNetId(9);
              s.WriteNetId(3);
              s.WriteNetId(0);
              s.Write("me#0");
              s.Write("me");
              s.WriteArray(std::vector<uint8_t>{}, 8);
              s.WriteNetId(0);
            }));
    NetPlayerHooks::receiveMoveAck = [this](NetPlayer&, NetStream& s) {
      // Read before the count goes up: a MoveAck without its 32-bit body fails here and is not
      // counted.
      s.ReadUInt32(32);
      ++moveAcks;
    };
  }
  void TearDown() override {
    NetPlayerHooks::receiveMoveAck = nullptr;
    SessionFixture::TearDown();
  }
  static std::vector<uint8_t> MoveAck(bool withBody) {
    return Message(NetMsgId::MoveAck, [&](NetStream& s) {
      s.WriteNetId(9);
      if (withBody) s.Write(0xABCDu, 32);
    });
  }
};

TEST_F(JoinedClient, AFailingMessageEndsItsBufferAndKeepsWhatWasApplied) {
  // Without this player the acks would have no target, and the counts below would say nothing
  // about the failure.
  ASSERT_NE(game->local->FindPlayer(9), nullptr);
  engine::LogCapture log;
  Receive("SERVER", TestUtil::Container(0, 100, {MoveAck(true), MoveAck(false), MoveAck(true)}));
  EXPECT_EQ(moveAcks, 1) << "the first applied, the broken second ended the buffer";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, NetGame::kClientReceiveError));
  EXPECT_TRUE(NetGame::isClient) << "the session runs on";
  // The failure ended only the buffer it happened in; the next container is read normally and its
  // frame number, 101, is taken.
  Receive("SERVER", TestUtil::Container(0, 101, {MoveAck(true)}));
  EXPECT_EQ(moveAcks, 2);
  EXPECT_EQ(game->server->readFrameId, 101);
}

TEST_F(JoinedClient, ContainersCarryOnlyStepTrafficAndNeverNest) {
  int kicks = 0;
  NetSessionHooks::onLostConnection = [&](bool) { ++kicks; };
  // The two forbidden messages come first on purpose: they are skipped one by one without ending
  // the buffer, so the MoveAck behind them still counts.
  Receive("SERVER", TestUtil::Container(0, 5, {Message(NetMsgId::Kick), TestUtil::Container(0, 6, {MoveAck(true)}), MoveAck(true)}));
  EXPECT_EQ(kicks, 0) << "a reliable-only message inside a container is dropped";
  EXPECT_EQ(moveAcks, 1) << "only the outer container's own MoveAck";
  Receive("SERVER", Message(NetMsgId::Kick));
  EXPECT_EQ(kicks, 1);
}

TEST_F(JoinedClient, TheHostsKickIsReportedAsAKickEvenBeforeTheConnectionCloses) {
  bool kicked = false;
  // Samples the flag at the moment the hook runs. Setting wasKicked only afterwards, or only when
  // the transport reports the disconnect, would leave this false.
  NetSessionHooks::onLostConnection = [&](bool) { kicked = game->wasKicked; };
  game->wasKicked = false;
  Receive("SERVER", Message(NetMsgId::Kick));
  EXPECT_TRUE(kicked) << "the kicked dialog, not the connection-lost one";
}

TEST_F(JoinedClient, StateOfAnotherLevelInstanceDropsForLevelScopesOnly) {
  // A level scope (id 40) beside the player scope (9); the container names instance 5 while the
  // client is in instance 0.
  engine::Object& level = engine.CreateObject("level");
  NetScope& scope = level.AddComponent<NetScope>();
  scope.SetNetId(40);
  scope.StartNetwork(true);
  // The deltas carry no body: a scope that reads one fails, which the client logs. Dropped
  // unread, nothing is logged.
  engine::LogCapture log;
  // The id is enough for the client to find the scope and decide whether to read on. The missing
  // body turns "was it read" into something the log can answer.
  const auto delta = [](uint32_t id) {
    return Message(NetMsgId::Delta, [&](NetStream& s) { s.WriteNetId(id); });
  };
  Receive("SERVER", TestUtil::Container(5, 10, {delta(40)}));
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, NetGame::kClientReceiveError)) << "dropped unread";
  Receive("SERVER", TestUtil::Container(0, 11, {delta(40)}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, NetGame::kClientReceiveError)) << "read: the empty body fails";
  // The error of the last container would otherwise still be in the log and make the next check
  // pass by itself.
  log.Clear();
  Receive("SERVER", TestUtil::Container(5, 12, {delta(9)}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, NetGame::kClientReceiveError)) << "player scopes are read";
  // A container of another instance sets a bit of this mask only while its own messages are
  // handled. If the bit stayed, later state for level scopes would be dropped too.
  EXPECT_EQ(game->ignoreDeltasMask, 0u) << "the container's bit is restored";
  log.Clear();
  // The instance matches this time, so the loading bit alone causes the drop. It must also still
  // be set afterwards: ending a container may not clear a bit it did not set.
  game->ignoreDeltasMask = NetGame::kIgnoreDeltasLoading;
  Receive("SERVER", TestUtil::Container(0, 13, {delta(40)}));
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, NetGame::kClientReceiveError)) << "suspended while a level loads";
  EXPECT_EQ(game->ignoreDeltasMask, NetGame::kIgnoreDeltasLoading);
}

TEST_F(Session, TheNetworkWorkBracketsEveryStepAndFrame) {
  // A component that logs its own hooks: the session's come before and after it.
  struct Probe : engine::Component {
    std::vector<std::string>* order = nullptr;
    RecordingTransport* t = nullptr;
    // The counters are taken while the hook runs, which is how the order shows: 0 flushes means
    // the step's flush comes after the physics ticks, and 0 late updates that the late update
    // comes after AfterFrameTick, while 1 update means that one came first.
    void PhysicsTick() override { order->push_back("step, flushes " + std::to_string(t->stepFlushes)); }
    void FrameTick() override { order->push_back("frame, updates " + std::to_string(t->updates)); }
    void AfterFrameTick() override { order->push_back("after, late " + std::to_string(t->lateUpdates)); }
  };
  std::vector<std::string> order;
  Probe& probe = engine.CreateObject("probe").AddComponent<Probe>();
  // The hooks follow both pointers without a check, so they are set before the first frame runs.
  probe.order = &order;
  probe.t = &transport;
  game->preUpdate.push_back([&] { order.push_back("preUpdate"); });
  // One and a half step lengths give exactly one fixed step in this frame, so each hook logs once.
  engine.Frame(engine.fixedDeltaTime * 1.5f);
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(order, (std::vector<std::string>{"preUpdate", "step, flushes 0", "frame, updates 1", "after, late 0"}));
  EXPECT_EQ(transport.stepFlushes, 1);
  EXPECT_EQ(transport.lateUpdates, 1);
}

TEST(NettrafficCommand, LogsTheTransportsCountersInTheBenchmarksForm) {
  NetGame::ResetStatics();
  CommandRegistry shell([](const std::string&) {}, false);
  NetGame::RegisterCommands(shell);
  engine::LogCapture log;
  shell.Execute("nettraffic");  // no session game: nothing carried
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info,
                           "[NET] traffic step 0 sent 0 datagrams 0 bytes largest 0 reliable 0 received 0 datagrams 0 bytes largest 0 reliable 0"));
  NetTransport::Traffic t;
  // Eight different values, so two counters swapped in the line would show.
  t.datagramsSent = 1, t.datagramBytesSent = 2, t.largestDatagramSent = 3, t.reliableBytesSent = 4;
  t.datagramsReceived = 5, t.datagramBytesReceived = 6, t.largestDatagramReceived = 7, t.reliableBytesReceived = 8;
  EXPECT_EQ(NetGame::TrafficLine(9, t),
            "[NET] traffic step 9 sent 1 datagrams 2 bytes largest 3 reliable 4 received 5 datagrams 6 bytes largest 7 reliable 8");
}

TEST(NetlogCommand, SwitchesPrintsAndStores) {
  NetGame::ResetStatics();
  std::vector<std::string> printed;
  CommandRegistry shell([&](const std::string& line) { printed.push_back(line); }, false);
  NetGame::RegisterCommands(shell);
  struct Case {
    const char* line;
    bool after;
    const char* printedLine;
  };
  // The cases build on each other: the bare command and the unknown word both report the state
  // left by the first case without changing it, and the upper-case OFF counts as off.
  const Case cases[] = {{"netlog on", true, "netlog on"},   {"netlog", true, "netlog on"},
                        {"netlog maybe", true, "netlog on"}, {"netlog OFF", false, "netlog off"},
                        {"netlog On", true, "netlog on"}};
  for (const Case& c : cases) {
    printed.clear();
    shell.Execute(c.line);
    EXPECT_EQ(NetGame::netlog, c.after) << c.line;
    ASSERT_EQ(printed.size(), 1u) << c.line;
    EXPECT_EQ(printed[0], c.printedLine) << c.line;
    // The default of -1 tells a setting that was never stored from one stored as 0.
    EXPECT_EQ(SavePrefs::GetInt("netlog", -1), c.after ? 1 : 0) << c.line;
  }
  printed.clear();
  shell.Execute("tserver 4");
  // The reply is 0 although 4 was asked for.
  EXPECT_EQ(printed, (std::vector<std::string>{"server worker threads 0"}));
  // The last case leaves the trace switched on; resetting the statics keeps it out of the tests
  // that run after this one.
  NetGame::ResetStatics();
}

}  // namespace
}  // namespace Multiplayer
