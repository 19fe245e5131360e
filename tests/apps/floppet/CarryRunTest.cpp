// The third level as a player reaches it: from the title through the menus and the level
// browser (its third entry) into "Carry". The figure arriving at the start occupies the start
// zone; the plate, the elevator and the gap door stand as built until something presses them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/apps/floppet/GameRun.h"
#include "tests/apps/floppet/RunTrace.h"
#include "tests/support/TempFolder.h"

using floppet_test::ReadFile;
using floppet_test::BrowserRoute;
using floppet_test::RunGame;
using floppet_test::RunResult;
using floppet_test::TempFolder;

namespace {

/// The first value of every trace line of `kind` ending with `path`, in order.
std::vector<double> Firsts(const std::string& dump, const std::string& kind, const std::string& path) {
  std::vector<double> out;
  std::istringstream in(dump);
  for (std::string l; std::getline(in, l);) {
    if (l.rfind(kind + " ", 0) != 0 || l.size() < path.size() || l.compare(l.size() - path.size(), path.size(), path) != 0) continue;
    std::istringstream w(l.substr(kind.size()));
    long long step = 0, frame = 0, newest = 0;
    double v = 0;
    w >> step >> frame >> newest >> v;
    if (!w.fail()) out.push_back(v);
  }
  return out;
}

TEST(CarryRun, ThroughTheBrowserTheArrivingFigureOccupiesTheStartZone) {
  TempFolder folder;
  const auto keys = folder.Path() / "carry.keys";
  std::ofstream(keys) << BrowserRoute(2) << "70 level Carry\n0 spawn\n300 quit\n";
  const auto dump = folder.Path() / "carry.dump";
  RunResult run = RunGame("--headless --frames 5000 --set lastSaveLevel=2 --set lastSaveCheckpoint=0 --script '" +
                          keys.string() + "' --dump '" + dump.string() + "'");
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_NE(run.output.find("OnSceneLoaded: Carry"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("Trigger Volume error"), std::string::npos) << "every zone's lists are filled";
  EXPECT_EQ(run.output.find("ElevatorServo on"), std::string::npos) << "the elevator has its shaft";
  const std::string text = ReadFile(dump);

  const auto start = Firsts(text, "zone", "Carry/StartZone");
  ASSERT_FALSE(start.empty()) << "the start zone is traced";
  EXPECT_EQ(start.back(), 1) << "the figure that arrived stands in it";
  for (const char* pad : {"Carry/PadA", "Carry/PadB"}) {
    const auto p = Firsts(text, "zone", pad);
    ASSERT_FALSE(p.empty()) << pad;
    EXPECT_EQ(p.back(), 0) << pad << ": no crate carried there yet";
  }
  const auto plate = Firsts(text, "plate", "Carry/Plate");
  ASSERT_FALSE(plate.empty());
  EXPECT_EQ(plate.back(), 0) << "nobody on the plate: its own top does not press it";
  const auto lift = Firsts(text, "elevator", "Carry/ElevatorShaft/ElevatorCage");
  ASSERT_FALSE(lift.empty());
  EXPECT_EQ(lift.back(), 0) << "the elevator waits at the bottom";
  const auto door = Firsts(text, "joint", "Carry/GapDoor");
  ASSERT_FALSE(door.empty());
  EXPECT_LT(door.back(), 0.05) << "the gap door is shut";
}

}  // namespace
