// The first level run by the game itself, headless, with a scripted walk: the player is spawned
// into it with its camera, the camera follows the figure, and the same script run twice ends in
// bit-identical poses of every body and camera.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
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

std::map<std::string, Pose> ReadDump(const std::string& text) {
  std::map<std::string, Pose> poses;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string path, x, y, z;
    fields >> path >> x >> y >> z;
    poses[path] = {std::strtod(x.c_str(), nullptr), std::strtod(y.c_str(), nullptr), std::strtod(z.c_str(), nullptr)};
  }
  return poses;
}

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream f(p);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The figure spawns above checkpoint 0, falls for 2 s and lies limp for 3 s; then W (walk
// forward) is held for eight seconds.
const char* kWalkScript = "# walk forward\n300 down W\n700 up W\n";

std::string RunIntro(const TempFolder& folder, const std::string& name) {
  const auto script = folder.Path() / "walk.keys";
  std::ofstream(script) << kWalkScript;
  const auto dump = folder.Path() / (name + ".poses");
  RunResult r = RunGame("--headless --scene Intro --frames 800 --script '" + script.string() + "' --dump '" +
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
  ASSERT_TRUE(poses.count("Player/Floppet")) << "the figure";
  ASSERT_TRUE(poses.count("Player/Floppet/Ragdoll/head"));
  ASSERT_TRUE(poses.count("Player/CameraRig/GameCamera")) << "the rig's rendering camera";
  const Pose head = poses.at("Player/Floppet/Ragdoll/head");
  const Pose cam = poses.at("Player/CameraRig/GameCamera");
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

}  // namespace
