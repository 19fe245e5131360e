// The game, headless, from "Boot" through the title into the main menu, a new game into "Intro",
// the pause menu over the level, leaving the level and the quit confirmation - keys only, as a
// player at the keyboard would.
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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

}  // namespace
}  // namespace floppet_test
