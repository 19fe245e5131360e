// A level's ambience as a player hears it: from the title through the menus and the level
// browser into the first level, where the zone around the figure is chosen and its beds fade in;
// walked on to the foot of the ledge, the sheltered zone there takes over and brings in its own
// bed while the wind drops.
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

/// The last value a trace kind wrote for `path`, or -1 when it wrote none.
double Last(const std::string& dump, const std::string& kind, const std::string& path, std::size_t index = 0) {
  const auto v = TraceValues(dump, kind, path, index + 1);
  return v.empty() ? -1 : v.back()[index];
}

/// The largest level a bed's source reached (its "sound" lines' first value), 0 when silent.
double Loudest(const std::string& dump, const std::string& path) {
  double best = 0;
  for (const auto& v : TraceValues(dump, "sound", path, 1)) best = std::max(best, v[0]);
  return best;
}

TEST(AmbienceRun, FromTheMenusTheFiguresZoneSoundsItsBedsAndTheNextZoneTakesOver) {
  TempFolder folder;
  const struct {
    const char* name;
    const char* road;  // after the figure has spawned in Intro
    const char* activeZone;
    const char* silentZone;
  } cases[] = {
      {"at the start", "300 quit\n", "Intro/Ambience/Course", "Intro/Ambience/LedgeFoot"},
      // The first level's road to the ledge: walk, jump the gap, step round the box.
      {"at the ledge", "280 down W\n0 reach z 23.6\n0 down Space\n10 up Space\n0 reach z 28\n0 down D\n60 up D\n"
                       "0 reach z 44\n0 up W\n200 quit\n",
       "Intro/Ambience/LedgeFoot", "Intro/Ambience/Course"},
  };
  std::vector<std::string> dumps;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto keys = folder.Path() / "ambience.keys";
    std::ofstream(keys) << BrowserRoute(0) << "70 level Intro\n0 spawn\n" << c.road;
    const auto dump = folder.Path() / "ambience.dump";
    RunResult run = RunGame("--headless --frames 6000 --set lastSaveLevel=1 --set lastSaveCheckpoint=0 --script '" + keys.string() + "' --dump '" + dump.string() + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_NE(run.output.find("OnSceneLoaded: Intro"), std::string::npos) << run.output;
    const std::string text = ReadFile(dump);
    EXPECT_EQ(Last(text, "ambience", c.activeZone), 1) << "the figure's zone is the active one";
    EXPECT_EQ(Last(text, "ambience", c.silentZone), 0);
    dumps.push_back(text);
  }
  ASSERT_EQ(dumps.size(), 2u);
  const std::string& start = dumps[0];
  const std::string& ledge = dumps[1];
  // At the start only the wind is named (0.7); at the ledge the wind drops to 0.3 and the cave
  // tone comes in.
  const double windAtStart = Last(start, "sound", "Intro/Ambience/WindBed");
  EXPECT_GT(windAtStart, 0) << "the wind bed sounds from the start zone";
  EXPECT_EQ(Loudest(start, "Intro/Ambience/CaveBed"), 0) << "the cave bed stays silent outside its zone";
  const double windAtLedge = Last(ledge, "sound", "Intro/Ambience/WindBed");
  const double caveAtLedge = Last(ledge, "sound", "Intro/Ambience/CaveBed");
  EXPECT_GT(caveAtLedge, 0) << "the ledge's bed came in";
  EXPECT_NEAR(windAtLedge / windAtStart, 0.3 / 0.7, 0.05) << "the wind fell to the ledge zone's level";
  EXPECT_NEAR(caveAtLedge / windAtStart, 0.6 / 0.7, 0.05);
}

}  // namespace
