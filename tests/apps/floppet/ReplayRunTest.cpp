// The developer tools as a player reaches them from the keyboard: in a level already passed, F7
// records a stretch of play and F7 again pauses on its last frame, Space plays it, and F8 frees
// the camera; in a level not yet passed both are refused.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/apps/floppet/GameRun.h"
#include "tests/support/TempFolder.h"

using floppet_test::RunGame;
using floppet_test::RunResult;
using floppet_test::TempFolder;

namespace {


RunResult RunInPush(const std::string& progress, const std::string& tools) {
  TempFolder folder;
  const auto keys = folder.Path() / "replay.keys";
  std::ofstream(keys) << floppet_test::BrowserRoute(1) << "70 level Push\n0 spawn\n" << tools;
  return RunGame("--headless --frames 5000 --set lastSaveLevel=1 --set lastSaveCheckpoint=1 " + progress + " --script '" +
                 keys.string() + "'");
}

TEST(ReplayRun, RecordsPlaysAndFreesTheCameraInAPassedLevel) {
  RunResult run = RunInPush("--set progressLevel=2",
                      "20 down F7\n22 up F7\n"        // record
                      "122 down F7\n124 up F7\n"      // 100 steps later: pause on the last frame
                      "130 down Space\n132 up Space\n"  // play forward
                      "180 down F8\n182 up F8\n"      // free the camera
                      "230 quit\n");
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_NE(run.output.find("OnSceneLoaded: Push"), std::string::npos) << run.output;
  const size_t recording = run.output.find("Replay recording");
  ASSERT_NE(recording, std::string::npos) << run.output;
  const size_t paused = run.output.find("Replay paused on frame ", recording);
  ASSERT_NE(paused, std::string::npos) << run.output;
  const int frame = std::stoi(run.output.substr(paused + std::string("Replay paused on frame ").size()));
  EXPECT_GE(frame, 95) << "about 100 steps were recorded";
  EXPECT_LE(frame, 105);
  EXPECT_NE(run.output.find(" recorded scopes", paused), std::string::npos);
  EXPECT_EQ(run.output.find("Replay paused on frame 0 of 0 recorded scopes"), std::string::npos) << "the scopes were recorded";
  EXPECT_NE(run.output.find("Replay playing from frame", paused), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Free-roam camera on", paused), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("replay overlay template"), std::string::npos) << "the overlay loaded from its template";
  EXPECT_EQ(run.output.find("key bindings"), std::string::npos) << "and the keys from their file";
}

TEST(ReplayRun, RefusedInALevelNotYetPassed) {
  RunResult run = RunInPush("", "20 down F7\n22 up F7\n40 down F8\n42 up F8\n80 quit\n");
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_NE(run.output.find("OnSceneLoaded: Push"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("Replay recording"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("Free-roam camera on"), std::string::npos) << run.output;
}

}  // namespace
