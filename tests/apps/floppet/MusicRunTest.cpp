// The music as a player hears it. In the menus the drone bed sounds at once and the first menu
// track comes only after the title's drones have played thirty seconds, with the bed ducked under
// it. From the menus into the first level the bed fades away and the level's track plays: asked
// for by its first checkpoint with shuffle off, or picked from the soundtrack with shuffle on.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <limits>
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

struct Line {
  long long frame;
  double volume;
};

/// The "sound" lines of emitters whose path ends with `path` (frame and level).
std::vector<Line> Sounds(const std::string& dump, const std::string& path) {
  std::vector<Line> out;
  std::istringstream in(dump);
  for (std::string l; std::getline(in, l);) {
    if (l.rfind("sound ", 0) != 0 || l.size() < path.size() || l.compare(l.size() - path.size(), path.size(), path) != 0)
      continue;
    std::istringstream w(l.substr(6));
    long long step = 0, frame = 0, newest = 0;
    double v = 0;
    w >> step >> frame >> newest >> v;
    if (!w.fail()) out.push_back({frame, v});
  }
  return out;
}

/// The loudest drone voice at the last line written at or before `frame`.
double BedAt(const std::string& dump, long long frame) {
  double loudest = 0;
  for (int k = 1; k <= 4; ++k) {
    double v = 0;
    for (const Line& l : Sounds(dump, "Music/MenuDrones/DroneVoice" + std::to_string(k)))
      if (l.frame <= frame) v = l.volume;
    loudest = std::max(loudest, v);
  }
  return loudest;
}

constexpr const char* kTrack = "GameRoot/Audio/Music";
constexpr const char* kTitle = "100 down Return\n102 up Return\n250 down Return\n252 up Return\n400 menu MainMenu\n";

TEST(MusicRun, InTheMenusTheBedSoundsAndTheFirstTrackWaitsForTheTitlesDrones) {
  TempFolder folder;
  const auto keys = folder.Path() / "menu.keys";
  std::ofstream(keys) << kTitle << "2600 quit\n";
  const auto dump = folder.Path() / "menu.dump";
  RunResult run = RunGame("--headless --frames 6000 --script '" + keys.string() + "' --dump '" + dump.string() + "'");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string text = ReadFile(dump);
  const auto track = Sounds(text, kTrack);
  ASSERT_FALSE(track.empty()) << "a menu track played";
  // A scripted run steps fifty frames a second: not before the title's drones have played thirty
  // seconds (without the hold the first track came with the menu, some 300 frames in).
  EXPECT_GT(track.front().frame, 30 * 50) << "the first track waited for the drones";
  EXPECT_NEAR(track.front().volume, 0.794, 0.01) << "a menu track at its -2 dB";
  const double before = BedAt(text, track.front().frame - 1);
  EXPECT_GT(before, 0.05) << "the bed sounds in the menu";
  EXPECT_LT(BedAt(text, track.front().frame + 3 * 50), 0.5 * before) << "and ducks under the track";
}

TEST(MusicRun, FromTheMenusTheLevelPlaysItsTrackAndTheBedFadesAway) {
  TempFolder folder;
  const struct {
    const char* name;
    int shuffle;
    double level;  // the track's linear level, 0 for any of the soundtrack's
  } cases[] = {
      {"shuffle off: the first checkpoint's track", 0, 0.708},
      {"shuffle on: a pick from the soundtrack", 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto keys = folder.Path() / "level.keys";
    std::ofstream(keys) << BrowserRoute(0) << "70 level Intro\n0 spawn\n2500 quit\n";
    const auto dump = folder.Path() / "level.dump";
    RunResult run = RunGame("--headless --frames 9000 --set lastSaveLevel=1 --set lastSaveCheckpoint=0 --set audioShuffle=" +
                            std::to_string(c.shuffle) + " --script '" + keys.string() + "' --dump '" + dump.string() + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_NE(run.output.find("OnSceneLoaded: Intro"), std::string::npos) << run.output;
    const std::string text = ReadFile(dump);
    const auto track = Sounds(text, kTrack);
    ASSERT_FALSE(track.empty()) << "the level has music";
    if (c.level > 0) {
      EXPECT_NEAR(track.back().volume, c.level, 0.01);
    }
    EXPECT_GT(track.back().volume, 0.5);
    EXPECT_LT(BedAt(text, std::numeric_limits<long long>::max()), 0.01) << "the bed is silent in the level";
  }
}

}  // namespace
