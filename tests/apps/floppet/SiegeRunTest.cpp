// The siege level as a player reaches it: from the title through the menus and the level browser
// (its sixth entry) into "Siege". Worked by hand, the siege catapult winds with its clicks, arms,
// fires on the release and throws the boulder on its arm into the wall of loose blocks, which the
// boulder's burst scatters; the machine then settles back to Idle at its top angle.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/apps/floppet/GameRun.h"
#include "tests/apps/floppet/RunTrace.h"
#include "tests/support/TempFolder.h"

using floppet_test::BrowserRoute;
using floppet_test::ReadFile;
using floppet_test::RunGame;
using floppet_test::RunResult;
using floppet_test::TempFolder;
using floppet_test::TraceValues;

namespace {

TEST(SiegeRun, ThroughTheBrowserTheWorkedCatapultThrowsTheBoulderIntoTheWall) {
  TempFolder folder;
  const auto keys = folder.Path() / "siege.keys";
  std::ofstream(keys) << BrowserRoute(5) << "70 level Siege\n0 spawn\n50 work Siege/SiegeCatapult\n"
                      << "0 log the catapult at Siege/SiegeCatapult threw\n150 quit\n";
  const auto dump = folder.Path() / "siege.dump";
  RunResult run = RunGame("--headless --frames 6000 --set lastSaveLevel=5 --set lastSaveCheckpoint=0 --script '" +
                          keys.string() + "' --dump '" + dump.string() + "'");
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_NE(run.output.find("OnSceneLoaded: Siege"), std::string::npos) << run.output;
  ASSERT_NE(run.output.find("key script: the catapult at Siege/SiegeCatapult threw"), std::string::npos) << run.output;
  const std::string text = ReadFile(dump);

  // state, drum angle, clicks, release sounds
  const auto catapult = TraceValues(text, "catapult", "Siege/SiegeCatapult", 4);
  ASSERT_FALSE(catapult.empty()) << "the catapult is traced";
  EXPECT_EQ(catapult.front()[0], 0) << "Idle at the start";
  EXPECT_EQ(catapult.front()[1], 0) << "at its rest angle";
  bool wound = false, armed = false, fired = false;
  for (const auto& c : catapult) {
    wound = wound || c[0] == 1;
    armed = armed || (c[0] == 1 && c[1] < -276);
    fired = fired || c[0] == 3;
  }
  EXPECT_TRUE(wound);
  EXPECT_TRUE(armed) << "wound past its bottom angle";
  EXPECT_TRUE(fired);
  const auto& last = catapult.back();
  EXPECT_EQ(last[0], 0) << "back to Idle once the release was let go";
  EXPECT_EQ(last[1], 660) << "the throw ends at the top angle";
  // From the rest angle 0 one click per 30 degrees to -270, then the one that arms it.
  EXPECT_EQ(last[2], 10);
  EXPECT_EQ(last[3], 1) << "one release sound";

  // burst, bodies pushed, position
  const auto boulder = TraceValues(text, "projectile", "Siege/Boulder", 5);
  ASSERT_FALSE(boulder.empty()) << "the boulder is traced";
  EXPECT_EQ(boulder.front()[0], 0);
  EXPECT_LT(boulder.front()[2], 6) << "it starts on the arm";
  EXPECT_EQ(boulder.back()[0], 1) << "it burst on the wall";
  EXPECT_GT(boulder.back()[1], 0) << "and threw its blocks";
  EXPECT_GT(boulder.back()[2], 19) << "it flew down the level to the wall";
}

}  // namespace
