// The breaking level as a player reaches it: from the title through the menus and the level
// browser into "Break"; the glass wall beside the course shatters into its Voronoi shards, which
// the run's final poses hold as bodies of their own under the wall's shard scope, and the slabs
// over the pit still hang on their joints.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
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

namespace {

/// The pose lines of the bodies whose path starts with `prefix`.
std::vector<std::string> PosesUnder(const std::string& dump, const std::string& prefix) {
  std::vector<std::string> out;
  std::istringstream in(dump);
  for (std::string l; std::getline(in, l);)
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  return out;
}

TEST(BreakRun, ThroughTheMenusTheGlassWallShattersIntoShards) {
  TempFolder folder;
  const auto keys = folder.Path() / "break.keys";
  // Title, main menu, play menu, the browser's fifth campaign level; once the figure stands, the
  // wall takes a hit it cannot bear.
  std::ofstream(keys) << BrowserRoute(4) << "100 level Break\n0 spawn\n100 break Break/GlassWall\n200 quit\n";
  const auto dump = folder.Path() / "break.dump";
  RunResult run = RunGame("--headless --frames 6000 --set lastSaveLevel=4 --set lastSaveCheckpoint=0 --script '" +
                          keys.string() + "' --dump '" + dump.string() + "'");
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_NE(run.output.find("OnSceneLoaded: Break"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("nothing breakable at Break/GlassWall"), std::string::npos);
  EXPECT_EQ(run.output.find("No suface for physics material"), std::string::npos) << "every surface is named";
  EXPECT_EQ(run.output.find("No audio pool"), std::string::npos);
  const std::string text = ReadFile(dump);

  const auto shards = PosesUnder(text, "Break/GlassWall/GlassWallshards/cell");
  EXPECT_GE(shards.size(), 5u) << text.substr(0, 4000);
  EXPECT_FALSE(PosesUnder(text, "Break/Slab1").empty());
}

TEST(BreakRun, AFigureWalkingOntoASlabOverThePitSagsItAndThenDropsIt) {
  TempFolder folder;
  const auto keys = folder.Path() / "slab.keys";
  // Into the pit lane, then sideways along it onto the near slab, and stand there.
  std::ofstream(keys) << BrowserRoute(4) << "100 level Break\n0 spawn\n60 down W\n0 reach z 2.2\n0 up W\n0 down D\n"
                         "0 reach x 26.6\n40 up D\n300 quit\n";
  const auto dump = folder.Path() / "slab.dump";
  RunResult run = RunGame("--headless --frames 6000 --set lastSaveLevel=4 --set lastSaveCheckpoint=0 --script '" +
                          keys.string() + "' --dump '" + dump.string() + "'");
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_NE(run.output.find("OnSceneLoaded: Break"), std::string::npos) << run.output;
  const std::string text = ReadFile(dump);
  const auto slab = floppet_test::TraceValues(text, "slab", "Break/Slab1", 3);
  ASSERT_GE(slab.size(), 3u) << "whole, sagged, dropped";
  EXPECT_EQ(slab.front(), (std::vector<double>{0, 1, 1})) << "whole on both joints as the level starts";
  EXPECT_EQ(slab[1], (std::vector<double>{1, 1, 1})) << "it sags first, still hung";
  EXPECT_EQ(slab.back(), (std::vector<double>{1, 0, 0})) << "then it drops";
  const auto other = floppet_test::TraceValues(text, "slab", "Break/Slab2", 3);
  ASSERT_FALSE(other.empty());
  EXPECT_EQ(other.back(), (std::vector<double>{0, 1, 1})) << "the far slab nobody stood on is whole";
}

}  // namespace
