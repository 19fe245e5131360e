// Several peers as processes: the lobby service, a host and clients of the headless game on
// loopback, hosting and joining from the command line. Each process's dump (its session part)
// is compared with the expected one under peers/ (written by peers/make_peer_files.py), and
// no process may log the session's search token.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/net/ProcessHarness.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace std::chrono_literals;
using floppet_test::TempFolder;

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream f(p);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

/// The session part of a dump: its "app", "player" and "dialog" lines, the player lines cut
/// after "local"/"remote", without the progress dialog's hiding.
std::vector<std::string> SessionLines(const std::string& dump) {
  std::vector<std::string> out;
  std::istringstream in(dump);
  for (std::string l; std::getline(in, l);) {
    if (l.rfind("player ", 0) == 0) {
      for (const char* w : {" local", " remote"})
        if (auto at = l.find(w); at != std::string::npos) l.resize(at + std::strlen(w));
      out.push_back(l);
    } else if (l.rfind("app ", 0) == 0 || (l.rfind("dialog ", 0) == 0 && l.rfind("dialog HideProgress", 0) != 0)) {
      out.push_back(l);
    }
  }
  return out;
}

/// The endings an expected file allows.
std::vector<std::vector<std::string>> Expected(const std::string& name) {
  std::vector<std::vector<std::string>> forms(1);
  std::istringstream in(ReadFile(std::filesystem::path(FLOPPET_PEER_FILES) / name));
  for (std::string l; std::getline(in, l);) {
    if (l == "--- or ---") forms.emplace_back();
    else if (!l.empty()) forms.back().push_back(l);
  }
  return forms;
}

