// The lever and breaking levels played by scripted players, read from the mechanism records of
// the dumps (MechanismTrace). Offline a scripted figure pulls the lever beside the door and the
// servo opens the door with nothing sent, its motor sound running start, loop while it moves and
// end clip when it stops, and a break the script makes stays. Across two
// processes (lobby service, host, one joined client) the client's door follows the host's within
// one step of the replicated value at most eight frames behind, as the first level's box does
// while the host carries it, a client's early local break is undone by the host's bit and the
// host's break reaches the client; a button pressed on the host shows pressed on the client and
// the swinging log keeps the host's phase there.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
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

/// One line of a dump's mechanism record: "KIND STEP FRAME NEWEST VALUES... PATH".
struct TraceLine {
  long long step = 0;
  int frame = 0, newest = 0;
  std::vector<double> values;
};

/// Every record line of `kind` for the object at `path`, in order.
std::vector<TraceLine> Trace(const std::string& dump, const std::string& kind, const std::string& path, size_t valueCount) {
  std::vector<TraceLine> out;
  std::istringstream in(dump);
  for (std::string l; std::getline(in, l);) {
    if (l.rfind(kind + " ", 0) != 0 || l.size() < path.size() || l.compare(l.size() - path.size(), path.size(), path) != 0) continue;
    std::istringstream w(l.substr(kind.size(), l.size() - kind.size() - path.size()));
    TraceLine t;
    t.values.resize(valueCount);
    w >> t.step >> t.frame >> t.newest;
    for (double& v : t.values) w >> v;
    if (!w.fail()) out.push_back(t);
  }
  return out;
}

/// The bits the process handed its transport ("net sent BITS"); nullopt without the line.
std::optional<long long> SentBits(const std::string& dump) {
  const size_t at = dump.find("\nnet sent ");
  if (at == std::string::npos) return std::nullopt;
  return std::stoll(dump.substr(at + 10));
}

constexpr const char* kDoor = "Push/Door";
constexpr const char* kLever = "Push/LeverHandle";
/// The door slides 0 .. 2; its value travels as a fraction of that range in steps of 1/2048.
constexpr double kDoorRange = 2.0;
constexpr double kDoorStep = kDoorRange / 2048.0;
/// Open: the servo's drive settles a few millimetres short of the end (1.998 .. 1.9985 in runs),
/// so within half a percent of it, as the script's wait for the door has it.
constexpr double kDoorOpen = kDoorRange * (1 - 0.005);
/// How many frames before its recorded rendered frame a client's record may show (see below).
constexpr int kRecordSkewFrames = 3;
// The lever's output moves 1 over the 30 degrees from its dead zone to its end, and its handle's
// angle is sent in steps of its 90-degree range / 2048: a client's lever output is within one
// such step of the host's.
constexpr double kLeverOutputStep = 90.0 / 2048.0 / 30.0;

/// What a record shows of the road lever -> servo -> door on one peer.
struct DoorRoad {
  std::optional<TraceLine> leverPulled;  ///< the lever's output first at 1
  std::optional<TraceLine> doorMoved;    ///< the door first a quarter metre open (a figure leaning on it moves it a little)
  double leverLast = 0, doorLast = 0;
  bool doorOpenedBeforeLever = false;
};

DoorRoad ReadRoad(const std::string& dump) {
  DoorRoad r;
  const auto lever = Trace(dump, "lever", kLever, 2);
  const auto door = Trace(dump, "joint", kDoor, 1);
  for (const TraceLine& t : lever)
    if (!r.leverPulled && t.values[0] == 1.0) r.leverPulled = t;
  // The servo follows the lever's output from its first positive value on.
  long long leverPositive = -1;
  for (const TraceLine& t : lever)
    if (leverPositive < 0 && t.values[0] > 0) leverPositive = t.step;
  for (const TraceLine& t : door) {
    if (!r.doorMoved && t.values[0] > 0.25) r.doorMoved = t;
    if (t.values[0] > 0.25 && (leverPositive < 0 || t.step < leverPositive)) r.doorOpenedBeforeLever = true;
  }
  if (!lever.empty()) r.leverLast = lever.back().values[0];
  if (!door.empty()) r.doorLast = door.back().values[0];
  return r;
}

/// The lines a process's key script logged (its repeats and what ended them), for a failure's
/// message.
std::string KeyScriptLog(const std::string& log) {
  std::istringstream in(log);
  std::string out;
  for (std::string l; std::getline(in, l);)
    if (l.find("key script") != std::string::npos) out += l + "\n";
  return out;
}

