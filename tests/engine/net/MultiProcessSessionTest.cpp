// Lobby, host and clients as separate processes on loopback, driven through the scripted test
// peer. Every test ends by searching all captured logs for the passwords and the search token.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "engine/net/NetPeer.h"
#include "tests/engine/net/ProcessHarness.h"
#include "tests/engine/net/RawUdp.h"
#include "tests/engine/net/testpeer/TestTokens.h"

using namespace nettest;
using namespace std::chrono_literals;

namespace {

const std::string kPassword = "Pw7hunter2x";
const std::string kWrongPassword = "Wr0ngPassQ";
const std::string kSearchToken = "SrchTok9zz";
const std::string kAppId = "0c7e5a3e-app-id-of-this-test-build";

long long FieldT(const std::string& line) {
  size_t p = line.find(" t=");
  return p == std::string::npos ? -1 : std::stoll(line.substr(p + 3));
}

std::string LastList(const Process& p) {
  std::string last;
  for (auto& l : p.OutLines())
    if (l.rfind("LIST ", 0) == 0) last = l;
  return last;
}

// Connection requests that are never completed, as fast as asked, from eight loopback
// addresses in two /24 blocks (none in the real clients' 127.0.0.0/24), to every given port.
// Keeps count of the answers each request drew.
class ConnectFlood {
 public:
  ConnectFlood(std::vector<uint16_t> ports, double perSecondPerPort) : ports_(std::move(ports)) {
    connect_ = nettest::CaptureConnect();
    for (const char* a : {"127.1.0.1", "127.1.0.2", "127.1.0.3", "127.1.0.4", "127.2.0.1", "127.2.0.2", "127.2.0.3", "127.2.0.4"}) {
      sockets_.push_back(std::make_unique<RawUdp>(a));
      if (!sockets_.back()->Ok()) throw std::runtime_error(std::string("cannot bind ") + a);
    }
    thread_ = std::thread([this, perSecondPerPort] { Run(perSecondPerPort); });
  }
  ~ConnectFlood() { Stop(); }

  /// Stops sending, then listens a little longer for late answers.
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  size_t Sent() const { return sent_; }
  /// Answers per request, by connect id (after Stop).
  const std::map<uint32_t, int>& Answers() const { return answers_; }

