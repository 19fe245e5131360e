// The first level run by the game itself, headless, with a scripted walk: the player is spawned
// into it with its camera, the camera follows the figure, and the same script run twice ends in
// bit-identical poses of every body and camera. A fall into the gap respawns the figure whole on
// the floor, and the route from that respawn up onto the ledge plays the same at one physics step
// a frame and at four frames a second (eight steps a frame, the step cap's slow motion).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <vector>
#include <sstream>
#include <string>
#include <utility>

#include "tests/apps/floppet/GameRun.h"
#include "tests/support/TempFolder.h"

namespace {

using floppet_test::RunGame;
using floppet_test::RunResult;
using floppet_test::TempFolder;

struct Pose {
  double x = 0, y = 0, z = 0;
};

// Each line: the object path (it may hold blanks), then position and rotation, seven numbers.
std::map<std::string, Pose> ReadDump(const std::string& text) {
  std::map<std::string, Pose> poses;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::vector<std::string> words;
    for (std::string w; fields >> w;) words.push_back(w);
    if (words.size() < 8) continue;
    std::string path = words[0];
    for (size_t i = 1; i + 7 < words.size(); ++i) path += " " + words[i];
    const size_t p = words.size() - 7;
    poses[path] = {std::strtod(words[p].c_str(), nullptr), std::strtod(words[p + 1].c_str(), nullptr),
                   std::strtod(words[p + 2].c_str(), nullptr)};
  }
  return poses;
}

/// The pose of the one object whose path ends in `suffix`.
std::optional<Pose> Find(const std::map<std::string, Pose>& poses, const std::string& suffix) {
  std::optional<Pose> found;
  for (const auto& [path, pose] : poses)
    if (path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0) {
      if (found) return std::nullopt;
      found = pose;
    }
  return found;
}

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream f(p);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The figure spawns above checkpoint 0, falls for 2 s and lies limp for 3 s; then W (walk
// forward) is held for four seconds, which ends well before the jump gap at z = 25.
const char* kWalkScript = "# walk forward\n300 down W\n500 up W\n";

std::string RunIntro(const TempFolder& folder, const std::string& name) {
  const auto script = folder.Path() / "walk.keys";
  std::ofstream(script) << kWalkScript;
  const auto dump = folder.Path() / (name + ".poses");
  RunResult r = RunGame("--headless --scene Intro --frames 600 --script '" + script.string() + "' --dump '" +
                        dump.string() + "'");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.find("error"), std::string::npos) << r.output;
  return ReadFile(dump);
}

TEST(IntroRun, TheSameScriptTwiceEndsInBitIdenticalPoses) {
  TempFolder folder;
  const std::string first = RunIntro(folder, "first");
  const std::string second = RunIntro(folder, "second");
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first, second);
}

TEST(IntroRun, ThePlayerIsSpawnedIntoTheLevelAndItsCameraFollowsTheFigure) {
  TempFolder folder;
  const auto poses = ReadDump(RunIntro(folder, "run"));
  ASSERT_TRUE(Find(poses, "/Player/Floppet")) << "one figure";
  const auto headPose = Find(poses, "/Player/Floppet/Ragdoll/head");
  const auto camPose = Find(poses, "/Player/CameraRig/GameCamera");
  ASSERT_TRUE(headPose && camPose) << "the figure's head and the rig's rendering camera";
  const Pose head = *headPose, cam = *camPose;
  // Spawned at checkpoint 0 (the level's start) and landed on the floor, not left falling.
  EXPECT_GT(head.y, -1.0);
  EXPECT_LT(std::hypot(head.x, head.z - 0.0), 30.0);
  // The camera stands back from the head within the rig's far range, above the floor.
  const double d = std::sqrt((cam.x - head.x) * (cam.x - head.x) + (cam.y - head.y) * (cam.y - head.y) +
                             (cam.z - head.z) * (cam.z - head.z));
  EXPECT_GT(d, 0.5);
  EXPECT_LT(d, 7.5);
  EXPECT_GT(cam.y, 0.0);
}