/// The script both halves play (tests/net/peers/pulllever.keys).
std::string PullScript() { return std::string(FLOPPET_PEER_FILES) + "/pulllever.keys"; }

TEST(LeverDemo, OfflineTheScriptedFigurePullsTheLeverAndTheDoorOpensWithNothingSent) {
  TempFolder dir;
  const std::string dumpPath = (dir.Path() / "offline.dump").string();
  // The script ends the run itself; --frames keeps one physics step per frame.
  const std::string cmd = "FLOPPET_DATA_DIR='" + (dir.Path() / "data").string() + "' '" + FLOPPET_EXE +
                          "' --headless --scene Push --frames 4000 --script '" + PullScript() + "' --dump '" + dumpPath +
                          "' > '" + (dir.Path() / "log").string() + "' 2>&1";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(dir.Path() / "log");
  const std::string dump = ReadFile(dumpPath);
  // The script's quit ends the run, 300 steps after the door was open.
  const std::string log = ReadFile(dir.Path() / "log");
  const size_t ran = log.find("ran ");
  ASSERT_NE(ran, std::string::npos) << log;
  EXPECT_LT(std::stoi(log.substr(ran + 4)), 4000) << "the script's quit ends the run";

  const DoorRoad road = ReadRoad(dump);
  ASSERT_TRUE(road.leverPulled) << "the figure never pulled the lever over\n" << dump;
  ASSERT_TRUE(road.doorMoved) << dump;
  EXPECT_FALSE(road.doorOpenedBeforeLever) << "the door opened before the lever asked for it";
  EXPECT_EQ(road.leverLast, 1.0) << "the lever stays snapped to its end";
  EXPECT_GE(road.doorLast, kDoorOpen) << "the door slid open to its end";
  // The servo's motor sound: its start clip once the motor engages, the loop while it runs, the
  // end clip once it is off again.
  const auto motor = Trace(dump, "motor", "Push/DoorMotorSound", 2);
  const auto servo = Trace(dump, "servo", kDoor, 2);
  const auto motorOnAt = [&](long long step) {
    double on = 0;
    for (const TraceLine& t : servo)
      if (t.step <= step) on = t.values[0];
    return on;
  };
  const auto first = [&](double playing, double part, long long after) -> std::optional<TraceLine> {
    for (const TraceLine& t : motor)
      if (t.step > after && t.values == std::vector<double>{playing, part}) return t;
    return std::nullopt;
  };
  const auto started = first(1, 1, -1);
  ASSERT_TRUE(started) << "the motor sound never started\n" << dump;
  EXPECT_EQ(motorOnAt(started->step), 1) << "it starts with the servo's motor";
  const auto looping = first(1, 2, started->step);
  ASSERT_TRUE(looping) << "the motor sound never reached its loop\n" << dump;
  EXPECT_EQ(motorOnAt(looping->step), 1) << "the loop runs while the servo moves";
  const auto ended = first(0, 3, looping->step);
  ASSERT_TRUE(ended) << "the motor sound never ended\n" << dump;
  EXPECT_EQ(motorOnAt(ended->step), 0) << "the end clip comes when the servo stops";
  // The road ran without any sending: the one local host is server and player.
  const auto sent = SentBits(dump);
  ASSERT_TRUE(sent) << dump;
  EXPECT_EQ(*sent, 0);
}

// Offline a break this peer makes itself stays: the offline game is its own authority (on a
// joined client the host's bit undoes it).
TEST(BreakDemo, OfflineALocalBreakStaysAndTheScriptNamesWhatItCannotBreak) {
  namespace fs = std::filesystem;
  TempFolder dir;
  const fs::path script = dir.Path() / "break.keys", dumpPath = dir.Path() / "break.dump", log = dir.Path() / "log";
  std::ofstream(script) << "20 break Break/BridgePlank\n25 break Break/BreakLever\n30 break Break/NoSuchThing\n120 quit\n";
  const std::string cmd = "FLOPPET_DATA_DIR='" + (dir.Path() / "data").string() + "' '" +
                          FLOPPET_EXE + "' --headless --scene Break --frames 400 --script '" + script.string() + "' --dump '" +
                          dumpPath.string() + "' > '" + log.string() + "' 2>&1";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(log);
  const std::string dump = ReadFile(dumpPath);
  EXPECT_NE(ReadFile(log).find("key script: nothing breakable at Break/NoSuchThing"), std::string::npos) << ReadFile(log);

  // The plank is held by its joint from the level's start, broken by the script, and stays so.
  const auto plank = Trace(dump, "breakable", "Break/BridgePlank", 2);
  const auto held = std::find_if(plank.begin(), plank.end(), [](const TraceLine& t) { return t.values == std::vector<double>{0, 1}; });
  const auto broke = std::find_if(plank.begin(), plank.end(), [](const TraceLine& t) { return t.values[0] == 1; });
  ASSERT_NE(held, plank.end()) << "intact on its joint\n" << dump;
  ASSERT_NE(broke, plank.end()) << dump;
  EXPECT_LT(held, broke);
  EXPECT_GE(broke->step, 19);
  EXPECT_EQ(plank.back().values, (std::vector<double>{1, 0})) << "still broken at the end";
  // The breakable lever lost its joint the same way.
  const auto lever = Trace(dump, "lever", "Break/BreakLever", 2);
  ASSERT_FALSE(lever.empty());
  EXPECT_EQ(lever.back().values[1], 0) << "the lever's joint is gone";
}

