// The first level run by the game itself, headless, with a scripted walk: the player is spawned
// into it with its camera, the camera follows the figure, and the same script run twice ends in
// bit-identical poses of every body and camera. A fall into the gap respawns the figure whole on
// the floor. The level played through as a player plays it - the box carried in both hands, the
// ledge climbed with them, the level passed - at one physics step a frame and at four frames a
// second; without hands no jump gets the figure onto the ledge.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <vector>
#include <sstream>
#include <string>
#include <utility>

#include "tests/apps/floppet/GameRun.h"
#include "tests/apps/floppet/RunTrace.h"
#include "tests/support/TempFolder.h"

namespace {

using floppet_test::ReadFile;
using floppet_test::BrowserRoute;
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
constexpr int kIdle = 0, kWalk = 1, kClimb = 2, kJump = 3, kUnconscious = 7, kSpawning = 9;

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

struct FrameRun {
  std::vector<std::pair<long long, int>> states;
  std::map<std::string, Pose> poses;
  std::string dump, output;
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
  return {FigureStates(text), ReadDump(text), text, r.output};
}

/// One line of a dump's mechanism record: "KIND STEP FRAME NEWEST VALUES... PATH".
struct Record {
  long long step = 0;
  std::vector<double> values;
  std::string path;
};

/// The record lines of `kind` (each with `valueCount` values) whose path starts with `path`.
std::vector<Record> Records(const std::string& dump, const std::string& kind, size_t valueCount, const std::string& path) {
  std::vector<Record> out;
  std::istringstream lines(dump);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream w(line);
    std::string k;
    long long frame = 0, newest = 0;
    Record r;
    r.values.resize(valueCount);
    if (!(w >> k) || k != kind || !(w >> r.step >> frame >> newest)) continue;
    for (double& v : r.values) w >> v;
    std::getline(w >> std::ws, r.path);
    if (!w.fail() && r.path.rfind(path, 0) == 0) out.push_back(r);
  }
  return out;
}

/// The first record at or after `from` whose values satisfy `pred`; nullopt when none does.
template <typename Pred>
std::optional<Record> First(const std::vector<Record>& records, long long from, Pred pred) {
  for (const Record& r : records)
    if (r.step >= from && pred(r.values)) return r;
  return std::nullopt;
}

/// The script the tests play: the first level's road (tests/net/peers/introroute.keys).
std::string IntroRoute() { return ReadFile(std::filesystem::path(FLOPPET_PEER_FILES) / "introroute.keys"); }

// The ledge's top over the lower floor, and the box's size in the carry.
constexpr double kLedgeTop = 2.0;
constexpr double kCarry = 3.0;

