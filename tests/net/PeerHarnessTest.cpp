// Several peers as processes: the lobby service, a host and clients of the headless game on
// loopback, hosting and joining from the command line, the host's console typed on its standard
// input. Each process's dump (its session part)
// is compared with the expected one under peers/ (written by peers/make_peer_files.py), and
// no process may log the session's search token; every figure part a client shows is where the
// host has it.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <thread>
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
#include "tests/net/LobbyProcesses.h"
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

/// The session part of a dump: its "app", "scene", "player" and "dialog" lines, the player lines cut
/// after "local"/"remote", without the progress dialog's hiding.
std::vector<std::string> SessionLines(const std::string& dump) {
  std::vector<std::string> out;
  std::istringstream in(dump);
  for (std::string l; std::getline(in, l);) {
    if (l.rfind("player ", 0) == 0) {
      for (const char* w : {" local", " remote"})
        if (auto at = l.find(w); at != std::string::npos) l.resize(at + std::strlen(w));
      out.push_back(l);
    } else if (l.rfind("app ", 0) == 0 || l.rfind("scene ", 0) == 0 || (l.rfind("dialog ", 0) == 0 && l.rfind("dialog HideProgress", 0) != 0)) {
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

/// A part's world pose as dumped: position, rotation (x, y, z, w).
struct PartPose {
  std::array<double, 3> p;
  std::array<double, 4> q;
  /// The world point of `local` (a point in the part's frame).
  std::array<double, 3> Point(const std::array<double, 3>& v) const {
    // v + 2w (u x v) + 2 u x (u x v), u the rotation's vector part.
    const auto cross = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
      return std::array<double, 3>{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    };
    const std::array<double, 3> u = {q[0], q[1], q[2]};
    const auto uv = cross(u, v), uuv = cross(u, uv);
    return {p[0] + v[0] + 2 * (q[3] * uv[0] + uuv[0]), p[1] + v[1] + 2 * (q[3] * uv[1] + uuv[1]),
            p[2] + v[2] + 2 * (q[3] * uv[2] + uuv[2])};
  }
};

double Distance(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

/// The world poses of every figure part in a dump, under "Player <net id>/<part>" (the ball is
/// the figure's root, "Floppet"): the same key on every peer of a session.
std::map<std::string, PartPose> FigureParts(const std::string& dump) {
  std::map<std::string, PartPose> parts;
  std::istringstream in(dump);
  for (std::string l; std::getline(in, l);) {
    // "<path> x y z  qx qy qz qw": the path may hold spaces, the seven numbers do not.
    size_t end = l.size();
    std::vector<std::string> numbers;
    while (numbers.size() < 7) {
      const size_t space = l.find_last_of(' ', end - 1);
      if (space == std::string::npos || space == 0) break;
      if (space + 1 < end) numbers.insert(numbers.begin(), l.substr(space + 1, end - space - 1));
      end = space;
    }
    if (numbers.size() < 7) continue;
    const std::string path = l.substr(0, l.find_last_not_of(' ', end) + 1);
    const size_t player = path.find("Player ");
    const size_t figure = path.find("/Floppet", player == std::string::npos ? 0 : player);
    if (player == std::string::npos || figure == std::string::npos) continue;
    const std::string id = path.substr(player, path.find('/', player) - player);
    const std::string part = path.substr(path.find_last_of('/') + 1);
    PartPose& pose = parts[id + "/" + part];
    for (size_t i = 0; i < 3; ++i) pose.p[i] = std::strtod(numbers[i].c_str(), nullptr);
    for (size_t i = 0; i < 4; ++i) pose.q[i] = std::strtod(numbers[3 + i].c_str(), nullptr);
  }
  return parts;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

class PeerHarness : public LobbyProcesses {
 protected:
  /// A headless game named `user`; `role`: {"--host"} or {"--join", token}; `keys`: a key script
  /// under peers/, or none.
  nettest::Process& Peer(const std::string& user, std::vector<std::string> role, const std::string& keys = "",
                         std::vector<std::string> env = {}) {
    std::vector<std::string> argv = {FLOPPET_EXE, "--headless", "--scene", "Intro", "--user", user, "--lobby",
                                     "127.0.0.1:" + std::to_string(lobbyPort_), "--host-port", "0", "--dump", DumpPath(user)};
    argv.insert(argv.end(), role.begin(), role.end());
    if (!keys.empty()) {
      argv.push_back("--script");
      argv.push_back(std::string(FLOPPET_PEER_FILES) + "/" + keys);
    }
    env.push_back("FLOPPET_DATA_DIR=" + (dir_.Path() / user).string());
    // A runtime folder each: a launch with a link would otherwise hand it to another peer.
    env.push_back("FLOPPET_RUNTIME_DIR=" + (dir_.Path() / (user + ".run")).string());
    peers_.push_back(std::make_unique<nettest::Process>(user, dir_.Path().string(), argv, env));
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
  nettest::Process& Join(const std::string& user, const std::string& token, const std::string& keys = "",
                         std::vector<std::string> env = {}) {
    nettest::Process& p = Peer(user, {"--join", token}, keys, std::move(env));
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

  /// Until every process has logged `line` (each within the time-out).
  void AllLog(const std::vector<nettest::Process*>& ps, const std::string& line) {
    for (nettest::Process* p : ps) EXPECT_TRUE(p->WaitForErr(line, 60s)) << p->Name() << " never logged " << line << "\n" << p->ErrText();
  }

  /// The game's assets as they stand, but for the level scene `scene`, whose network hash is
  /// changed: another version of that level. The folder to point FLOPPET_ASSETS at.
  std::string AssetsWithChangedLevel(const std::string& scene) {
    namespace fs = std::filesystem;
    const fs::path source = FLOPPET_ASSETS_DIR, copy = dir_.Path() / "assets";
    fs::create_directories(copy / "scenes");
    for (const auto& e : fs::directory_iterator(source))
      if (e.path().filename() != "scenes") fs::create_directory_symlink(e.path(), copy / e.path().filename());
    for (const auto& e : fs::directory_iterator(source / "scenes"))
      if (e.path().filename() != scene + ".json") fs::create_symlink(e.path(), copy / "scenes" / e.path().filename());
    std::string text = ReadFile(source / "scenes" / (scene + ".json"));
    const size_t at = text.find("\"netHash\": ");
    EXPECT_NE(at, std::string::npos) << scene << " has no network hash";
    if (at != std::string::npos) {
      const size_t from = at + std::strlen("\"netHash\": "), to = text.find_first_not_of("-0123456789", from);
      const std::string other = text.compare(from, to - from, "12345") == 0 ? "54321" : "12345";
      text.replace(from, to - from, other);
    }
    std::ofstream(copy / "scenes" / (scene + ".json")) << text;
    return copy.string();
  }

};

TEST_F(PeerHarness, ThreeClientsListJoinAndSpawnAndTheFourthOfAFourPlayerLobbyIsRefused) {
  const std::string token = Host();
  ASSERT_FALSE(token.empty());
  std::vector<nettest::Process*> clients;
  // c1 holds the stick forward from its 30th frame on; the others leave it alone.
  for (const char* c : {"c1", "c2", "c3"}) clients.push_back(&Join(c, token, std::string(c) == "c1" ? "walk.keys" : ""));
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

// The invitation path: a game launched with the host's link (a public lobby: no password)
// lists the lobbies with its search token and joins the host's.
TEST_F(PeerHarness, AGameLaunchedWithAnInvitationLinkJoinsThatLobby) {
  const std::string token = Host();
  ASSERT_FALSE(token.empty());
  nettest::Process& host = *peers_.front();
  nettest::Process& client = Peer("c1", {"floppetkeelo://connect?s=" + token + "&p="});
  EXPECT_TRUE(client.WaitForErr("[MobileDeepLink] Searchtoken: " + token, 60s)) << client.ErrText();
  EXPECT_TRUE(client.WaitForErr("[APP] Joined a session", 60s)) << client.ErrText();
  EXPECT_TRUE(host.WaitForErr("Connected to client c1", 30s)) << host.ErrText();
  // A link of another form joins nothing and names no part of itself.
  nettest::Process& bad = Peer("c2", {"floppetkeelo://connect?s=" + token + "-x&p=secret1"});
  EXPECT_TRUE(bad.WaitForErr("[MobileDeepLink] Received deeplink with incorrect format", 60s)) << bad.ErrText();
  std::this_thread::sleep_for(2s);
  EXPECT_EQ(bad.ErrText().find("[APP] Joined a session"), std::string::npos) << bad.ErrText();
  EXPECT_EQ(bad.ErrText().find("secret1"), std::string::npos) << bad.ErrText();
  StopTogether({&client, &bad, &host});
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

TEST_F(PeerHarness, AClientShowsEveryPartOfEveryFigureWhereTheHostHasIt) {
  const std::string token = Host();
  ASSERT_FALSE(token.empty());
  // c1 walks for two seconds, then stands; the host's own figure stands from its spawn on.
  nettest::Process& client = Join("c1", token, "walkstop.keys");
  nettest::Process& host = *peers_.front();
  ASSERT_TRUE(nettest::PollUntil([&] { return host.ErrText().find("Connected to client c1") != std::string::npos; }, 30s));
  // Time for the walk and for the walker to come to rest (checked below, so a slow run fails
  // plainly instead of comparing a moving figure across the client's render lag). A loaded
  // machine steps the peers slower than real time, so the wait leaves the arms time to settle.
  std::this_thread::sleep_for(12s);
  StopTogether({&host, &client});
  const std::string hostDump = ReadFile(DumpPath("hostu")), clientDump = ReadFile(DumpPath("c1"));
  const auto walker = Walk(hostDump, "c1");
  ASSERT_TRUE(walker && walker->first == 0.0) << "c1 still walked when the peers stopped\n" << hostDump;

  // Quantisation costs at most a millimetre (positions over +-4000 in 23 bits, rotations in 12
  // bits a component); the figure's soft joints let a loaded part sit up to about 3 cm off its
  // parent's anchor, down a chain. So 4 cm. A hand or a foot keeps its spawn turn on the client
  // (its rotation is not sent): its joint point is held as tightly, its centre may swing by
  // twice the anchor's length on top.
  constexpr double kTolerance = 0.04;
  const std::map<std::string, std::array<double, 3>> anchors = {
      {"leftHand", {0.07, 0, 0}}, {"rightHand", {-0.07, 0, 0}}, {"leftFoot", {0, 0.09, -0.05}}, {"rightFoot", {0, 0.09, -0.05}}};
  const auto onHost = FigureParts(hostDump), onClient = FigureParts(clientDump);
  EXPECT_EQ(onHost.size(), 2u * 17u) << "both figures with their seventeen parts\n" << hostDump;
  EXPECT_EQ(onClient.size(), onHost.size()) << clientDump;
  for (const auto& [key, h] : onHost) {
    SCOPED_TRACE(key);
    auto c = onClient.find(key);
    ASSERT_NE(c, onClient.end());
    double tolerance = kTolerance;
    if (auto a = anchors.find(key.substr(key.find('/') + 1)); a != anchors.end()) {
      EXPECT_LT(Distance(c->second.Point(a->second), h.Point(a->second)), kTolerance);
      tolerance += 2 * std::hypot(a->second[0], a->second[1], a->second[2]);
    }
    EXPECT_LT(Distance(c->second.p, h.p), tolerance);
  }
}

TEST_F(PeerHarness, TheHostTakesTwoClientsFromTheLobbyIntoALevelAndOnToTheNext) {
  const std::string token = Host();
  ASSERT_FALSE(token.empty());
  nettest::Process& host = *peers_.front();
  EXPECT_TRUE(host.WaitForErr("[APP] In the lobby as the host", 30s)) << host.ErrText();
  // Join waits until each client has loaded the lobby.
  nettest::Process& c1 = Join("c1", token);
  nettest::Process& c2 = Join("c2", token);
  ASSERT_TRUE(nettest::PollUntil([&] { return host.ErrText().find("Connected to client c2") != std::string::npos; }, 30s));
  // The host's console: everybody starts level 0 (Intro); each client loads it and plays once
  // the host has confirmed it with the same hash.
  host.Send("startlevel 0");
  AllLog({&host}, "[APP] Playing level 0 as the host");
  AllLog({&c1, &c2}, "[APP] Playing level 0");
  // Mid-play the host moves on to level 1 (Push): the clients come along.
  host.Send("startlevel 1");
  AllLog({&host}, "[APP] Playing level 1 as the host");
  AllLog({&c1, &c2}, "[APP] Playing level 1");
  StopTogether({&host, &c1, &c2});
  StopAndCheck(host, "levels-host.expected");
  StopAndCheck(c1, "levels-c1.expected");
  StopAndCheck(c2, "levels-c2.expected");
  for (nettest::Process* p : {&host, &c1, &c2}) {
    EXPECT_EQ(p->ErrText().find("Exiting wrong app state"), std::string::npos) << p->Name();
    EXPECT_EQ(p->ErrText().find("IncompatibleLevel"), std::string::npos) << p->Name();
  }
  ExpectNotLogged(token);
}

TEST_F(PeerHarness, AClientWithAnotherVersionOfTheLevelLeavesWithIncompatibleLevel) {
  const std::string assets = AssetsWithChangedLevel("Intro");
  const std::string token = Host();
  ASSERT_FALSE(token.empty());
  nettest::Process& host = *peers_.front();
  nettest::Process& client = Join("c1", token, "", {"FLOPPET_ASSETS=" + assets});
  ASSERT_TRUE(nettest::PollUntil([&] { return host.ErrText().find("Connected to client c1") != std::string::npos; }, 30s));
  host.Send("startlevel 0");
  AllLog({&host}, "[APP] Playing level 0 as the host");
  AllLog({&client}, "[APP] Left the session: IncompatibleLevel");
  EXPECT_EQ(client.ErrText().find("[APP] Playing level"), std::string::npos) << "never played the other version";
  // The host notices the client go.
  ASSERT_TRUE(nettest::PollUntil([&] { return host.ErrText().find("Disconnected") != std::string::npos; }, 30s))
      << host.ErrText();
  StopTogether({&host, &client});
  StopAndCheck(client, "changed-c1.expected");
  StopAndCheck(host, "changed-host.expected");
}

/// How often the process's log holds `text`.
size_t LogCount(const nettest::Process& p, const std::string& text) {
  const std::string log = p.ErrText();
  size_t n = 0;
  for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size())) ++n;
  return n;
}

/// How long after `since` the process logged `text` once more than `before` times (polled);
/// nullopt when it did not within the time-out.
std::optional<std::chrono::duration<double>> SecondsUntilLogged(const nettest::Process& p, const std::string& text, size_t before,
                                                                  std::chrono::steady_clock::time_point since) {
  if (!nettest::PollUntil([&] { return LogCount(p, text) > before; }, 30s)) return std::nullopt;
  return std::chrono::steady_clock::now() - since;
}

// Quitting says goodbye: a client's seat is free at once, so the next joiner takes it.
TEST_F(PeerHarness, AClientThatQuitsLeavesTheHostAtOnceAndANewClientTakesItsSeat) {
  const std::string token = Host();
  ASSERT_FALSE(token.empty());
  nettest::Process& host = *peers_.front();
  std::vector<nettest::Process*> clients;
  for (const char* c : {"c1", "c2", "c3"}) clients.push_back(&Join(c, token));
  ASSERT_TRUE(nettest::PollUntil([&] { return host.ErrText().find("Connected to client c3") != std::string::npos; }, 30s));
  const size_t gone = LogCount(host, "[SKIFF] Disconnected");
  const auto quit = std::chrono::steady_clock::now();
  clients[2]->Kill(SIGTERM);
  const auto after = SecondsUntilLogged(host, "[SKIFF] Disconnected", gone, quit);
  ASSERT_TRUE(after) << host.ErrText();
  EXPECT_LT(after->count(), 1.5) << "the host heard the goodbye";
  std::printf("the host saw the client leave %.3f s after its quit\n", after->count());
  clients[2]->Stop();
  nettest::Process& fourth = Join("c4", token);
  EXPECT_TRUE(host.WaitForErr("Connected to client c4", 30s)) << host.ErrText();
  EXPECT_EQ(fourth.ErrText().find("LobbyFull"), std::string::npos) << fourth.ErrText();
  StopTogether({&host, clients[0], clients[1], &fourth});
}

TEST_F(PeerHarness, AHostThatQuitsIsSeenLeavingByItsClientsAtOnce) {
  const std::string token = Host();
  ASSERT_FALSE(token.empty());
  nettest::Process& host = *peers_.front();
  nettest::Process& c1 = Join("c1", token);
  nettest::Process& c2 = Join("c2", token);
  ASSERT_TRUE(nettest::PollUntil([&] { return host.ErrText().find("Connected to client c2") != std::string::npos; }, 30s));
  const size_t before1 = LogCount(c1, "[SKIFF] Disconnected"), before2 = LogCount(c2, "[SKIFF] Disconnected");
  const auto quit = std::chrono::steady_clock::now();
  host.Kill(SIGTERM);
  for (auto [client, before] : {std::pair{&c1, before1}, std::pair{&c2, before2}}) {
    const auto after = SecondsUntilLogged(*client, "[SKIFF] Disconnected", before, quit);
    ASSERT_TRUE(after) << client->Name() << "\n" << client->ErrText();
    EXPECT_LT(after->count(), 1.5) << client->Name() << " heard the host's goodbye";
    std::printf("%s saw the host leave %.3f s after its quit\n", client->Name().c_str(), after->count());
  }
  EXPECT_TRUE(host.ErrText().find("the session had not stopped") == std::string::npos) << host.ErrText();
  StopTogether({&c1, &c2});
}

// A host that dies mid-level (no goodbye: killed) leaves every client in the menu with the
// connection-lost dialog, the one with its pause screen open too.
TEST_F(PeerHarness, AHostKilledInALevelLeavesEachClientInTheMenuWithTheConnectionLost) {
  const std::string token = Host();
  ASSERT_FALSE(token.empty());
  nettest::Process& host = *peers_.front();
  nettest::Process& paused = Join("c1", token, "pause.keys");
  nettest::Process& playing = Join("c2", token);
  ASSERT_TRUE(nettest::PollUntil([&] { return host.ErrText().find("Connected to client c2") != std::string::npos; }, 30s));
  host.Send("startlevel 0");
  AllLog({&paused, &playing}, "[APP] Playing level 0");
  // c1's script opens its pause screen half a second into the level.
  std::this_thread::sleep_for(3s);
  host.Kill(SIGKILL);
  for (nettest::Process* c : {&paused, &playing}) {
    EXPECT_TRUE(c->WaitForErr("[SKIFF] LeaveGame", 60s)) << c->Name() << "\n" << c->ErrText();
    c->Stop();
    const auto lines = SessionLines(ReadFile(DumpPath(c->Name())));
    SCOPED_TRACE(c->Name() + " dumped\n" + Joined(lines));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "app Menu");
    EXPECT_EQ(lines.back(), "dialog ConnectionLost(false)");
    EXPECT_EQ(c->ErrText().find("Exiting wrong app state"), std::string::npos);
    EXPECT_EQ(c->ErrText().find("Wrong state"), std::string::npos);
  }
  EXPECT_EQ(ReadFile(DumpPath("c1")).find("menu MultiplayerPauseMenu"), std::string::npos) << "the pause screen went with the level";
}

}  // namespace