/// A lobby service, a host and one joined client as headless game processes on loopback, in
/// one level; each plays a key script and writes its dump when it ends.
class LevelPeers : public LobbyProcesses {
 protected:
  nettest::Process& Peer(const std::string& user, const std::string& scene, std::vector<std::string> role, const std::string& keys) {
    std::vector<std::string> env = {"FLOPPET_DATA_DIR=" + (dir_.Path() / user).string()};
    std::vector<std::string> argv = {FLOPPET_EXE, "--headless", "--scene", scene, "--user", user, "--lobby",
                                     "127.0.0.1:" + std::to_string(lobbyPort_), "--host-port", "0", "--dump", DumpPath(user),
                                     "--script", std::string(FLOPPET_PEER_FILES) + "/" + keys};
    argv.insert(argv.end(), role.begin(), role.end());
    peers_.push_back(std::make_unique<nettest::Process>(user, dir_.Path().string(), argv, env));
    return *peers_.back();
  }
  std::string DumpPath(const std::string& user) const { return (dir_.Path() / (user + ".dump")).string(); }
  /// Starts the host in `scene` and waits for its session; its search token. `extra`: more
  /// command-line options for the host.
  std::string Host(const std::string& scene, const std::string& keys, const std::vector<std::string>& extra = {}) {
    const std::string tokenPath = (dir_.Path() / "token").string();
    std::vector<std::string> role = {"--host", "--token-file", tokenPath};
    role.insert(role.end(), extra.begin(), extra.end());
    nettest::Process& host = Peer("hostu", scene, role, keys);
    nettest::PollUntil([&] { return std::filesystem::exists(tokenPath); }, 60s);
    const std::string token = ReadFile(tokenPath);
    EXPECT_EQ(token.size(), 12u) << host.ErrText();
    return token;
  }
  nettest::Process& Join(const std::string& user, const std::string& scene, const std::string& token, const std::string& keys) {
    nettest::Process& p = Peer(user, scene, {"--join", token}, keys);
    EXPECT_TRUE(p.WaitForErr("[APP] Joined a session", 60s)) << p.ErrText();
    return p;
  }
  /// The host (script `hostKeys`, more options `hostExtra`) and client "c1" (`clientKeys`) meet in
  /// the lobby and play level `level` until the script of the one `hostEnds` names quits; the
  /// other is then sent SIGTERM. Both are stopped; their dumps are at DumpPath("hostu") and "c1".
  void PlayTogether(int level, const std::string& hostKeys, const std::string& clientKeys, bool hostEnds,
                    const std::vector<std::string>& hostExtra = {}) {
    const std::string token = Host("Intro", hostKeys, hostExtra);
    ASSERT_FALSE(token.empty());
    nettest::Process& host = *peers_.front();
    nettest::Process& client = Join("c1", "Intro", token, clientKeys);
    ASSERT_TRUE(nettest::PollUntil([&] { return host.ErrText().find("Connected to client c1") != std::string::npos; }, 30s));
    const std::string n = std::to_string(level);
    host.Send("startlevel " + n);
    ASSERT_TRUE(host.WaitForErr("[APP] Playing level " + n + " as the host", 60s)) << host.ErrText();
    ASSERT_TRUE(client.WaitForErr("[APP] Playing level " + n, 60s)) << client.ErrText();
    nettest::Process& ender = hostEnds ? host : client;
    nettest::Process& other = hostEnds ? client : host;
    ASSERT_TRUE(Ended(ender, 240s)) << ender.ErrText();
    ender.Stop();
    other.Kill(SIGTERM);
    other.Stop();
  }
  /// Waits until the process ended by itself (its script quits).
  static bool Ended(nettest::Process& p, std::chrono::seconds timeout) {
    return nettest::PollUntil([&] { return p.ErrText().find("ran ") != std::string::npos; }, timeout);
  }
};

