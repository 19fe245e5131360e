// The second level as a player reaches it: from the title through the menus and the level
// browser into "Push"; pressing the latching button in lights the lamp above it past white and
// parts the booth's doors, as the run's trace records them.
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

TEST(PushRun, ThroughTheMenusTheButtonLightsTheLampAndOpensTheBooth) {
  TempFolder folder;
  const auto keys = folder.Path() / "push.keys";
  std::ofstream(keys) << BrowserRoute(1) << "70 level Push\n0 spawn\n100 press Push/PushButton\n500 quit\n";
  const auto dump = folder.Path() / "push.dump";
  RunResult run = RunGame("--headless --frames 5000 --set lastSaveLevel=1 --set lastSaveCheckpoint=1 --script '" +
                          keys.string() + "' --dump '" + dump.string() + "'");
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_NE(run.output.find("OnSceneLoaded: Push"), std::string::npos) << run.output;
  const std::string text = ReadFile(dump);

  const auto glow = TraceValues(text, "glow", "Push/ButtonLamp/ButtonLampGlass", 3);
  ASSERT_FALSE(glow.empty()) << "the lamp is traced";
  EXPECT_EQ(glow.front()[0], 0) << "dark before the press";
  EXPECT_NEAR(glow.back()[0], 2, 1e-6) << "glowing past white once the button latched";
  EXPECT_NEAR(glow.back()[1], 1.6, 1e-6);

  const auto doors = TraceValues(text, "doors", "Push/BoothDoors", 1);
  ASSERT_FALSE(doors.empty());
  EXPECT_LT(doors.front()[0], 0.05) << "shut at the start";
  double widest = 0;
  for (const auto& d : doors) widest = std::max(widest, d[0]);
  EXPECT_GT(widest, 1.5) << "the booth parts once the button latched";
}

}  // namespace