/// The walk (forward, right) the dump shows for player `user`; nullopt when it shows none.
std::optional<std::pair<double, double>> Walk(const std::string& dump, const std::string& user) {
  std::istringstream in(dump);
  for (std::string l; std::getline(in, l);) {
    std::istringstream w(l);
    std::string kind, id, side, label;
    double forward = 0, right = 0;
    if (w >> kind >> id >> side >> label >> forward >> right && kind == "player" && id == user && label == "walk")
      return std::make_pair(forward, right);
  }
  return std::nullopt;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

class PeerHarness : public testing::Test {
 protected:
  void SetUp() override {
    lobbyPort_ = nettest::FreePorts(1).front();
    lobby_ = std::make_unique<nettest::Process>(
        "lobby", dir_.Path().string(),
        std::vector<std::string>{FLOPPET_LOBBY_PROGRAM, "--port", std::to_string(lobbyPort_), "--bind", "127.0.0.1"});
    ASSERT_TRUE(lobby_->WaitForErr("[LOBBY] Listening", 10s)) << lobby_->ErrText();
  }
  void TearDown() override {
    for (auto& p : peers_) p->Stop();
    if (lobby_) lobby_->Stop();
  }

  /// A headless game named `user`; `role`: {"--host"} or {"--join", token}.
  nettest::Process& Peer(const std::string& user, std::vector<std::string> role, bool walk = false) {
    std::vector<std::string> argv = {FLOPPET_EXE, "--headless", "--scene", "Intro", "--user", user, "--lobby",
                                     "127.0.0.1:" + std::to_string(lobbyPort_), "--host-port", "0", "--dump", DumpPath(user)};
    argv.insert(argv.end(), role.begin(), role.end());
    if (walk) {
      argv.push_back("--script");
      argv.push_back(std::string(FLOPPET_PEER_FILES) + "/walk.keys");
    }
    peers_.push_back(std::make_unique<nettest::Process>(
        user, dir_.Path().string(), argv, std::vector<std::string>{"FLOPPET_DATA_DIR=" + (dir_.Path() / user).string()}));
    return *peers_.back();
  }
  std::string DumpPath(const std::string& user) const { return (dir_.Path() / (user + ".dump")).string(); }
  std::string TokenPath() const { return (dir_.Path() / "token").string(); }

  /// Starts the host and waits until its session is up; its search token.
  std::string Host() {
    nettest::Process& host = Peer("hostu", {"--host", "--token-file", TokenPath()});
    std::string token;
    nettest::PollUntil([&] { return std::filesystem::exists(TokenPath()); }, 60s);
    token = ReadFile(TokenPath());
    EXPECT_EQ(token.size(), 12u) << host.ErrText();
    return token;
  }
  nettest::Process& Join(const std::string& user, const std::string& token, bool walk = false) {
    nettest::Process& p = Peer(user, {"--join", token}, walk);
    EXPECT_TRUE(p.WaitForErr("[APP] Joined a session", 60s)) << p.ErrText();
    return p;
  }

  /// Ends the processes as a user would (SIGTERM), all at once: each writes its dump before it
  /// could hear of another's leaving.
  void StopTogether(const std::vector<nettest::Process*>& ps) {
    for (nettest::Process* p : ps) p->Kill(SIGTERM);
    for (nettest::Process* p : ps) p->Stop();
  }
  /// Ends the process (SIGTERM) unless it has ended, then compares its dump with `expected`.
  void StopAndCheck(nettest::Process& p, const std::string& expected) {
    p.Stop();
    const auto got = SessionLines(ReadFile(DumpPath(p.Name())));
    const auto forms = Expected(expected);
    bool match = false;
    for (const auto& f : forms) match = match || f == got;
    EXPECT_TRUE(match) << p.Name() << " dumped\n" << Joined(got) << "expected (" << expected << ")\n" << Joined(forms.front())
                       << "log:\n" << p.ErrText();
  }

  /// No log of any process holds `secret`.
  void ExpectNotLogged(const std::string& secret) {
    ASSERT_FALSE(secret.empty());
    std::vector<nettest::Process*> all = {lobby_.get()};
    for (auto& p : peers_) all.push_back(p.get());
    for (nettest::Process* p : all) {
      EXPECT_EQ(p->ErrText().find(secret), std::string::npos) << p->Name() << " logged the search token";
      for (const auto& l : p->OutLines()) EXPECT_EQ(l.find(secret), std::string::npos) << p->Name();
    }
  }

  TempFolder dir_;
  uint16_t lobbyPort_ = 0;
  std::unique_ptr<nettest::Process> lobby_;
  std::vector<std::unique_ptr<nettest::Process>> peers_;
};

TEST_F(PeerHarness, ThreeClientsListJoinAndSpawnAndTheFourthOfAFourPlayerLobbyIsRefused) {
  const std::string token = Host();
  ASSERT_FALSE(token.empty());
  std::vector<nettest::Process*> clients;
  // c1 holds the stick forward from its 30th frame on; the others leave it alone.
  for (const char* c : {"c1", "c2", "c3"}) clients.push_back(&Join(c, token, std::string(c) == "c1"));
  nettest::Process& host = *peers_.front();
  // Every client is in every peer's player list before anyone stops.
  ASSERT_TRUE(nettest::PollUntil([&] { return host.ErrText().find("Connected to client c3") != std::string::npos; }, 30s));
  nettest::Process& fourth = Peer("c4", {"--join", token});
  EXPECT_TRUE(fourth.WaitForErr("LobbyFull", 60s)) << fourth.ErrText();
  ExpectNotLogged(token);
  StopTogether({&host, clients[0], clients[1], clients[2], &fourth});
  StopAndCheck(fourth, "full-c4.expected");
  for (nettest::Process* c : clients) StopAndCheck(*c, "full-" + c->Name() + ".expected");
  StopAndCheck(host, "full-host.expected");
  // The host steps c1's figure with the input c1's Moves carried: full walk, quantised to 8 bits.
  const std::string hostDump = ReadFile(DumpPath("hostu"));
  const auto walker = Walk(hostDump, "c1"), still = Walk(hostDump, "c2");
  ASSERT_TRUE(walker && still) << hostDump;
  EXPECT_DOUBLE_EQ(walker->first, 0.992188);
  EXPECT_DOUBLE_EQ(walker->second, 0.0);
  EXPECT_DOUBLE_EQ(still->first, 0.0);
}

TEST_F(PeerHarness, LosingTheLobbyEndsTheSessionOnHostAndClient) {
  const std::string token = Host();
  ASSERT_FALSE(token.empty());
  nettest::Process& client = Join("c1", token);
  nettest::Process& host = *peers_.front();
  lobby_->Kill(SIGKILL);
  EXPECT_TRUE(host.WaitForErr("unexpected Skiff shutdown (app state: ServerLobby)", 60s)) << host.ErrText();
  EXPECT_TRUE(nettest::PollUntil(
      [&] {
        const std::string log = client.ErrText();
        return log.find("unexpected Skiff shutdown (app state: ClientLobby)") != std::string::npos ||
               log.find("[SKIFF] LeaveGame") != std::string::npos;
      },
      60s))
      << client.ErrText();
  StopTogether({&client, &host});
  StopAndCheck(client, "lobbygone-c1.expected");
  StopAndCheck(host, "lobbygone-host.expected");
}

TEST_F(PeerHarness, LosingTheHostShowsTheClientTheConnectionLost) {
  const std::string token = Host();
  ASSERT_FALSE(token.empty());
  nettest::Process& client = Join("c1", token);
  peers_.front()->Kill(SIGKILL);
  EXPECT_TRUE(client.WaitForErr("[SKIFF] LeaveGame", 60s)) << client.ErrText();
  StopAndCheck(client, "hostgone-c1.expected");
  ExpectNotLogged(token);
}

}  // namespace