/// On the host the lever was pulled over and the servo opened the door after it, and the host
/// sent its client something.
void ExpectHostOpenedTheDoor(const std::string& hostDump) {
  const DoorRoad onHost = ReadRoad(hostDump);
  ASSERT_TRUE(onHost.leverPulled) << "the lever was never pulled over on the host\n" << hostDump;
  ASSERT_TRUE(onHost.doorMoved);
  EXPECT_FALSE(onHost.doorOpenedBeforeLever);
  EXPECT_GE(onHost.doorLast, kDoorOpen);
  EXPECT_GT(SentBits(hostDump).value_or(0), 0) << "a host sends its clients the level";
}

/// The client showed the host's door: every value it showed lies within one step of the
/// replicated value of the host's door as it was at most eight frames before the newest frame the
/// client held, or in the three frames before the one it recorded as rendered (between two frames the
/// client interpolates, so between the host's values of those frames), and it never rendered more
/// than eight frames behind that newest frame. It saw
/// the door slide and ends with it open, and its lever reads the replicated handle.
void ExpectClientDoorFollowedTheHost(const std::string& hostDump, const std::string& clientDump) {
  const auto hostDoor = Trace(hostDump, "joint", kDoor, 1), clientDoor = Trace(clientDump, "joint", kDoor, 1);
  ASSERT_FALSE(hostDoor.empty());
  // The host's door, frame by frame, as it travels (held to the joint's range: a door pushed
  // past its closed end is sent closed).
  std::map<int, double> byFrame;
  for (const TraceLine& t : hostDoor) byFrame[t.frame] = std::clamp(t.values[0], 0.0, kDoorRange - kDoorStep);
  auto hostAt = [&](int frame) {
    auto it = byFrame.upper_bound(frame);
    return it == byFrame.begin() ? it->second : std::prev(it)->second;
  };
  int shown = 0, moving = 0;
  double clientLast = 0;
  for (const TraceLine& t : clientDoor) {
    if (t.newest == 0) continue;  // before the first received frame
    SCOPED_TRACE("client step " + std::to_string(t.step) + " frame " + std::to_string(t.frame) + " newest " + std::to_string(t.newest));
    ++shown;
    EXPECT_LE(t.newest - t.frame, 8) << "rendered too far behind";
    // The two processes take their records at different points of their loops (the host after
    // each step, the client after its frame, the rendered frame already moved on): a value the
    // client shows may be one of up to three frames before the one it records as rendered.
    double low = hostAt(t.newest), high = low;
    for (int f = std::min(t.newest - 8, t.frame - kRecordSkewFrames); f < t.newest; ++f) {
      low = std::min(low, hostAt(f));
      high = std::max(high, hostAt(f));
    }
    EXPECT_GE(t.values[0], low - kDoorStep * 1.001) << "client " << t.values[0] << ", host " << low << " .. " << high;
    EXPECT_LE(t.values[0], high + kDoorStep * 1.001) << "client " << t.values[0] << ", host " << low << " .. " << high;
    if (t.values[0] > 0.1 && t.values[0] < 1.9) ++moving;
    clientLast = t.values[0];
  }
  EXPECT_GT(shown, 0);
  EXPECT_GT(moving, 50) << "the client saw the door slide, frame by frame";
  EXPECT_GE(clientLast, kDoorOpen) << "the client's door ends open";
  EXPECT_NEAR(ReadRoad(clientDump).leverLast, ReadRoad(hostDump).leverLast, kLeverOutputStep)
      << "the client's lever reads the replicated handle";
}

TEST_F(LevelPeers, TheHostsFigurePullsTheLeverAndTheClientsDoorFollowsWithinAStepAtMostEightFramesBehind) {
  // The client's figure stands where it spawned, behind the host's: out of its way.
  ASSERT_NO_FATAL_FAILURE(PlayTogether(1, "pulllever.keys", "none.keys", /*hostEnds=*/true));
  SCOPED_TRACE("the host's key script:\n" + KeyScriptLog(peers_[0]->ErrText()));
  const std::string hostDump = ReadFile(DumpPath("hostu")), clientDump = ReadFile(DumpPath("c1"));
  ExpectHostOpenedTheDoor(hostDump);
  ExpectClientDoorFollowedTheHost(hostDump, clientDump);
}