 private:
  void Drain() {
    for (auto& s : sockets_)
      while (auto d = s->Receive(std::chrono::milliseconds(0)))
        if (auto id = VerifyConnectId(*d)) ++answers_[*id];
  }
  void Run(double perSecond) {
    auto tick = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / perSecond));
    auto next = std::chrono::steady_clock::now();
    uint32_t id = 1;
    size_t from = 0;
    while (!stop_) {
      for (uint16_t port : ports_) {
        sockets_[from++ % sockets_.size()]->SendTo(port, WithConnectId(connect_, id++));
        ++sent_;
      }
      Drain();
      next += tick;
      std::this_thread::sleep_until(next);
    }
    // Past the half-open time-out and ENet's own first resend, so every answer is in.
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    while (std::chrono::steady_clock::now() < end) {
      Drain();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  std::vector<uint16_t> ports_;
  std::vector<uint8_t> connect_;
  std::vector<std::unique_ptr<RawUdp>> sockets_;
  std::atomic<bool> stop_{false};
  std::atomic<size_t> sent_{0};
  std::map<uint32_t, int> answers_;
  std::thread thread_;
};

class MultiProcessSession : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    dir_ = std::filesystem::temp_directory_path() / ("floppet-net-" + std::to_string(getpid()) + "-" + name);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    auto ports = FreePorts(2);
    lobbyPort_ = ports[0];
    hostPort_ = ports[1];
  }

  void TearDown() override {
    // Peers first, so that none of them sees the lobby go.
    for (auto it = procs_.rbegin(); it != procs_.rend(); ++it) (*it)->Stop();
    // Nothing secret may reach a log: not the passwords a client presented or a host required,
    // not the session's search token, not the application id.
    size_t logged = 0;
    for (auto& p : procs_) {
      std::string err = p->ErrText();
      logged += err.size();
      for (const std::string& secret : {kPassword, kWrongPassword, kSearchToken, kAppId})
        EXPECT_EQ(err.find(secret), std::string::npos) << p->Name() << " logged a secret";
    }
    EXPECT_GT(logged, 0u) << "the processes wrote no log at all";
    if (!HasFailure()) std::filesystem::remove_all(dir_);
  }

  Process& Launch(const std::string& name, std::vector<std::string> args, std::vector<std::string> env = {}) {
    procs_.push_back(std::make_unique<Process>(name, dir_.string(), std::move(args), std::move(env)));
    return *procs_.back();
  }

  Process& StartLobby() {
    Process& p = Launch("lobby", {FLOPPET_LOBBY_PROGRAM, "--port", std::to_string(lobbyPort_), "--bind", "127.0.0.1"},
                        {"FLOPPET_APP_ID=" + kAppId});
    EXPECT_TRUE(p.WaitForErr("[LOBBY] Listening"));
    return p;
  }

  Process& StartPeer(const std::string& name, const std::string& role, const std::string& userId, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {FLOPPET_NET_TEST_PEER, "--role", role, "--user-id", userId, "--name", name,
                                     "--lobby-port", std::to_string(lobbyPort_), "--host-port", std::to_string(hostPort_),
                                     "--lobby-timeout-ms", "2000", "--app-id", kAppId};
    args.insert(args.end(), extra.begin(), extra.end());
    return Launch(name, args);
  }

  Process& StartHost(std::vector<std::string> extra = {}) {
    Process& h = StartPeer("host", "host", "hank", std::move(extra));
    EXPECT_TRUE(h.WaitFor("SESSION-CREATED"));
    return h;
  }

  // One player's whole way in: signs in to the lobby, waits for the list, joins the first
  // session, then leaves. Empty when every step succeeded within the time-out, else what failed.
  std::string JoinOnce(const std::string& userId, std::chrono::milliseconds timeout) {
    engine::NetPeerSettings s;
    s.lobbyAddress = "127.0.0.1";
    s.lobbyPort = lobbyPort_;
    s.userId = userId;
    s.applicationId = kAppId;
    s.lobbyTimeoutMs = 2000;
    s.peerTimeoutMs = 2000;
    engine::NetPeer peer(s);
    std::string failed;
    bool connected = false;
    peer.StartBegin.Subscribe([&] { RegisterTokens(peer.Tokens()); });
    peer.ShutdownBegin.Subscribe([&](engine::NetPeer::RegisterDone, engine::NetDisconnectReason r) {
      if (r != engine::NetDisconnectReason::Disconnected && failed.empty()) failed = std::string("shutdown ") + ToString(r);
    });
    peer.ConnectFailed.Subscribe([&](const engine::NetEndPoint&, const engine::ProtocolToken*) { failed = "connect failed"; });
    peer.ConnectRefused.Subscribe([&](const engine::NetEndPoint&, const engine::ProtocolToken*) { failed = "refused"; });
    peer.Connected.Subscribe([&](std::shared_ptr<engine::NetConnection>) { connected = true; });
    auto pump = [&](const std::function<bool()>& done) {
      return PollUntil([&] {
        peer.Poll();
        return done() || !failed.empty();
      }, timeout);
    };
    peer.StartClient();
    if (!pump([&] { return peer.IsStarted() && !peer.Sessions().empty(); }) && failed.empty()) failed = "no session list";
    if (failed.empty()) {
      ConnectToken t;
      t.userId = userId;
      peer.Connect(peer.Sessions().front(), &t);
      if (!pump([&] { return connected; }) && failed.empty()) failed = "no answer from the host";
    }
    peer.Shutdown();
    PollUntil([&] {
      peer.Poll();
      return !peer.IsRunning() && !peer.IsShuttingDown();
    }, 5s);
    return failed;
  }

  std::filesystem::path dir_;
  uint16_t lobbyPort_ = 0, hostPort_ = 0;
  std::vector<std::unique_ptr<Process>> procs_;
};

