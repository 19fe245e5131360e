// A volume the player changes in the options reaches a level's sound, as a player does it: from
// the title through the main menu into the options and their audio page, the master level
// stepped down to half with the arrow keys, back out and through the level browser into "Push",
// where the figure pulls the lever and the door servo's motor sound runs; the run's record shows
// that sound sent to the mix at the -24 dB of the half master level, loop and all.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/apps/floppet/GameRun.h"
#include "tests/apps/floppet/RunTrace.h"
#include "tests/support/TempFolder.h"

using floppet_test::ReadFile;
using floppet_test::RunGame;
using floppet_test::RunResult;
using floppet_test::TempFolder;

namespace {

struct Line {
  long long step = 0;
  std::vector<double> values;
};

/// The record lines of `kind` for the object at `path`, with their first `count` values.
std::vector<Line> Records(const std::string& dump, const std::string& kind, const std::string& path, size_t count) {
  std::vector<Line> out;
  std::istringstream in(dump);
  for (std::string l; std::getline(in, l);) {
    if (l.rfind(kind + " ", 0) != 0 || l.size() < path.size() || l.compare(l.size() - path.size(), path.size(), path) != 0) continue;
    std::istringstream w(l.substr(kind.size(), l.size() - kind.size() - path.size()));
    Line r;
    long long frame = 0, newest = 0;
    r.values.resize(count);
    w >> r.step >> frame >> newest;
    for (double& v : r.values) w >> v;
    if (!w.fail()) out.push_back(r);
  }
  return out;
}

/// Title, main menu, options hub, audio page (ten steps left: master 20 -> 10), back twice, then
/// the play menu and the level browser into Push.
std::string MenuRoute() {
  std::string keys =
      "100 down Return\n102 up Return\n250 down Return\n252 up Return\n400 menu MainMenu\n"
      // Play, Customise, Options (the extras button is hidden with nothing to show).
      "20 down Down Arrow\n22 up Down Arrow\n40 down Down Arrow\n42 up Down Arrow\n60 down Return\n62 up Return\n"
      "80 menu OptionsMenu\n"
      // Effects, music, voice, Audio.
      "20 down Down Arrow\n22 up Down Arrow\n40 down Down Arrow\n42 up Down Arrow\n60 down Down Arrow\n"
      "62 up Down Arrow\n80 down Return\n82 up Return\n100 menu AudioMenu\n";
  for (int i = 0; i < 10; ++i)
    keys += std::to_string(20 + 20 * i) + " down Left Arrow\n" + std::to_string(22 + 20 * i) + " up Left Arrow\n";
  keys +=
      "220 down Escape\n222 up Escape\n240 menu OptionsMenu\n20 down Escape\n22 up Escape\n40 menu MainMenu\n"
      // The main menu gives the focus back to Options: up twice to Play.
      "20 down Up Arrow\n22 up Up Arrow\n40 down Up Arrow\n42 up Up Arrow\n60 down Return\n62 up Return\n"
      "80 menu PlayMenu\n20 down Down Arrow\n22 up Down Arrow\n40 down Return\n42 up Return\n60 menu LevelSelectMenu2\n"
      "30 down Right Arrow\n32 up Right Arrow\n60 down Return\n62 up Return\n70 level Push\n";
  return keys;
}

}  // namespace

TEST(OptionsRun, TheMasterLevelSetInTheAudioOptionsReachesTheLevelsMotorSound) {
  TempFolder folder;
  // The lever road the two-process demos play, after its own level line.
  std::string lever = ReadFile(std::string(FLOPPET_PEER_FILES) + "/pulllever.keys");
  ASSERT_NE(lever.find("0 level Push\n"), std::string::npos);
  lever.erase(0, lever.find("0 level Push\n") + 13);
  const auto keys = folder.Path() / "options.keys";
  std::ofstream(keys) << MenuRoute() << lever;
  const auto dump = folder.Path() / "options.dump";
  RunResult run = RunGame("--headless --frames 9000 --set lastSaveLevel=1 --set lastSaveCheckpoint=1 --script '" +
                          keys.string() + "' --dump '" + dump.string() + "'");
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_NE(run.output.find("OnSceneLoaded: Push"), std::string::npos) << run.output;
  const std::string text = ReadFile(dump);

  // The servo ran its motor sound while the door opened. Which of its clips sounds at a given step
  // depends on when the library's clips arrive from the loading threads (on a busy machine the
  // start clip can still be loading while the door moves); the order start, loop, end is pinned
  // by the offline lever run. What this run checks is the level the options set.
  const auto motor = Records(text, "motor", "Push/DoorMotorSound", 2);
  long long playFrom = -1, playTo = -1;
  for (const Line& m : motor)
    if (m.values[0] == 1) {
      if (playFrom < 0) playFrom = m.step;
      playTo = m.step;
    }
  ASSERT_GE(playFrom, 0) << "the motor sound never played: the figure did not open the door\n" << run.output;

  // What it sent to the mix: its level times the half master level's -24 dB, every time it sounded.
  const double half = std::pow(10.0, -24.0 / 20.0);
  const auto sound = Records(text, "sound", "Push/DoorMotorSound", 2);
  ASSERT_FALSE(sound.empty());
  bool heard = false;
  for (const Line& s : sound) {
    EXPECT_NEAR(s.values[1], half, 1e-4) << "at step " << s.step;
    heard = heard || (s.step >= playFrom && s.step <= playTo && s.values[0] > 0);
  }
  EXPECT_TRUE(heard) << "the motor sound reached the mix while it played";
}

// The language a player picks in the options is switched to and kept for the next start, as a
// player does it: from the main menu into the options, across from the audio button to the
// language page, one step right to French and Return; the page goes on to the hub by itself and
// Back reaches the main menu. The run ends at its last line only when every screen came in turn.
TEST(OptionsRun, TheLanguageChosenOnTheLanguagePageIsKeptForTheNextStart) {
  TempFolder folder;
  const auto data = folder.Path() / "data";
  std::filesystem::create_directories(data);
  const auto keys = folder.Path() / "language.keys";
  std::ofstream(keys)
      << "100 down Return\n102 up Return\n250 down Return\n252 up Return\n400 menu MainMenu\n"
         "20 down Down Arrow\n22 up Down Arrow\n40 down Down Arrow\n42 up Down Arrow\n60 down Return\n62 up Return\n"
         "80 menu OptionsMenu\n"
         // Effects, music, voice, then Audio; the language button lies to its right.
         "20 down Down Arrow\n22 up Down Arrow\n40 down Down Arrow\n42 up Down Arrow\n60 down Down Arrow\n"
         "62 up Down Arrow\n80 down Right Arrow\n82 up Right Arrow\n100 down Return\n102 up Return\n"
         "120 menu LanguageMenu\n"
         // English has the focus (the current language); French is next to it.
         "20 down Right Arrow\n22 up Right Arrow\n40 down Return\n42 up Return\n60 menu OptionsMenu\n"
         "20 down Escape\n22 up Escape\n40 menu MainMenu\n20 quit\n";
  RunResult run = RunGame("--headless --frames 3000 --script '" + keys.string() + "'",
                          "FLOPPET_DATA_DIR='" + data.string() + "' ");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find("ran 3000 frames"), std::string::npos) << "a screen never came\n" << run.output;
  const std::string prefs = ReadFile(data / "preferences.json");
  EXPECT_NE(prefs.find("\"Language\": \"French\""), std::string::npos) << prefs;
}
