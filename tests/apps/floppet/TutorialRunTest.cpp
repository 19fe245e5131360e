// The first level's guidance as a player meets it, through the menus: standing about shows the
// walk instruction, the remote on its post opens the video screen beside the path, which plays
// the grab video with its subtitles while the narration waits for it; the hint's remote appears
// at the ledge; and afterwards the extras screen's tutorial and video logs list what the stored
// progress has passed, the video playing there with its subtitles.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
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

struct Line {
  long long step = 0;
  std::string text;
};

/// The bracketed texts of every trace line of `kind` ending with `path`, with their steps.
std::vector<Line> Texts(const std::string& dump, const std::string& kind, const std::string& path) {
  std::vector<Line> out;
  std::istringstream in(dump);
  for (std::string l; std::getline(in, l);) {
    if (l.rfind(kind + " ", 0) != 0 || l.size() < path.size() || l.compare(l.size() - path.size(), path.size(), path) != 0) continue;
    const size_t open = l.find('['), close = l.rfind(']');
    if (open == std::string::npos || close == std::string::npos || close < open) continue;
    std::istringstream w(l.substr(kind.size()));
    Line line;
    w >> line.step;
    line.text = l.substr(open + 1, close - open - 1);
    out.push_back(line);
  }
  return out;
}

/// The step of the first line of `lines` holding `text` at or after `from`.
std::optional<long long> FirstStep(const std::vector<Line>& lines, const std::string& text, long long from = 0) {
  for (const Line& l : lines)
    if (l.step >= from && l.text == text) return l.step;
  return std::nullopt;
}

/// Steps and values of every trace line of `kind` ending with `path`.
std::vector<std::pair<long long, std::vector<double>>> Steps(const std::string& dump, const std::string& kind,
                                                             const std::string& path, size_t count) {
  std::vector<std::pair<long long, std::vector<double>>> out;
  std::istringstream in(dump);
  for (std::string l; std::getline(in, l);) {
    if (l.rfind(kind + " ", 0) != 0 || l.size() < path.size() || l.compare(l.size() - path.size(), path.size(), path) != 0) continue;
    std::istringstream w(l.substr(kind.size(), l.size() - kind.size() - path.size()));
    long long step = 0, frame = 0, newest = 0;
    std::vector<double> v(count);
    w >> step >> frame >> newest;
    for (double& x : v) w >> x;
    if (!w.fail()) out.emplace_back(step, v);
  }
  return out;
}

// The English texts of the level's terms (assets/localization/make_table.py) and of the video's
// subtitle keys (assets/make_tutorial_videos.py).
const char* kWalk = "Hold W to walk; the mouse turns you";
const char* kVideo = "Walk into the remote, hold a mouse button on it and watch the screen";
const char* kGrab = "Hold both mouse buttons to grab the crate with both hands";
const char* kNarration = "Welcome, Floppet. The screen beside the path shows how your hands work.";
const char* kFirstSubtitle = "Hold a hand button to reach out with that hand.";

// From the browser into Intro: the figure lands, steps aside to the right, walks to the post
// with both hands reaching and stops there; it stands holding the remote, then lets go. The
// video's clock follows its sound, which the headless game mixes on the wall clock, not on the
// game's: the remote is held for a minute of game time, which takes more than the first
// subtitle's 0.3 s of wall time on any machine.
const char* kRemoteRoad =
    "70 level Intro\n0 spawn\n280 down D\n340 up D\n341 down W\n341 down Left Mouse Button\n"
    "341 down Right Mouse Button\n0 reach z 6.0\n0 up W\n3000 up Left Mouse Button\n3000 up Right Mouse Button\n"
    "3300 quit\n";

TEST(TutorialRun, TheRemoteOpensTheScreenWhoseVideoPlaysWithSubtitlesWhileTheNarrationWaits) {
  TempFolder folder;
  const auto keys = folder.Path() / "remote.keys";
  std::ofstream(keys) << BrowserRoute(0) << kRemoteRoad;
  const auto dumpFile = folder.Path() / "remote.dump";
  const RunResult run = RunGame("--headless --frames 12000 --set lastSaveLevel=1 --set lastSaveCheckpoint=0 --script '" +
                                keys.string() + "' --dump '" + dumpFile.string() + "'");
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_NE(run.output.find("OnSceneLoaded: Intro"), std::string::npos) << run.output;
  const std::string dump = ReadFile(dumpFile);

  const auto held = Steps(dump, "held", "Intro/VideoRemote", 1);
  ASSERT_GE(held.size(), 2u) << "the remote taken and let go\n" << dump;
  ASSERT_GE(held.front().second[0], 1);
  const long long taken = held.front().first, letGo = held.back().first;
  ASSERT_EQ(held.back().second[0], 0);

  // Open while held: it unfolds to its whole width showing the video's material, with pictures.
  bool open = false, showing = false, closed = false;
  for (const auto& [step, v] : Steps(dump, "screen", "Intro/GrabTutorialScreen", 2)) {
    if (step >= taken && step < letGo && v[0] == 1 && v[1] == 1) open = true;
    if (step > letGo && v[0] == 0 && v[1] == 0) closed = true;
  }
  for (const auto& [step, v] : Steps(dump, "screenvideo", "Intro/GrabTutorialScreen", 2))
    if (step >= taken && step < letGo && v[0] == 1 && v[1] == 1) showing = true;
  EXPECT_TRUE(open) << "never open all the way while held\n" << dump;
  EXPECT_TRUE(showing) << "the video's pictures never on the screen\n" << dump;
  EXPECT_TRUE(closed) << "not folded away after the remote was let go\n" << dump;

  const auto subtitles = Texts(dump, "subtitle", "GameRoot/Hud");
  const auto first = FirstStep(subtitles, kFirstSubtitle, taken);
  ASSERT_TRUE(first) << "the video's first subtitle never on the HUD\n" << dump;
  EXPECT_LT(*first, letGo);
  // The narration's volume was entered long before, but it speaks only once the video is done.
  const auto narration = FirstStep(subtitles, kNarration);
  ASSERT_TRUE(narration) << dump;
  EXPECT_GE(*narration, letGo);
  const auto played = Steps(dump, "narration", "Intro/IntroNarration", 1);
  ASSERT_FALSE(played.empty());
  EXPECT_EQ(played.back().second[0], 1);
  EXPECT_GE(played.back().first, letGo);

  // Standing at the post without walking shows the walk instruction.
  EXPECT_TRUE(FirstStep(Texts(dump, "instruction", "GameRoot/Hud"), kWalk)) << dump;
}