TEST_F(MultiProcessSession, SessionIsListedWithTokenAndConnectsAreAcceptedOrRefusedByToken) {
  StartLobby();
  Process& a = StartPeer("alice", "client", "alice", {"--password", kPassword});
  Process& b = StartPeer("bob", "client", "bob", {"--password", kWrongPassword});
  ASSERT_TRUE(a.WaitFor("READY"));
  ASSERT_TRUE(b.WaitFor("READY"));

  Process& h = StartPeer("host", "host", "hank", {"--password", kPassword, "--search-token", kSearchToken});
  ASSERT_TRUE(h.WaitFor("SESSION-CREATED"));
  auto created = std::chrono::steady_clock::now();
  // Both clients see the new session with its token within a second of its creation.
  const std::string listed = "search=" + kSearchToken + " private=1 unreadable=0";
  ASSERT_TRUE(a.WaitFor(listed, 5s));
  ASSERT_TRUE(b.WaitFor(listed, 5s));
  EXPECT_LT(std::chrono::steady_clock::now() - created, 1s);
  EXPECT_NE(a.Line("SESSION id=").find("name=session-hank count=0"), std::string::npos);

  a.Send("connect");
  ASSERT_TRUE(a.WaitFor("CONNECTED relayed=0"));
  ASSERT_TRUE(h.WaitFor("CLIENT-CONNECTED user=alice"));
  b.Send("connect");
  ASSERT_TRUE(b.WaitFor("REFUSED reason=3"));  // the host's refusal token: incorrect password
  EXPECT_EQ(h.Count("CLIENT-CONNECTED"), 1u);
  // The lobby's list follows the host's connection count.
  EXPECT_TRUE(b.WaitFor("count=1"));

  // The host's shutdown disconnects its client and takes the session off the list.
  h.Send("shutdown");
  ASSERT_TRUE(h.WaitFor("SHUTDOWN-DONE"));
  EXPECT_TRUE(h.Line("SHUTDOWN-BEGIN").find("reason=Disconnected") != std::string::npos);
  ASSERT_TRUE(a.WaitFor("DISCONNECTED reason=Disconnected"));
  for (Process* p : {&a, &b})
    EXPECT_TRUE(PollUntil([&] { return LastList(*p) == "LIST n=0"; }, 10s)) << p->Name();
}

class MultiProcessStream : public MultiProcessSession, public ::testing::WithParamInterface<bool> {};

TEST_P(MultiProcessStream, ReliableStreamArrivesWholeInOrderAtTheCappedRateAndDatagramsArrive) {
  bool relay = GetParam();
  StartLobby();
  Process& h = StartHost();
  std::vector<std::string> extra = {"--auto-connect"};
  if (relay) extra.push_back("--relay");
  Process& a = StartPeer("alice", "client", "alice", extra);
  ASSERT_TRUE(a.WaitFor(std::string("CONNECTED relayed=") + (relay ? "1" : "0")));
  ASSERT_TRUE(h.WaitFor(std::string("CLIENT-CONNECTED user=alice relayed=") + (relay ? "1" : "0")));

  a.Send("datagrams 20");
  h.Send("datagrams 20");
  ASSERT_TRUE(h.WaitFor("DATAGRAM n=10 bytes=200"));
  ASSERT_TRUE(a.WaitFor("DATAGRAM n=10 bytes=200"));

  a.Send("stream 102400");
  ASSERT_TRUE(a.WaitFor("STREAM-QUEUED bytes=102400"));
  ASSERT_TRUE(h.WaitFor("STREAM channel=DataReliable bytes=16 ", 40s));
  std::vector<std::string> got;
  for (auto& l : h.OutLines())
    if (l.rfind("STREAM channel=", 0) == 0) got.push_back(l);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_NE(got[0].find("bytes=102400 ok=1"), std::string::npos) << got[0];
  EXPECT_NE(got[1].find("bytes=16 ok=1"), std::string::npos) << got[1];
  // 102400 bytes at 20480 bytes per second, the first 1 KB chunk sent at once: 4.95 s, within
  // 10 % of five seconds.
  long long ms = FieldT(got[0]) - FieldT(a.Line("STREAM-QUEUED"));
  EXPECT_GE(ms, 4500);
  EXPECT_LE(ms, 5500);
}

INSTANTIATE_TEST_SUITE_P(DirectAndRelayed, MultiProcessStream, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("Relayed") : std::string("Direct"); });