TEST(IntroRun, TheScriptedWalkCarriesTheFigureFiveMetresWithTheCameraBehind) {
  TempFolder folder;
  const auto poses = ReadDump(RunIntro(folder, "walk"));
  const auto head = Find(poses, "/Player/Floppet/Ragdoll/head");
  const auto cam = Find(poses, "/Player/CameraRig/GameCamera");
  ASSERT_TRUE(head && cam);
  EXPECT_GT(head->z, 5.0) << "walked forward from checkpoint 0 at z = 0";
  EXPECT_GT(head->y, 1.2) << "upright";
  EXPECT_LT(cam->z, head->z) << "the camera follows behind";
  EXPECT_LT(head->z - cam->z, 7.5);
}

/// The figure's movement states from a run's trace: (physics step, FloppetState number) at each
/// change.
std::vector<std::pair<long long, int>> FigureStates(const std::string& dump) {
  std::vector<std::pair<long long, int>> states;
  std::istringstream lines(dump);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string kind;
    long long step = 0, frame = 0, newest = 0;
    int state = 0;
    if (fields >> kind && kind == "figure" && fields >> step >> frame >> newest >> state) states.emplace_back(step, state);
  }
  return states;
}

// FloppetState numbers.
constexpr int kIdle = 0, kWalk = 1, kJump = 3, kFall = 5, kFreeFall = 6, kUnconscious = 7, kSpawning = 9;

/// What a run did from the figure's first respawn on: the steps from the respawn to landing and
/// to standing, and the states after it stood.
struct Respawn {
  long long at = -1, landed = -1, stood = -1;
  std::vector<int> after;
};

Respawn FirstRespawn(const std::vector<std::pair<long long, int>>& states) {
  Respawn r;
  int spawns = 0;
  for (const auto& [step, state] : states) {
    if (r.stood >= 0) {
      r.after.push_back(state);
    } else if (state == kSpawning && ++spawns == 2) {
      r.at = step;  // the first spawn puts the figure into the level; the second is the respawn
    } else if (r.at >= 0 && r.landed < 0 && state == kUnconscious) {
      r.landed = step;
    } else if (r.landed >= 0 && (state == kIdle || state == kWalk)) {
      r.stood = step;
    }
  }
  return r;
}

// From the level's start: W walks the figure into the gap at z = 25; the script's clock starts
// again at the respawn, with W still held: the figure lands at checkpoint 0 and lies limp, gets up
// and walks on, jumps the gap, walks into the ledge at z = 47 with both hands out, jumps at its
// face, looks down to pull itself up, and lets W go on the upper floor.
std::string RouteScript() {
  std::string s = "0 level Intro\n0 spawn\n0 down W\n300 spawn\n622 down Space\n632 up Space\n"
                  "850 down Left Mouse Button\n850 down Right Mouse Button\n1000 down Space\n1010 up Space\n";
  for (int step = 1030; step <= 1060; ++step) s += std::to_string(step) + " look 0 -20\n";
  return s + "1150 up W\n1250 quit\n";
}

struct FrameRun {
  std::vector<std::pair<long long, int>> states;
  std::map<std::string, Pose> poses;
};

FrameRun RunAtFrameTime(const TempFolder& folder, const std::string& script, const char* frameTime) {
  const auto keys = folder.Path() / "route.keys";
  std::ofstream(keys) << script;
  const auto dump = folder.Path() / (std::string("run-") + frameTime + ".dump");
  RunResult r = RunGame(std::string("--headless --scene Intro --frames 6000 --frame-time ") + frameTime + " --script '" +
                        keys.string() + "' --dump '" + dump.string() + "'");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.find("error"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("ran "), std::string::npos) << "the script quit the run";
  const std::string text = ReadFile(dump);
  return {FigureStates(text), ReadDump(text)};
}

