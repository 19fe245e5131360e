// The rope level as a player reaches it: from the title through the menus and the level browser
// into "Climb"; walking the path, the figure turns the turnstile crank, which lets the winch rope
// out, and reaches the pass zone, as the run's trace records them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/apps/floppet/GameRun.h"
#include "tests/apps/floppet/RunTrace.h"
#include "tests/support/TempFolder.h"

using floppet_test::ReadFile;
using floppet_test::TraceValues;
using floppet_test::BrowserRoute;
using floppet_test::RunGame;
using floppet_test::RunResult;
using floppet_test::TempFolder;

namespace {

TEST(ClimbRun, ThroughTheMenusTheCrankLetsTheWinchRopeOutAndTheFigurePassesTheLevel) {
  TempFolder folder;
  const auto keys = folder.Path() / "climb.keys";
  // Title, main menu, play menu, the browser's fourth campaign level, then straight down the path.
  std::ofstream(keys) << BrowserRoute(3) << "100 level Climb\n0 spawn\n100 down W\n0 reach z 30\n200 up W\n100 quit\n";
  const auto dump = folder.Path() / "climb.dump";
  RunResult run = RunGame("--headless --frames 8000 --set lastSaveLevel=3 --set lastSaveCheckpoint=0 --script '" +
                          keys.string() + "' --dump '" + dump.string() + "'");
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_NE(run.output.find("OnSceneLoaded: Climb"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("Buffer overrun"), std::string::npos);
  EXPECT_EQ(run.output.find("Missing NetIdentity"), std::string::npos);
  const std::string text = ReadFile(dump);

  const auto winch = TraceValues(text, "rope", "Climb/WinchRope", 4);
  ASSERT_FALSE(winch.empty()) << "the winch rope is traced";
  EXPECT_NEAR(winch.front()[0], 0.2, 1e-4) << "built compressed: half of its 0.4-unit bones";
  double longest = 0;
  for (const auto& w : winch) longest = std::max(longest, w[0]);
  EXPECT_GT(longest, 0.22) << "the crank the figure walked through let the rope out";

  const auto hanging = TraceValues(text, "rope", "Climb/HangingRope1", 4);
  ASSERT_FALSE(hanging.empty());
  EXPECT_LT(hanging.back()[2], 2.0) << "the rope hangs down from the gantry";

  const auto game = TraceValues(text, "game", "GameRoot", 3);
  bool passed = false;
  for (const auto& g : game) passed = passed || (g[0] == 3 && g[2] == 1);
  EXPECT_TRUE(passed) << "the figure reached the pass zone of level 3";
}

}  // namespace