// The first level played as a player plays it, with its keys and mouse: walk, jump the gap,
// take the box in both hands and carry it, climb the ledge with the hands, reach the last
// checkpoint on top and the pass zone, and the fall from the upper floor's end starts the next
// level. The road's lines count physics steps, so it plays the same at one physics step a frame
// and at four frames a second (eight steps a frame, the step cap's slow motion).
TEST(IntroRun, APlayerWalksJumpsCarriesTheBoxClimbsTheLedgeWithItsHandsAndPassesTheLevel) {
  TempFolder folder;
  const std::string script = IntroRoute();
  ASSERT_FALSE(script.empty());
  for (const char* frameTime : {"0.02", "0.25"}) {
    SCOPED_TRACE(frameTime);
    const FrameRun run = RunAtFrameTime(folder, script, frameTime);
    const auto game = Records(run.dump, "game", 3, "GameRoot");
    const auto box = Records(run.dump, "body", 3, "Intro/GrabBox");
    const auto boxHands = Records(run.dump, "held", 1, "Intro/GrabBox");
    const auto ledgeHands = Records(run.dump, "held", 1, "Intro/ClimbLedge");
    auto checkpoint = [](int n) { return [n](const std::vector<double>& v) { return v[0] == 0 && v[1] == n; }; };
    auto hands = [](int n) { return [n](const std::vector<double>& v) { return v[0] == n; }; };

    // Over the gap: checkpoint 1 lies beyond it.
    const auto overTheGap = First(game, 0, checkpoint(1));
    ASSERT_TRUE(overTheGap) << run.dump;
    // The box in both hands, then let go, 3 m on.
    const auto boxTaken = First(boxHands, overTheGap->step, hands(2));
    ASSERT_TRUE(boxTaken) << "both hands never held the box\n" << run.dump;
    const auto boxLetGo = First(boxHands, boxTaken->step, [](const std::vector<double>& v) { return v[0] < 2; });
    ASSERT_TRUE(boxLetGo);
    auto boxAt = [&](long long step) {
      std::optional<Record> last;
      for (const Record& r : box)
        if (r.step <= step) last = r;
      return last;
    };
    const auto from = boxAt(boxTaken->step), to = boxAt(boxLetGo->step);
    ASSERT_TRUE(from && to) << run.dump;
    EXPECT_GE(std::hypot(to->values[0] - from->values[0], to->values[2] - from->values[2]), kCarry)
        << "carried in both hands from z " << from->values[2] << " to " << to->values[2];
    // Both hands on the ledge, the figure hanging from them (climbing), then on top: checkpoint
    // 3 lies on the upper floor.
    const auto ledgeTaken = First(ledgeHands, boxLetGo->step, hands(2));
    ASSERT_TRUE(ledgeTaken) << "both hands never held the ledge\n" << run.dump;
    const auto onTop = First(game, ledgeTaken->step, checkpoint(3));
    ASSERT_TRUE(onTop) << "never reached the checkpoint on top\n" << run.dump;
    const bool climbed = std::any_of(run.states.begin(), run.states.end(), [&](const auto& s) {
      return s.first > ledgeTaken->step && s.first < onTop->step && s.second == kClimb;
    });
    EXPECT_TRUE(climbed) << "hauled up by the hands, not walked up";
    // The pass zone, and the fall past it starts the next level.
    const auto passed = First(game, onTop->step, [](const std::vector<double>& v) { return v[0] == 0 && v[2] == 1; });
    ASSERT_TRUE(passed) << run.dump;
    const auto next = First(game, passed->step, [](const std::vector<double>& v) { return v[0] == 1; });
    ASSERT_TRUE(next) << "the next level never started\n" << run.dump;
    EXPECT_EQ(next->values[1], 0) << "at its first checkpoint";
    EXPECT_NE(run.output.find("OnSceneUnloaded: Intro"), std::string::npos) << run.output;
    // Nothing on the way sent the figure back: one drop-in in the first level.
    const auto spawns = std::count_if(run.states.begin(), run.states.end(),
                                      [&](const auto& s) { return s.second == kSpawning && s.first < next->step; });
    EXPECT_EQ(spawns, 1) << "fell off the road and respawned";
  }
}

