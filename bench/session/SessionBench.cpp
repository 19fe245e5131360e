// What a real session costs: the lobby service, a headless host and three headless clients of the
// game as processes on loopback, four figures, first standing in the lobby, then in the tumbler
// level (scenes/test/Tumbler.json, played as level 1 from a copy of the assets): a rocking drum
// that tumbles a hundred replicated crates. Every figure comes from the transport's own counters
// (the "nettraffic" console command of each process) and the host's CPU time from /proc.
//
// Before it prints anything it checks that the session ran: the three clients joined and played
// the level, each client's crates left their start places and stand where the host has them.
//
// Prints, per client (the mean over the three clients, the worst one in brackets):
//   moving: N kbit/s per client        crates tumbling, figures standing
//   idle figures: N kbit/s per client  the four figures standing in the lobby
//   largest datagram: N bytes          the largest the host sent during the session
//   datagrams: N per step per client   while the crates tumble
//   host step: N ms                    the host's CPU time over its physics steps, crates tumbling
// each with the goal and a ratio (ours over the goal). FLOPPET_SESSION_LOGS=DIR keeps each
// process's log there.
#include <unistd.h>

#include <array>
#include <csignal>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/json/JsonValue.h"
#include "tests/engine/net/ProcessHarness.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr double kStepSeconds = 0.02;
constexpr double kMovingGoalKbit = 256, kIdleGoalKbit = 16, kHostStepGoalMs = 2.5;
// The largest datagram that crosses loopback and the relay in one UDP packet: ENet's MTU (1400)
// less its header and fragment command, less the session layer's framing of a relayed datagram.
constexpr double kPathLimitBytes = 1347;

