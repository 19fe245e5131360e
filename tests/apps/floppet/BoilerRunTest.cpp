// The power level's boiler bay as a player reaches it: from the title through the menus and the
// level browser into "Power". The figure walks from the start over the pilot plate on the path:
// the boiler lights with the three lumps of coal in its firebox, its output fills the steam
// drum, the drum's relief valve opens the line at that pressure, the line's pipe ends (joined
// from the start) carry it to the cylinder, and the cylinder's servo slides the steam door open.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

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

TEST(BoilerRun, ThroughTheMenusThePilotPlateLightsTheBoilerAndSteamOpensTheDoor) {
  TempFolder folder;
  const auto keys = folder.Path() / "boiler.keys";
  std::ofstream(keys) << BrowserRoute(7) << "100 level Power\n0 spawn\n200 down W\n0 reach z 5\n0 up W\n600 quit\n";
  const auto dump = folder.Path() / "boiler.dump";
  RunResult run = RunGame("--headless --frames 6000 --set lastSaveLevel=7 --set lastSaveCheckpoint=0 --script '" +
                          keys.string() + "' --dump '" + dump.string() + "'");
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_NE(run.output.find("OnSceneLoaded: Power"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("No collider for pipePort"), std::string::npos);
  EXPECT_EQ(run.output.find("without a NetIdentity"), std::string::npos);
  const std::string text = ReadFile(dump);

  const auto plate = TraceValues(text, "zone", "Power/PilotPlate", 2);
  ASSERT_FALSE(plate.empty());
  EXPECT_EQ(plate.front()[0], 0);
  const auto boiler = TraceValues(text, "boiler", "Power/Boiler", 2);
  ASSERT_FALSE(boiler.empty()) << "the boiler is traced";
  EXPECT_EQ(boiler.front()[0], 0) << "it starts cold";
  EXPECT_EQ(boiler.front()[1], 0);
  EXPECT_EQ(boiler.back()[0], 1) << "the pilot plate lit it";
  EXPECT_DOUBLE_EQ(boiler.back()[1], 1) << "three lumps fill a boiler of capacity 3";
  for (const char* gauge : {"Power/SteamDrum/DrumGauge", "Power/DoorCylinder/CylinderGauge"}) {
    const auto p = TraceValues(text, "steam", gauge, 1);
    ASSERT_FALSE(p.empty()) << gauge;
    EXPECT_EQ(p.front()[0], 0) << gauge << ": no steam while cold";
    EXPECT_DOUBLE_EQ(p.back()[0], 1) << gauge << ": the boiler's full pressure";
  }
  const auto door = TraceValues(text, "joint", "Power/SteamDoorLeaf", 1);
  ASSERT_FALSE(door.empty());
  EXPECT_LT(door.front()[0], 0.05) << "the steam door starts shut";
  EXPECT_GT(door.back()[0], 1.8) << "steam slid it open";
}

}  // namespace