// Title, main menu, Extras (the fourth button once something is unlocked), its tutorial log,
// back, its video log, and Return on the first entry, which plays it (for long enough in wall
// time to reach its first subtitle, as above).
const char* kLogRoad =
    "100 down Return\n102 up Return\n250 down Return\n252 up Return\n400 menu MainMenu\n"
    "20 down Down Arrow\n22 up Down Arrow\n40 down Down Arrow\n42 up Down Arrow\n60 down Down Arrow\n"
    "62 up Down Arrow\n80 down Return\n82 up Return\n100 menu ExtrasMenu\n"
    "20 down Return\n22 up Return\n40 menu TutorialLogMenu\n60 down Escape\n62 up Escape\n80 menu ExtrasMenu\n"
    "20 down Down Arrow\n22 up Down Arrow\n40 down Return\n42 up Return\n60 menu VideoLogMenu\n"
    "40 down Return\n42 up Return\n4000 quit\n";

TEST(TutorialRun, AfterTheFirstLevelTheHintShowedAndTheLogsListItsInstructionsAndItsVideo) {
  TempFolder folder;
  const auto data = folder.Path() / "data";
  std::filesystem::create_directories(data);
  const std::string env = "FLOPPET_DATA_DIR='" + data.string() + "' ";

  // From the title through the browser into the level, then the level's road: the hint at the
  // ledge's foot shows its remote, and passing the level stores the progress.
  const auto roadKeys = folder.Path() / "road.keys";
  std::ofstream(roadKeys) << BrowserRoute(0) << ReadFile(std::filesystem::path(FLOPPET_PEER_FILES) / "introroute.keys");
  const auto roadDump = folder.Path() / "road.dump";
  const RunResult first = RunGame("--headless --frames 11000 --set lastSaveLevel=1 --set lastSaveCheckpoint=0 --script '" +
                                      roadKeys.string() + "' --dump '" + roadDump.string() + "'",
                                  env);
  ASSERT_EQ(first.status, 0) << first.output;
  ASSERT_NE(first.output.find("OnSceneLoaded: Push"), std::string::npos) << "the level passed\n" << first.output;
  const auto hint = TraceValues(ReadFile(roadDump), "hint", "Intro/IntroHint", 2);
  ASSERT_FALSE(hint.empty());
  EXPECT_EQ(hint.front(), (std::vector<double>{0, 0})) << "nothing before the zone";
  EXPECT_EQ(hint.back(), (std::vector<double>{1, 1})) << "triggered, and its remote shown";

  // The next start, with that progress: the logs.
  const auto logKeys = folder.Path() / "logs.keys";
  std::ofstream(logKeys) << kLogRoad;
  const auto logDump = folder.Path() / "logs.dump";
  const RunResult second =
      RunGame("--headless --frames 9000 --script '" + logKeys.string() + "' --dump '" + logDump.string() + "'", env);
  ASSERT_EQ(second.status, 0) << second.output;
  const std::string dump = ReadFile(logDump);
  const auto page = Texts(dump, "tutoriallog", "Menus/TutorialLogMenu");
  ASSERT_FALSE(page.empty()) << dump;
  // In the repository's order, one separator between each two (its line breaks read as blanks).
  EXPECT_EQ(page.back().text, std::string(kWalk) + "  -----  " + kVideo + "  -----  " + kGrab);
  const auto entries = Texts(dump, "videolog", "Menus/VideoLogMenu/Video0");
  ASSERT_FALSE(entries.empty()) << dump;
  EXPECT_EQ(entries.back().text, "Grabbing and carrying");
  EXPECT_TRUE(Texts(dump, "videolog", "Menus/VideoLogMenu/Video1").empty()) << "one video, one entry";
  bool subtitled = false;
  for (const auto& [step, v] : Steps(dump, "videosubtitle", "Menus/VideoLogMenu", 1))
    if (v[0] == 1) subtitled = true;
  EXPECT_TRUE(subtitled) << "the video never started\n" << dump;
  EXPECT_TRUE(FirstStep(Texts(dump, "videosubtitle", "Menus/VideoLogMenu"), kFirstSubtitle))
      << "its first subtitle never shown\n" << dump;
}

}  // namespace
