// The first level run by the game itself, headless, with a scripted walk: the player is spawned
// into it with its camera, the camera follows the figure, and the same script run twice ends in
// bit-identical poses of every body and camera.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <vector>
#include <sstream>
#include <string>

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
