// The game, headless, from "Boot" through the title into the main menu, a new game into "Intro",
// the pause menu over the level, leaving the level and the quit confirmation; and every level the
// level browser lists, chosen with the arrow keys and played for 300 steps - keys only, as a
// player at the keyboard would.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "tests/menus/run/MenuScript.h"
#include "tests/support/TempFolder.h"

namespace floppet_test {
namespace {

struct GameRun {
  int status = -1;
  std::string output;
};

GameRun RunGame(const std::string& args, const TempFolder& data) {
  const std::string cmd = "FLOPPET_DATA_DIR='" + data.Path().string() + "' " FLOPPET_EXE " " + args + " 2>&1";
  GameRun r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 512> buf;
  while (fgets(buf.data(), buf.size(), p)) r.output += buf.data();
  const int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

std::string WriteScript(const TempFolder& folder) {
  const std::filesystem::path path = folder.Path() / "menus.keys";
  std::ofstream(path) << kMenuScript;
  return path.string();
}

TEST(MenuRun, NewGameStartsIntroAndEscapeKeepsTheLevelUnderThePauseMenu) {
  TempFolder data;
  const std::string script = WriteScript(data);
  GameRun r = RunGame("--headless --frames 760 --script '" + script + "'", data);
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("OnSceneLoaded: Intro"), std::string::npos) << "New game starts the first level";
  EXPECT_EQ(r.output.find("OnSceneUnloaded: Intro"), std::string::npos) << "the pause menu does not leave it";
}

TEST(MenuRun, LeavingTheLevelAndConfirmingTheQuitEndsTheGameWithStatusZero) {
  TempFolder data;
  const std::string script = WriteScript(data);
  GameRun r = RunGame("--headless --frames 2000 --script '" + script + "'", data);
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.find("ran 2000 frames"), std::string::npos) << "the quit ended the run early";
  const size_t intro = r.output.find("OnSceneUnloaded: Intro");
  ASSERT_NE(intro, std::string::npos) << "the leave confirmation left the level";
  EXPECT_NE(r.output.find("OnSceneLoaded: Empty", intro), std::string::npos) << "back to the menu scene";
}

// The campaign levels the browser lists, by number: the game root's level entries among the ten
// campaign levels that name a shipped scene.
std::vector<std::pair<int, std::string>> ListedLevels() {
  const std::filesystem::path assets = std::getenv("FLOPPET_ASSETS");
  std::ifstream in(assets / "templates" / "GameRoot.json");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::pair<int, std::string>> out;
  size_t at = text.find("\"levels\"");
  if (at == std::string::npos) return out;
  const size_t end = text.find(']', at);
  int number = 0;
  for (at = text.find('"', text.find('[', at)); at < end; at = text.find('"', at + 1), ++number) {
    const size_t close = text.find('"', at + 1);
    const std::string scene = text.substr(at + 1, close - at - 1);
    if (number < 10 && !scene.empty() && std::filesystem::exists(assets / "scenes" / (scene + ".json")))
      out.emplace_back(number, scene);
    at = close;
  }
  return out;
}

// A saved continue point, so the play menu offers the level selection; through it to the level
// browser, `right` steps along the list with the arrow key, Return plays the entry, then 300 of
// the level's physics steps once `scene` is loaded.
std::string BrowserScript(int right, const std::string& scene) {
  std::string s =
      "100 down Return\n102 up Return\n250 down Return\n252 up Return\n400 menu MainMenu\n"
      "20 down Return\n22 up Return\n40 menu PlayMenu\n"
      "20 down Down Arrow\n22 up Down Arrow\n40 down Return\n42 up Return\n60 menu LevelSelectMenu2\n";
  int f = 30;
  for (int i = 0; i < right; ++i, f += 30)
    s += std::to_string(f) + " down Right Arrow\n" + std::to_string(f + 2) + " up Right Arrow\n";
  s += std::to_string(f + 30) + " down Return\n" + std::to_string(f + 32) + " up Return\n";
  return s + std::to_string(f + 40) + " level " + scene + "\n300 quit\n";
}

TEST(MenuRun, EveryLevelTheBrowserListsOpensFromItAndPlaysWithoutAnError) {
  const auto levels = ListedLevels();
  ASSERT_FALSE(levels.empty());
  for (size_t k = 0; k < levels.size(); ++k) {
    const auto& [number, scene] = levels[k];
    SCOPED_TRACE(scene);
    TempFolder data;
    const std::filesystem::path script = data.Path() / "browser.keys";
    std::ofstream(script) << BrowserScript(static_cast<int>(k), scene);
    GameRun r = RunGame("--headless --frames 3000 --set lastSaveLevel=1 --set lastSaveCheckpoint=1 --script '" +
                            script.string() + "'",
                        data);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("OnSceneLoaded: " + scene), std::string::npos) << "entry " << k << " plays level " << number
                                                                          << "\n" << r.output;
    EXPECT_EQ(r.output.find("ran 3000 frames"), std::string::npos) << "the script's quit ended the run";
    EXPECT_EQ(r.output.find("error: "), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Could not load"), std::string::npos) << r.output;
  }
}

}  // namespace
}  // namespace floppet_test