constexpr const char* kBox = "Intro/GrabBox";
/// The first level's box replicates its world position: each axis over +-500 in 18 bits.
constexpr double kBoxStep = 500.0 / 131072.0;

// The first level's box is in the level's scope: the host's figure takes it and carries it 3 m
// and more, and the client shows it where the host has it, each axis within one
// step of the replicated position as the host had it at most eight frames before the newest
// frame the client held (or in the three frames before the one it recorded as rendered, as for
// the door), never rendering more than eight frames behind.
TEST_F(LevelPeers, TheHostCarriesTheBoxAndTheClientShowsItWithinAStepAtMostEightFramesBehind) {
  // The host's frames are one physics step each whatever the machine's load, so its figure's
  // looks and grabs land on the same steps every run (a loaded machine's long frames made the
  // hands close before the figure had bent to the box).
  ASSERT_NO_FATAL_FAILURE(PlayTogether(0, "introcarry.keys", "none.keys", /*hostEnds=*/true, {"--frame-time", "0.02"}));
  const std::string hostDump = ReadFile(DumpPath("hostu")), clientDump = ReadFile(DumpPath("c1"));
  const auto hostBox = Trace(hostDump, "body", kBox, 3), clientBox = Trace(clientDump, "body", kBox, 3);
  const auto hands = Trace(hostDump, "held", kBox, 1);
  ASSERT_FALSE(hostBox.empty()) << hostDump;

  // On the host: the figure took the box and it went 3 m before the last hand let go. How many
  // hands hold it is the first level's own test; here it only has to move in the host's hands
  // (on a loaded machine the second hand sometimes closes beside the box).
  const auto taken = std::find_if(hands.begin(), hands.end(), [](const TraceLine& t) { return t.values[0] >= 1; });
  ASSERT_NE(taken, hands.end()) << "the host's figure never took the box\n" << hostDump;
  const auto letGo = std::find_if(taken, hands.end(), [](const TraceLine& t) { return t.values[0] < 1; });
  ASSERT_NE(letGo, hands.end());
  auto boxAt = [&](long long step) {
    std::vector<double> at = hostBox.front().values;
    for (const TraceLine& t : hostBox)
      if (t.step <= step) at = t.values;
    return at;
  };
  const auto from = boxAt(taken->step), to = boxAt(letGo->step);
  EXPECT_GE(std::hypot(to[0] - from[0], to[2] - from[2]), 3.0) << "carried from z " << from[2] << " to " << to[2];

  // The host's box, frame by frame.
  std::map<int, std::vector<double>> byFrame;
  for (const TraceLine& t : hostBox) byFrame[t.frame] = t.values;
  auto hostAt = [&](int frame) {
    auto it = byFrame.upper_bound(frame);
    return it == byFrame.begin() ? it->second : std::prev(it)->second;
  };
  int shown = 0, moving = 0;
  std::vector<double> clientLast;
  for (const TraceLine& t : clientBox) {
    if (t.newest == 0) continue;  // before the first received frame
    SCOPED_TRACE("client step " + std::to_string(t.step) + " frame " + std::to_string(t.frame) + " newest " + std::to_string(t.newest));
    ++shown;
    EXPECT_LE(t.newest - t.frame, 8) << "rendered too far behind";
    std::vector<double> low = hostAt(t.newest), high = low;
    for (int f = std::min(t.newest - 8, t.frame - kRecordSkewFrames); f < t.newest; ++f)
      for (size_t axis = 0; axis < 3; ++axis) {
        low[axis] = std::min(low[axis], hostAt(f)[axis]);
        high[axis] = std::max(high[axis], hostAt(f)[axis]);
      }
    for (size_t axis = 0; axis < 3; ++axis) {
      EXPECT_GE(t.values[axis], low[axis] - kBoxStep * 1.001) << "axis " << axis << ": client " << t.values[axis] << ", host " << low[axis] << " .. " << high[axis];
      EXPECT_LE(t.values[axis], high[axis] + kBoxStep * 1.001) << "axis " << axis << ": client " << t.values[axis] << ", host " << low[axis] << " .. " << high[axis];
    }
    if (t.values[2] > from[2] + 0.5 && t.values[2] < to[2] - 0.5) ++moving;
    clientLast = t.values;
  }
  EXPECT_GT(shown, 0) << clientDump;
  EXPECT_GT(moving, 20) << "the client saw the box carried, frame by frame";
  ASSERT_EQ(clientLast.size(), 3u);
  // The client's last frame can be a few frames older than the host's last, while the box still
  // settles from being put down: each frame was held to one step above, here it only has to end
  // where the host's lies, not drift away.
  EXPECT_NEAR(clientLast[2], hostBox.back().values[2], kBoxStep * 4) << "the client's box ends where the host's lies";
}

