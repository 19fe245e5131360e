// The power level as a player reaches it: from the title through the menus and the level browser
// (its eighth entry) into "Power". The figure walks to the loose wire's bar lying across the
// path, takes it in both hands, carries it into the door's socket ahead and lets go: the plug
// stays in, the ring through the battery, the feed wire and the door's load carries current, and
// the door slides open. The wires plugged in from the start stay in their sockets.
#include <gtest/gtest.h>

#include <cmath>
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

// Scene ids of the level's sockets.
constexpr double kBatteryPlus = 20, kBatteryMinus = 21, kDoorPlus = 22, kDoorSocket = 23;

TEST(PowerRun, ThroughTheMenusTheCarriedPlugClosesTheRingAndThePoweredDoorOpens) {
  TempFolder folder;
  const auto keys = folder.Path() / "power.keys";
  std::ofstream out(keys);
  // Walk up to the bar and stop in front of it; close both hands and look down 72 degrees, so
  // the hands come down on its top; walk on with it to the socket, stop, and let go there.
  // (Closing the hands on the move meets the bar too early or too late from run to run: a gait's
  // speed varies, a stand-still does not.)
  out << BrowserRoute(7) << "100 level Power\n0 spawn\n280 down W\n0 reach z 7.6\n0 up W\n"
      << "60 down Left Mouse Button\n60 down Right Mouse Button\n";
  for (int t = 60; t < 120; ++t) out << t << " look 0 -20\n";
  out << "200 down W\n0 reach z 15\n0 up W\n40 up Left Mouse Button\n40 up Right Mouse Button\n400 quit\n";
  out.close();
  const auto dump = folder.Path() / "power.dump";
  RunResult run = RunGame("--headless --frames 8000 --set lastSaveLevel=7 --set lastSaveCheckpoint=0 --script '" +
                          keys.string() + "' --dump '" + dump.string() + "'");
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_NE(run.output.find("OnSceneLoaded: Power"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("Missing NetIdentity"), std::string::npos);
  EXPECT_EQ(run.output.find("no scene id"), std::string::npos) << "every socket can be named on the wire";
  const std::string text = ReadFile(dump);

  const auto bar = TraceValues(text, "plug", "Power/WireBar", 2);
  ASSERT_FALSE(bar.empty()) << "the bar is a traced plug";
  EXPECT_EQ(bar.front()[0], 0) << "it starts in no socket";
  EXPECT_EQ(bar.back()[0], kDoorSocket) << "carried there and let go, it stays in the door's socket";
  EXPECT_NEAR(std::fabs(bar.back()[1]), 1.0, 1e-3) << "1 V over the door's unit load";
  const auto held = TraceValues(text, "held", "Power/WireBar", 1);
  ASSERT_FALSE(held.empty()) << "the figure took the bar";
  EXPECT_EQ(held.back()[0], 0) << "and let it go";

  for (const auto& [path, socket] : std::vector<std::pair<std::string, double>>{
           {"Power/FeedPlugA", kBatteryPlus}, {"Power/FeedPlugB", kDoorPlus}, {"Power/LoosePlug", kBatteryMinus}}) {
    const auto p = TraceValues(text, "plug", path, 1);
    ASSERT_FALSE(p.empty()) << path;
    EXPECT_EQ(p.front()[0], socket) << path << " starts plugged in";
    EXPECT_EQ(p.back()[0], socket) << path << " stays plugged in";
  }

  const auto door = TraceValues(text, "joint", "Power/DoorLeaf", 1);
  ASSERT_FALSE(door.empty());
  EXPECT_LT(door.front()[0], 0.05) << "the door starts shut: nothing powers it";
  EXPECT_GT(door.back()[0], 3.5) << "the powered door slid open";
}

}  // namespace