std::string ReadFile(const fs::path& p) {
  std::ifstream f(p);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

/// One "[NET] traffic ..." line.
struct Traffic {
  double step = 0, sent = 0, sentDatagrams = 0, largestSent = 0, reliableSent = 0;
  double received = 0, receivedDatagrams = 0, largestReceived = 0, reliableReceived = 0;
  bool ok = false;
};

Traffic ParseTraffic(const std::string& line) {
  Traffic t;
  const size_t at = line.find("[NET] traffic step ");
  if (at == std::string::npos) return t;
  std::istringstream in(line.substr(at + std::string("[NET] traffic ").size()));
  std::string w[11];
  in >> w[0] >> t.step >> w[1] >> t.sentDatagrams >> w[2] >> t.sent >> w[3] >> w[4] >> t.largestSent >> w[5] >> t.reliableSent >>
      w[6] >> t.receivedDatagrams >> w[7] >> t.received >> w[8] >> w[9] >> t.largestReceived >> w[10] >> t.reliableReceived;
  t.ok = !in.fail();
  return t;
}

/// User plus system CPU seconds of a process so far.
double CpuSeconds(pid_t pid) {
  std::istringstream in(ReadFile("/proc/" + std::to_string(pid) + "/stat"));
  std::string s;
  std::getline(in, s);
  const size_t close = s.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(s.substr(close + 2));
  std::vector<std::string> f;
  for (std::string x; fields >> x;) f.push_back(x);
  if (f.size() < 13) return 0;
  return (std::stod(f[11]) + std::stod(f[12])) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

/// The world positions of the crates in a dump ("Tumbler/Crates/CrateN x y z  qx qy qz qw").
std::map<std::string, std::array<double, 3>> CratesInDump(const std::string& dump) {
  std::map<std::string, std::array<double, 3>> out;
  std::istringstream in(dump);
  for (std::string l; std::getline(in, l);) {
    if (l.rfind("Tumbler/Crates/Crate", 0) != 0) continue;
    std::istringstream w(l);
    std::string name, x, y, z;
    if (w >> name >> x >> y >> z) out[name] = {std::strtod(x.c_str(), nullptr), std::strtod(y.c_str(), nullptr), std::strtod(z.c_str(), nullptr)};
  }
  return out;
}

/// The crates' start positions in the level file.
std::map<std::string, std::array<double, 3>> CratesInLevel(const fs::path& level) {
  std::map<std::string, std::array<double, 3>> out;
  auto doc = engine::JsonValue::Parse(ReadFile(level));
  if (!doc) return out;
  for (const auto& root : doc->Find("objects")->Items())
    for (const auto& child : root.Find("children")->Items()) {
      const auto* name = child.Find("name");
      if (!name || !name->AsString() || *name->AsString() != "Crates") continue;
      for (const auto& crate : child.Find("children")->Items()) {
        const auto& p = crate.Find("position")->Items();
        out["Tumbler/Crates/" + *crate.Find("name")->AsString()] = {*p[0].AsDouble(), *p[1].AsDouble(), *p[2].AsDouble()};
      }
    }
  return out;
}

double Distance(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

class Session {
 public:
  Session() {
    lobbyPort_ = nettest::FreePorts(1).front();
    lobby_ = std::make_unique<nettest::Process>(
        "lobby", dir_.Path().string(),
        std::vector<std::string>{FLOPPET_LOBBY_PROGRAM, "--port", std::to_string(lobbyPort_), "--bind", "127.0.0.1"});
    MakeAssets();
  }
  ~Session() {
    for (auto& p : peers_) p->Stop();
    lobby_->Stop();
  }
  bool LobbyUp() { return lobby_->WaitForErr("[LOBBY] Listening", 10s); }

  nettest::Process& Peer(const std::string& user, std::vector<std::string> role) {
    std::vector<std::string> argv = {FLOPPET_EXE, "--headless", "--scene", "Intro", "--user", user, "--lobby",
                                     "127.0.0.1:" + std::to_string(lobbyPort_), "--host-port", "0",
                                     // the poses only: the step-by-step record of a test run is not the game's cost
                                     "--dump-poses", DumpPath(user)};
    argv.insert(argv.end(), role.begin(), role.end());
    std::vector<std::string> env = {"FLOPPET_DATA_DIR=" + (dir_.Path() / user).string(),
                                    "FLOPPET_RUNTIME_DIR=" + (dir_.Path() / (user + ".run")).string(),
                                    "FLOPPET_ASSETS=" + (dir_.Path() / "assets").string()};
    peers_.push_back(std::make_unique<nettest::Process>(user, dir_.Path().string(), argv, env));
    return *peers_.back();
  }
  std::string DumpPath(const std::string& user) const { return (dir_.Path() / (user + ".dump")).string(); }
  std::string TokenPath() const { return (dir_.Path() / "token").string(); }

  /// Every process logs its counters; waits for each new line.
  std::vector<Traffic> Sample(const std::vector<nettest::Process*>& ps) {
    std::vector<size_t> before;
    for (auto* p : ps) before.push_back(TrafficLines(*p).size());
    for (auto* p : ps) p->Send("nettraffic");
    std::vector<Traffic> out;
    for (size_t i = 0; i < ps.size(); ++i) {
      std::vector<std::string> lines;
      nettest::PollUntil([&] { return (lines = TrafficLines(*ps[i])).size() > before[i]; }, 20s);
      out.push_back(lines.size() > before[i] ? ParseTraffic(lines.back()) : Traffic{});
    }
    return out;
  }
  static std::vector<std::string> TrafficLines(const nettest::Process& p) {
    std::vector<std::string> lines;
    std::istringstream in(p.ErrText());
    for (std::string l; std::getline(in, l);)
      if (l.find("[NET] traffic step ") != std::string::npos) lines.push_back(l);
    return lines;
  }

 private:
  /// The game's assets with the tumbler level in Push's place (level 1 of the session).
  void MakeAssets() {
    const fs::path source = FLOPPET_ASSETS_DIR, copy = dir_.Path() / "assets";
    fs::create_directories(copy / "scenes");
    for (const auto& e : fs::directory_iterator(source))
      if (e.path().filename() != "scenes") fs::create_directory_symlink(e.path(), copy / e.path().filename());
    for (const auto& e : fs::directory_iterator(source / "scenes"))
      if (e.path().filename() != "Push.json") fs::create_symlink(e.path(), copy / "scenes" / e.path().filename());
    fs::create_symlink(source / "scenes/test/Tumbler.json", copy / "scenes/Push.json");
  }

  floppet_test::TempFolder dir_;
  uint16_t lobbyPort_ = 0;
  std::unique_ptr<nettest::Process> lobby_;
  std::vector<std::unique_ptr<nettest::Process>> peers_;
};

/// The mean and the largest per-client rate over a window (received payload, datagrams and
/// reliable, over each client's own steps).
/// a[0] and b[0] are the host's.
std::pair<double, double> ClientKbit(const std::vector<Traffic>& a, const std::vector<Traffic>& b) {
  double sum = 0, worst = 0;
  for (size_t i = 1; i < a.size(); ++i) {
    const double bytes = (b[i].received + b[i].reliableReceived) - (a[i].received + a[i].reliableReceived);
    const double seconds = (b[i].step - a[i].step) * kStepSeconds;
    const double kbit = seconds > 0 ? bytes * 8 / seconds / 1000 : 0;
    sum += kbit;
    worst = std::max(worst, kbit);
  }
  return {sum / static_cast<double>(a.size() - 1), worst};
}

/// A progress line on standard error with the seconds since the start.
void Progress(const std::string& what) {
  static const auto start = std::chrono::steady_clock::now();
  std::fprintf(stderr, "[%6.1f s] %s\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), what.c_str());
}

int Fail(const std::string& why, const std::vector<nettest::Process*>& ps) {
  std::fprintf(stderr, "session bench: %s\n", why.c_str());
  for (auto* p : ps) {
    const std::string log = p->ErrText();
    std::fprintf(stderr, "--- %s (last of its log)\n%s\n", p->Name().c_str(), log.substr(log.size() > 3000 ? log.size() - 3000 : 0).c_str());
  }
  return 1;
}

int Run(double settleSeconds, double windowSeconds) {
  Session s;
  if (!s.LobbyUp()) return Fail("the lobby service did not start", {});
  nettest::Process& host = s.Peer("hostu", {"--host", "--token-file", s.TokenPath()});
  if (!nettest::PollUntil([&] { return fs::exists(s.TokenPath()) && !ReadFile(s.TokenPath()).empty(); }, 60s))
    return Fail("the host never hosted", {&host});
  const std::string token = ReadFile(s.TokenPath());
  if (!host.WaitForErr("[APP] In the lobby as the host", 60s)) return Fail("the host never reached its lobby", {&host});
  std::vector<nettest::Process*> clients;
  for (const char* c : {"c1", "c2", "c3"}) {
    nettest::Process& p = s.Peer(c, {"--join", token});
    if (!p.WaitForErr("[APP] Joined a session", 60s)) return Fail(std::string(c) + " never joined", {&host, &p});
    clients.push_back(&p);
  }
  if (!nettest::PollUntil([&] { return host.ErrText().find("Connected to client c3") != std::string::npos; }, 30s))
    return Fail("the host never had all three clients", {&host});
  std::vector<nettest::Process*> all = {&host, clients[0], clients[1], clients[2]};
  Progress("three clients joined");

  // The four figures stand in the lobby.
  std::this_thread::sleep_for(std::chrono::duration<double>(settleSeconds));
  const auto idle0 = s.Sample(all);
  std::this_thread::sleep_for(std::chrono::duration<double>(windowSeconds));
  const auto idle1 = s.Sample(all);

  Progress("idle figures measured");
  host.Send("startlevel 1");
  if (!host.WaitForErr("[APP] Playing level 1 as the host", 60s)) return Fail("the host never played the level", all);
  for (auto* c : clients)
    if (!c->WaitForErr("[APP] Playing level 1", 60s)) return Fail(c->Name() + " never played the level", all);
  Progress("the level plays");
  std::this_thread::sleep_for(std::chrono::duration<double>(settleSeconds));
  const auto moving0 = s.Sample(all);
  const double cpu0 = CpuSeconds(host.Pid());
  std::this_thread::sleep_for(std::chrono::duration<double>(windowSeconds));
  const auto moving1 = s.Sample(all);
  const double cpu1 = CpuSeconds(host.Pid());

  Progress("moving measured");
  for (auto* p : all) p->Kill(SIGTERM);
  for (auto* p : all) p->Stop();
  Progress("stopped");
  if (const char* keep = std::getenv("FLOPPET_SESSION_LOGS"); keep && *keep) {
    // Each process's log, for a closer look at a run.
    fs::create_directories(keep);
    for (auto* p : all) fs::copy_file(p->ErrPath(), fs::path(keep) / (p->Name() + ".err"), fs::copy_options::overwrite_existing);
  }
  for (const auto* v : {&idle0, &idle1, &moving0, &moving1})
    for (const auto& t : *v)
      if (!t.ok) return Fail("a process did not log its traffic", all);

  // The session ran: the crates tumbled on the host, and every client shows them where the host
  // has them (within what the render lag lets a crate move).
  const auto start = CratesInLevel(fs::path(FLOPPET_ASSETS_DIR) / "scenes/test/Tumbler.json");
  const auto onHost = CratesInDump(ReadFile(s.DumpPath("hostu")));
  if (start.size() != 100 || onHost.size() != start.size()) return Fail("the host's dump does not hold the hundred crates", all);
  int movedOnHost = 0;
  for (const auto& [name, p] : onHost) movedOnHost += Distance(p, start.at(name)) > 0.1;
  if (movedOnHost < 50) return Fail("only " + std::to_string(movedOnHost) + " crates moved on the host", all);
  for (auto* c : clients) {
    const auto onClient = CratesInDump(ReadFile(s.DumpPath(c->Name())));
    if (onClient.size() != start.size()) return Fail(c->Name() + "'s dump does not hold the hundred crates", all);
    int moved = 0, off = 0;
    for (const auto& [name, p] : onClient) {
      moved += Distance(p, start.at(name)) > 0.1;
      off += Distance(p, onHost.at(name)) > 0.5;
    }
    if (moved < 50 || off > 10)
      return Fail(c->Name() + ": " + std::to_string(moved) + " crates moved, " + std::to_string(off) + " far from the host's", all);
  }

  const auto moving = ClientKbit(moving0, moving1), idle = ClientKbit(idle0, idle1);
  double largest = 0;
  for (const auto& t : moving1) largest = std::max({largest, t.largestSent, t.largestReceived});
  const double hostSteps = moving1[0].step - moving0[0].step;
  const double hostStepMs = hostSteps > 0 ? (cpu1 - cpu0) * 1000 / hostSteps : 0;
  const double datagramsPerStep = hostSteps > 0 ? (moving1[0].sentDatagrams - moving0[0].sentDatagrams) / 3 / hostSteps : 0;
  std::printf("moving: %.1f kbit/s per client (worst %.1f) ratio %.2f\n", moving.first, moving.second, moving.first / kMovingGoalKbit);
  std::printf("idle figures: %.1f kbit/s per client (worst %.1f) ratio %.2f\n", idle.first, idle.second, idle.first / kIdleGoalKbit);
  std::printf("largest datagram: %.0f bytes ratio %.2f\n", largest, largest / kPathLimitBytes);
  std::printf("datagrams: %.2f per step per client\n", datagramsPerStep);
  std::printf("host step: %.2f ms ratio %.2f (%.0f steps, %.1f s of CPU)\n", hostStepMs, hostStepMs / kHostStepGoalMs, hostSteps, cpu1 - cpu0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Optional: the seconds each phase settles and is measured (defaults 8 and 10).
  const double settle = argc > 1 ? std::atof(argv[1]) : 8, window = argc > 2 ? std::atof(argv[2]) : 10;
  return Run(settle, window);
}