TEST_F(MultiProcessSession, PlayersSignInListAndJoinThroughAConnectFloodOnTheLobbyAndTheHost) {
  Process& lobby = StartLobby();
  Process& h = StartHost();
  // 250 requests a second to each port for 20 s, while a player comes in once a second.
  ConnectFlood flood({lobbyPort_, hostPort_}, 250);
  auto start = std::chrono::steady_clock::now();
  std::vector<std::string> failures;
  int attempts = 0;
  for (; std::chrono::steady_clock::now() - start < 20s; ++attempts) {
    std::this_thread::sleep_until(start + attempts * 1s);
    std::string r = JoinOnce("player" + std::to_string(attempts), 5s);
    if (!r.empty()) failures.push_back("attempt " + std::to_string(attempts) + ": " + r);
  }
  flood.Stop();
  EXPECT_GE(attempts, 15);
  EXPECT_TRUE(failures.empty()) << failures.size() << " of " << attempts << " failed, first " << failures.front();
  EXPECT_GE(flood.Sent(), 2u * 250 * 18);  // the flood ran at about its rate
  // No request drew more than one answer, and the filter answered only some of them.
  int most = 0;
  for (auto& [id, n] : flood.Answers()) most = std::max(most, n);
  EXPECT_EQ(most, 1);
  EXPECT_LT(flood.Answers().size(), flood.Sent() / 2);
  // Each service said what it dropped, once per ten seconds.
  for (Process* p : {&lobby, &h}) {
    std::string err = p->ErrText();
    size_t lines = 0;
    for (size_t at = err.find("] Dropped "); at != std::string::npos; at = err.find("] Dropped ", at + 1)) ++lines;
    EXPECT_GE(lines, 1u) << p->Name();
    EXPECT_LE(lines, 3u) << p->Name();
  }
  EXPECT_EQ(h.Count("CLIENT-CONNECTED"), static_cast<size_t>(attempts));
}

TEST_F(MultiProcessSession, LosingTheLobbyShutsEveryPeerDownWithTheLobbyReason) {
  Process& lobby = StartLobby();
  Process& h = StartHost();
  Process& a = StartPeer("alice", "client", "alice", {"--auto-connect"});
  Process& b = StartPeer("bob", "client", "bob");
  ASSERT_TRUE(a.WaitFor("CONNECTED"));
  ASSERT_TRUE(b.WaitFor("SESSION id="));

  lobby.Kill(SIGKILL);
  for (Process* p : {&h, &a, &b}) {
    EXPECT_TRUE(p->WaitFor("SHUTDOWN-BEGIN reason=LobbyConnectionLost", 30s)) << p->Name();
    EXPECT_TRUE(p->WaitFor("SHUTDOWN-DONE", 30s)) << p->Name();
  }
  // (The client may also see the host's own shutdown close its connection first: both sides
  // lose the lobby at about the same time.)

  // Starting again with no lobby fails the start the same way.
  b.Send("start-client");
  EXPECT_TRUE(b.WaitFor("SHUTDOWN-BEGIN reason=LobbyUnreachable", 30s));
  EXPECT_EQ(b.Count("READY"), 1u);
}

TEST_F(MultiProcessSession, AClientClaimingAnotherUsersIdIsRefused) {
  StartLobby();
  Process& h = StartHost();
  Process& a = StartPeer("alice", "client", "alice", {"--auto-connect"});
  ASSERT_TRUE(h.WaitFor("CLIENT-CONNECTED user=alice"));
  ASSERT_TRUE(a.WaitFor("CONNECTED"));

  // Signed in as bob, tells the host it is alice: the lobby does not confirm it.
  Process& forger = StartPeer("forger", "forger", "bob", {"--claim-user-id", "alice"});
  ASSERT_TRUE(forger.WaitFor("FORGER-SENT"));
  ASSERT_TRUE(forger.WaitFor("REFUSED none"));
  EXPECT_TRUE(h.WaitForErr("the lobby did not confirm its user id"));
  EXPECT_EQ(h.Count("CONNECT-REQUEST user=alice"), 1u);

  // Honest about its sign-in but writing alice into its connect token: the host's check of the
  // token against the confirmed id refuses it.
  Process& m = StartPeer("mallory", "client", "mallory", {"--auto-connect", "--token-user-id", "alice"});
  ASSERT_TRUE(m.WaitFor("REFUSED reason=2"));

  // A second device of alice (signed in as alice) meets the host's duplicate check.
  Process& a2 = StartPeer("alice2", "client", "alice", {"--auto-connect"});
  ASSERT_TRUE(a2.WaitFor("REFUSED reason=1"));
  EXPECT_EQ(h.Count("CLIENT-CONNECTED"), 1u);
}

}  // namespace