// A client's early local break is undone by the host's bit, and a break the host makes reaches
// the client as that bit. Both peers play "Break", the campaign's level 4.
TEST_F(LevelPeers, AClientsEarlyLocalBreakIsUndoneByTheHostsBitAndTheHostsBreakReachesIt) {
  ASSERT_NO_FATAL_FAILURE(PlayTogether(4, "breaklever.keys", "earlybreak.keys", /*hostEnds=*/false));
  const std::string hostDump = ReadFile(DumpPath("hostu")), clientDump = ReadFile(DumpPath("c1"));

  // The host never broke the plank.
  const auto hostPlank = Trace(hostDump, "breakable", "Break/BridgePlank", 2);
  ASSERT_FALSE(hostPlank.empty()) << hostDump;
  for (const TraceLine& t : hostPlank) EXPECT_EQ(t.values[0], 0) << "host step " << t.step;
  // The client broke it while it was showing the host's frames, and the next state it showed put
  // it back on a new joint.
  const auto plank = Trace(clientDump, "breakable", "Break/BridgePlank", 2);
  const auto broke = std::find_if(plank.begin(), plank.end(), [](const TraceLine& t) { return t.values[0] == 1 && t.newest > 0; });
  ASSERT_NE(broke, plank.end()) << "the client's script broke nothing\n" << clientDump;
  EXPECT_EQ(broke->values[1], 0) << "its joint went with the break";
  ASSERT_NE(broke + 1, plank.end()) << "never undone\n" << clientDump;
  EXPECT_EQ((broke + 1)->values, (std::vector<double>{0, 1})) << "whole again, on a new joint";
  EXPECT_LE((broke + 1)->step - broke->step, 1) << "undone by the next state shown";
  EXPECT_EQ(plank.back().values, (std::vector<double>{0, 1}));
  // The host broke its lever: the client's lost its joint too.
  const auto hostLever = Trace(hostDump, "lever", "Break/BreakLever", 2), clientLever = Trace(clientDump, "lever", "Break/BreakLever", 2);
  ASSERT_FALSE(hostLever.empty());
  ASSERT_FALSE(clientLever.empty());
  EXPECT_EQ(hostLever.back().values[1], 0);
  EXPECT_EQ(clientLever.back().values[1], 0) << "the host's break reached the client";
}

/// The last "shard" line of each shard in a dump: path -> mass, pitch, mesh hash.
std::map<std::string, std::string> Shards(const std::string& dump) {
  std::map<std::string, std::string> out;
  std::istringstream in(dump);
  for (std::string l; std::getline(in, l);) {
    if (l.rfind("shard ", 0) != 0) continue;
    std::istringstream w(l.substr(6));
    std::string step, frame, newest, mass, pitch, hash, path;
    w >> step >> frame >> newest >> mass >> pitch >> hash;
    std::getline(w >> std::ws, path);
    out[path] = mass + " " + pitch + " " + hash;
  }
  return out;
}

/// The most voices any impact bank of Break's collision sounds had started at once in a dump.
int MostBankVoices(const std::string& dump) {
  int most = 0;
  std::istringstream in(dump);
  for (std::string l; std::getline(in, l);) {
    if (l.rfind("bank ", 0) != 0 || l.find(" Break/CollisionAudio/Banks/") == std::string::npos) continue;
    std::istringstream w(l.substr(5));
    long long step = 0;
    int frame = 0, newest = 0, voices = 0;
    if (w >> step >> frame >> newest >> voices) most = std::max(most, voices);
  }
  return most;
}

// The host shatters the glass wall of "Break": its client cuts the same shards from the shatter
// record alone, under the same names, with the same masses, pitches and meshes; a networked game
// cuts half as many (2 to 7). The shards' landings sound on the client too, although a client
// never judges a contact: it plays them from the host's collision-sound events.
TEST_F(LevelPeers, TheHostShattersTheGlassWallAndTheClientCutsTheSameShards) {
  ASSERT_NO_FATAL_FAILURE(PlayTogether(4, "glasswall.keys", "glasswatch.keys", /*hostEnds=*/false));
  const std::string hostDump = ReadFile(DumpPath("hostu")), clientDump = ReadFile(DumpPath("c1"));
  const auto onHost = Shards(hostDump), onClient = Shards(clientDump);
  ASSERT_GE(onHost.size(), 2u) << hostDump;
  EXPECT_LE(onHost.size(), 7u);
  for (const auto& [path, values] : onHost) EXPECT_EQ(path.rfind("Break/GlassWall/GlassWallshards/cell", 0), 0u) << path;
  EXPECT_EQ(onClient, onHost);
  EXPECT_GT(MostBankVoices(hostDump), 0) << "the host judged the shards' landings";
  EXPECT_GT(MostBankVoices(clientDump), 0) << "the client played the host's collision sounds";
}