// Without its hands the figure does not get onto the ledge, however it jumps at it: at its face,
// from a step or two out, or again and again; it never reaches the checkpoint on top.
TEST(IntroRun, TheLedgeCannotBeMountedByJumpingAndWalkingAlone) {
  TempFolder folder;
  // The road to the ledge: over the gap, a sidestep past the box, then W held into the face;
  // the jumps count from 3 m before it.
  const std::string road = "0 level Intro\n0 spawn\n280 down W\n0 reach z 23.6\n0 down Space\n10 up Space\n"
                           "0 reach z 28\n0 down D\n60 up D\n0 reach z 44\n";
  std::string again;
  for (int step = 0; step < 300; step += 23) again += std::to_string(step) + " down Space\n" + std::to_string(step + 8) + " up Space\n";
  const struct {
    const char* name;
    std::string jumps;
  } cases[] = {
      {"at the face", "34 down Space\n44 up Space\n"},
      {"a metre out", "22 down Space\n32 up Space\n"},
      {"two metres out", "10 down Space\n20 up Space\n"},
      {"again and again", again},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FrameRun run = RunAtFrameTime(folder, road + c.jumps + "400 quit\n", "0.02");
    EXPECT_GE(std::count_if(run.states.begin(), run.states.end(), [](const auto& s) { return s.second == kJump; }), 2)
        << "jumped the gap and at the ledge";
    EXPECT_EQ(std::count_if(run.states.begin(), run.states.end(), [](const auto& s) { return s.second == kSpawning; }), 1)
        << "fell off the road and respawned";
    EXPECT_FALSE(First(Records(run.dump, "game", 3, "GameRoot"), 0, [](const std::vector<double>& v) { return v[1] >= 3; }))
        << "reached the checkpoint on top";
    EXPECT_TRUE(Records(run.dump, "held", 1, "Intro/ClimbLedge").empty()) << "no hand took the ledge";
    const auto root = Find(run.poses, "/Player/Floppet");
    ASSERT_TRUE(root);
    EXPECT_LT(root->y, kLedgeTop) << "on the lower floor";
    EXPECT_GT(root->z, 46.0) << "at the ledge's face";
    EXPECT_LT(root->z, 47.0) << "not past it";
  }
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

/// The drawn frames from `from` on whose player camera loses the figure: the chest behind the
/// camera or outside the view, or the camera at or under `floorTop`. Empty when none did; the
/// count of frames seen is written to `frames`.
std::vector<std::string> FramesThatLoseTheFigure(const std::string& dump, long long from, double floorTop, int& frames) {
  std::vector<std::string> lost;
  frames = 0;
  for (const Record& r : Records(dump, "view", 5, "")) {
    if (r.step < from) continue;
    ++frames;
    const double vx = r.values[0], vy = r.values[1], depth = r.values[2], camY = r.values[3];
    const bool seen = depth > 0.05 && vx >= 0 && vx <= 1 && vy >= 0 && vy <= 1;
    if (!seen || camY <= floorTop)
      lost.push_back("step " + std::to_string(r.step) + ": viewport " + std::to_string(vx) + " " + std::to_string(vy) +
                     " depth " + std::to_string(depth) + " camera y " + std::to_string(camY));
  }
  return lost;
}

// The camera keeps the figure in view through a spawn: every drawn frame after a respawn from a
// fall into the gap (at one step a frame and at four frames a second), and from the start of the
// second level entered through the menus, the chest lies in front of the camera and inside its view, and the camera stays
// above the floor (top at 0 in both levels).
TEST(IntroRun, TheCameraKeepsTheFigureInViewEveryFrameAfterASpawn) {
  TempFolder folder;
  for (const char* frameTime : {"0.02", "0.25"}) {
    SCOPED_TRACE(frameTime);
    const FrameRun run = RunAtFrameTime(folder, "0 level Intro\n0 spawn\n0 down W\n300 spawn\n0 up W\n260 quit\n",
                                        frameTime);
    const Respawn r = FirstRespawn(run.states);
    ASSERT_GE(r.at, 0) << "respawned";
    int frames = 0;
    const auto lost = FramesThatLoseTheFigure(run.dump, r.at, 0.0, frames);
    EXPECT_GT(frames, 10) << "frames drawn after the respawn";
    EXPECT_TRUE(lost.empty()) << lost.size() << " frames lose the figure, the first " << lost.front();
  }
  // Into the second level as a player gets there: from the title through the menus and the
  // level browser, so the menus fade out over the level's start.
  const auto keys = folder.Path() / "push.keys";
  std::ofstream(keys) << BrowserRoute(1) << "70 level Push\n0 spawn\n300 quit\n";
  const auto dump = folder.Path() / "push.dump";
  RunResult run = RunGame("--headless --frames 4000 --set lastSaveLevel=1 --set lastSaveCheckpoint=1 --script '" +
                          keys.string() + "' --dump '" + dump.string() + "'");
  EXPECT_NE(run.output.find("OnSceneLoaded: Push"), std::string::npos) << run.output;
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string text = ReadFile(dump);
  long long spawned = -1;
  for (const auto& [step, state] : FigureStates(text))
    if (state == kSpawning && spawned < 0) spawned = step;
  ASSERT_GE(spawned, 0) << "the player's figure spawned in Push";
  int frames = 0;
  const auto lost = FramesThatLoseTheFigure(text, spawned, 0.0, frames);
  EXPECT_GT(frames, 10) << "frames drawn after the spawn";
  EXPECT_TRUE(lost.empty()) << lost.size() << " frames lose the figure, the first " << lost.front();
}

// Every level opened on its own starts the game and puts this device's player into it: the
// campaign's by their number, the blockouts outside the campaign list as they stand.
TEST(CampaignLevelsRun, EachLevelOpenedOnItsOwnSpawnsThePlayer) {
  TempFolder folder;
  for (const char* level : {"Intro", "Push", "River", "Break", "Aztec"}) {
    SCOPED_TRACE(level);
    const auto dump = folder.Path() / (std::string(level) + ".poses");
    RunResult r = RunGame(std::string("--headless --scene ") + level + " --frames 60 --dump '" + dump.string() + "'");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("error"), std::string::npos) << r.output;
    EXPECT_TRUE(Find(ReadDump(ReadFile(dump)), "/Player/Floppet/Ragdoll/head")) << "the player's figure";
  }
}

}  // namespace