TEST(IntroRun, FromARespawnToTheLedgeTopTheSameAtEveryFrameRate) {
  TempFolder folder;
  const std::string script = RouteScript();
  std::vector<long long> standing;
  for (const char* frameTime : {"0.02", "0.25"}) {
    SCOPED_TRACE(frameTime);
    const FrameRun run = RunAtFrameTime(folder, script, frameTime);
    const Respawn r = FirstRespawn(run.states);
    ASSERT_GE(r.stood, 0) << "respawned, landed and stood up";
    // Two seconds of fall from the spawn point, then three limp on the floor.
    EXPECT_NEAR(r.landed - r.at, 100, 15);
    EXPECT_NEAR(r.stood - r.landed, 150, 1);
    standing.push_back(r.stood - r.at);
    for (int state : r.after) {
      EXPECT_NE(state, kSpawning) << "fell off the route and respawned";
      EXPECT_NE(state, kUnconscious) << "went limp on the way (a jump's landing sat it down)";
      EXPECT_NE(state, kFall);
      EXPECT_NE(state, kFreeFall);
    }
    EXPECT_GE(std::count(r.after.begin(), r.after.end(), kJump), 2) << "jumped the gap and at the ledge";
    const auto root = Find(run.poses, "/Player/Floppet");
    ASSERT_TRUE(root);
    EXPECT_GT(root->y, 1.4) << "on the upper level (the ledge's top at 1.4)";
    EXPECT_GT(root->z, 47.0) << "past the ledge's face";
    EXPECT_LT(root->z, 67.0) << "still on the upper floor";
  }
  ASSERT_EQ(standing.size(), 2u);
  EXPECT_NEAR(static_cast<double>(standing[1]), static_cast<double>(standing[0]), 0.1 * static_cast<double>(standing[0]))
      << "stood up in as many physics steps after the respawn";
}

// A fall into the gap, respawned at checkpoint 0: three seconds after the landing no part of the
// figure lies in or under the floor slab (top at 0, 1 thick), at either frame rate.
TEST(IntroRun, AFigureRespawnedAfterAFallLandsOnTheFloorNotInIt) {
  TempFolder folder;
  const std::string script = "0 level Intro\n0 spawn\n0 down W\n300 spawn\n0 up W\n260 quit\n";
  for (const char* frameTime : {"0.02", "0.25"}) {
    SCOPED_TRACE(frameTime);
    const FrameRun run = RunAtFrameTime(folder, script, frameTime);
    const Respawn r = FirstRespawn(run.states);
    ASSERT_GE(r.landed, 0) << "respawned and landed";
    EXPECT_LE(r.landed, r.at + 110) << "three seconds of the run left after the landing";
    int parts = 0;
    for (const auto& [path, pose] : run.poses) {
      if (path.find("/Player/Floppet") == std::string::npos) continue;
      ++parts;
      EXPECT_GT(pose.y, 0.0) << path;
      EXPECT_LT(std::hypot(pose.x, pose.z), 5.0) << path << ": at checkpoint 0";
    }
    EXPECT_EQ(parts, 17) << "the ball and the sixteen parts";
  }
}

// Every level opened on its own starts the game and puts this device's player into it: the
// campaign's by their number, the blockouts outside the campaign list as they stand.
TEST(CampaignLevelsRun, EachLevelOpenedOnItsOwnSpawnsThePlayer) {
  TempFolder folder;
  for (const char* level : {"Intro", "Push", "River", "Break"}) {
    SCOPED_TRACE(level);
    const auto dump = folder.Path() / (std::string(level) + ".poses");
    RunResult r = RunGame(std::string("--headless --scene ") + level + " --frames 60 --dump '" + dump.string() + "'");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("error"), std::string::npos) << r.output;
    EXPECT_TRUE(Find(ReadDump(ReadFile(dump)), "/Player/Floppet/Ragdoll/head")) << "the player's figure";
  }
}

}  // namespace