// The road through the session: the client's figure, moved by the Moves it sends, pulls the lever
// on the host.
TEST_F(LevelPeers, AJoinedClientsFigurePullsTheLeverOnTheHostAndTheClientsDoorFollows) {
  // The host's own figure walks off the path; the client's plays the offline script.
  ASSERT_NO_FATAL_FAILURE(PlayTogether(1, "clearpath.keys", "pulllever.keys", /*hostEnds=*/false));
  SCOPED_TRACE("the client's key script:\n" + KeyScriptLog(peers_[1]->ErrText()));
  const std::string hostDump = ReadFile(DumpPath("hostu")), clientDump = ReadFile(DumpPath("c1"));
  ExpectHostOpenedTheDoor(hostDump);
  ExpectClientDoorFollowedTheHost(hostDump, clientDump);
}

constexpr const char* kLog = "Push/SwingingLog";
constexpr const char* kPushButton = "Push/PushButton";
/// The log's swing travels as one angle over +-180 degrees in 12 bits.
constexpr double kSwingStep = 360.0 / 4096.0;

/// The first record line of `trace` whose value `index` is `value`, or nullopt.
std::optional<TraceLine> FirstWith(const std::vector<TraceLine>& trace, size_t index, double value) {
  for (const TraceLine& t : trace)
    if (t.values[index] == value) return t;
  return std::nullopt;
}

// Nobody walks: the host's script presses the latching button in (its finger, not a figure), and
// the client only watches.
TEST_F(LevelPeers, AButtonPressedOnTheHostShowsPressedOnTheClientAndTheLogSwingsInPhase) {
  ASSERT_NO_FATAL_FAILURE(PlayTogether(1, "pressbutton.keys", "none.keys", /*hostEnds=*/true));
  const std::string hostDump = ReadFile(DumpPath("hostu")), clientDump = ReadFile(DumpPath("c1"));

  // The button: in on the host, latched on; the client shows it in and its signal on, from about
  // the frame the host pressed it.
  const auto hostButton = Trace(hostDump, "button", kPushButton, 2), clientButton = Trace(clientDump, "button", kPushButton, 2);
  const auto hostIn = FirstWith(hostButton, 0, 1), clientIn = FirstWith(clientButton, 0, 1);
  ASSERT_TRUE(hostIn) << "the host's button never went in\n" << hostDump;
  ASSERT_TRUE(clientIn) << "the client never showed it in\n" << clientDump;
  EXPECT_LE(std::abs(clientIn->frame - hostIn->frame), kRecordSkewFrames + 1) << "shown as the host's frame of the press";
  EXPECT_LE(clientIn->newest - clientIn->frame, 8) << "at most eight frames behind";
  const auto clientOn = FirstWith(clientButton, 1, 1);
  ASSERT_TRUE(clientOn) << "the client's signal of the button never came on";
  EXPECT_LE(std::abs(clientOn->frame - hostIn->frame), kRecordSkewFrames + 1);
  EXPECT_EQ(hostButton.back().values, (std::vector<double>{0, 1})) << "out again, latched on";
  EXPECT_EQ(clientButton.back().values, (std::vector<double>{0, 1}));

  // The log: every angle the client shows lies within one step of the host's angle at the frames
  // it may be showing (as for the door above).
  const auto hostSwing = Trace(hostDump, "pendulum", kLog, 1), clientSwing = Trace(clientDump, "pendulum", kLog, 1);
  ASSERT_FALSE(hostSwing.empty()) << hostDump;
  std::map<int, double> byFrame;
  for (const TraceLine& t : hostSwing) byFrame[t.frame] = t.values[0];
  auto hostAt = [&](int frame) {
    auto it = byFrame.upper_bound(frame);
    return it == byFrame.begin() ? it->second : std::prev(it)->second;
  };
  int shown = 0, mostBehind = 0;
  double widest = 0, furthest = 0;
  for (const TraceLine& t : clientSwing) {
    if (t.newest == 0) continue;
    SCOPED_TRACE("client step " + std::to_string(t.step) + " frame " + std::to_string(t.frame) + " newest " + std::to_string(t.newest));
    ++shown;
    EXPECT_LE(t.newest - t.frame, 8) << "rendered too far behind";
    double low = hostAt(t.newest), high = low;
    for (int f = std::min(t.newest - 8, t.frame - kRecordSkewFrames); f < t.newest; ++f) {
      low = std::min(low, hostAt(f));
      high = std::max(high, hostAt(f));
    }
    EXPECT_GE(t.values[0], low - kSwingStep * 1.001) << "client " << t.values[0] << ", host " << low << " .. " << high;
    EXPECT_LE(t.values[0], high + kSwingStep * 1.001) << "client " << t.values[0] << ", host " << low << " .. " << high;
    widest = std::max(widest, std::abs(t.values[0]));
    furthest = std::max(furthest, std::max(low - t.values[0], t.values[0] - high));
    mostBehind = std::max(mostBehind, t.newest - t.frame);
  }
  EXPECT_GT(shown, 100) << "the client saw the log swing, frame by frame";
  EXPECT_GT(widest, 29) << "through its whole swing";
  std::printf("log phase on the client: %d frames shown, at most %.3f steps outside the host's angles, at most %d frames behind\n",
              shown, std::max(furthest, 0.0) / kSwingStep, mostBehind);
}

/// A statistic as a peer's preference store has it at the end of its run; -1 when missing.
double StoredStatistic(const std::filesystem::path& data, const std::string& key) {
  const std::string text = ReadFile(data / "preferences.json");
  const size_t at = text.find("\"" + key + "\":");
  return at == std::string::npos ? -1 : std::stod(text.substr(at + key.size() + 3));
}

// Every device keeps its own record: the host simulates the client's figure, sees it jump and
// forwards each jump to the client, which counts it; the host counts none of them as its own.
TEST_F(LevelPeers, AClientsJumpsOnTheHostCountOnTheClientThroughTheHostsForward) {
  ASSERT_NO_FATAL_FAILURE(PlayTogether(0, "none.keys", "jumps.keys", /*hostEnds=*/false));
  const double clientJumps = StoredStatistic(dir_.Path() / "c1", "Inc002Jumps");
  const double hostJumps = StoredStatistic(dir_.Path() / "hostu", "Inc002Jumps");
  EXPECT_GE(clientJumps, 1) << peers_[1]->ErrText();
  EXPECT_LE(clientJumps, 3) << "each of the three jumps counted once at most";
  EXPECT_EQ(hostJumps, 0) << "the host's own figure never jumped";
}

// In "Power" the client's figure, moved on the host by the Moves it sends, walks over the
// boiler's pilot plate: on the host the boiler lights with the coal in its firebox, its steam
// reaches the cylinder through the relief valve and the joined pipe ends, and the steam door
// slides open; the client shows the door open too.
TEST_F(LevelPeers, AClientsFigureLightsTheBoilerOnTheHostAndBothSeeTheSteamDoorOpen) {
  ASSERT_NO_FATAL_FAILURE(PlayTogether(7, "none.keys", "stokeboiler.keys", /*hostEnds=*/false));
  const std::string hostDump = ReadFile(DumpPath("hostu")), clientDump = ReadFile(DumpPath("c1"));
  const auto boiler = Trace(hostDump, "boiler", "Power/Boiler", 2);
  ASSERT_FALSE(boiler.empty()) << peers_[0]->ErrText();
  EXPECT_EQ(boiler.front().values, (std::vector<double>{0, 0})) << "cold at the start";
  EXPECT_EQ(boiler.back().values, (std::vector<double>{1, 1})) << "lit, the firebox full";
  const auto gauge = Trace(hostDump, "steam", "Power/DoorCylinder/CylinderGauge", 1);
  ASSERT_FALSE(gauge.empty());
  EXPECT_EQ(gauge.back().values[0], 1) << "the steam reached the cylinder";
  for (const auto* dump : {&hostDump, &clientDump}) {
    SCOPED_TRACE(dump == &hostDump ? "host" : "client");
    const auto door = Trace(*dump, "joint", "Power/SteamDoorLeaf", 1);
    ASSERT_FALSE(door.empty());
    EXPECT_LT(door.front().values[0], 0.05) << "shut at the start";
    EXPECT_GT(door.back().values[0], 1.8) << "slid open";
  }
}

}  // namespace
