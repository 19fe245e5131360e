#pragma once
// Runs the game executable for the headless run tests and reads what it left in its data folder.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "core/save/SaveFile.h"
#include "engine/platform/FileStorage.h"
#include "tests/support/TempFolder.h"

namespace floppet_test {

struct RunResult {
  int status;
  std::string output;  ///< stdout and stderr together
};

/// Runs the game; `env` is put before the command (variables, or shell set-up ending in "; "),
/// and without one its data folder is a fresh temp folder (never the user's).
inline RunResult RunGame(const std::string& args, const std::string& env = {}) {
  TempFolder data;
  std::string cmd = (env.empty() ? "FLOPPET_DATA_DIR='" + data.Path().string() + "' " : env) + std::string(FLOPPET_EXE) +
                    " " + args + " 2>&1";
  RunResult r{-1, {}};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 512> buf;
  while (fgets(buf.data(), buf.size(), p)) r.output += buf.data();
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

/// A key script's first lines: a player from the title (Return past the logos, Return on the
/// trapdoor) through Play and the play menu's level selection to the level browser's entry
/// `entry` (0 the first level, one Right press each further), and Return on it. The lines after
/// it wait for the level ("<frame> level <scene>").
inline std::string BrowserRoute(int entry) {
  std::string keys =
      "100 down Return\n102 up Return\n250 down Return\n252 up Return\n400 menu MainMenu\n"
      "20 down Return\n22 up Return\n40 menu PlayMenu\n"
      "20 down Down Arrow\n22 up Down Arrow\n40 down Return\n42 up Return\n60 menu LevelSelectMenu2\n";
  for (int i = 1; i <= entry; ++i)
    keys += std::to_string(30 * i) + " down Right Arrow\n" + std::to_string(30 * i + 2) + " up Right Arrow\n";
  keys += std::to_string(30 * (entry + 1)) + " down Return\n" + std::to_string(30 * (entry + 1) + 2) + " up Return\n";
  return keys;
}

/// The folder the game-services stand-in keeps the game's cloud saved game in.
inline std::filesystem::path CloudFolder(const std::filesystem::path& dataDir) {
  return dataDir / "GameServices" / "SavedGames" / "FloppetKeeloSave.dat";
}

/// The cloud saved game the stand-in keeps for the game: its one stored copy.
inline std::filesystem::path CloudCopy(const std::filesystem::path& dataDir) {
  auto files = engine::FileStorage::ListFiles(CloudFolder(dataDir), true);
  std::filesystem::path found;
  int count = 0;
  for (const auto& f : files)
    if (f.extension() == ".dat") {
      found = f;
      ++count;
    }
  EXPECT_EQ(count, 1);
  return found;
}

inline SaveFile ReadCloud(const std::filesystem::path& file) {
  SaveFile save;
  auto bytes = engine::FileStorage::ReadAllBytes(file);
  EXPECT_TRUE(bytes);
  if (bytes) {
    EXPECT_EQ(bytes->size(), 65536u);
    EXPECT_TRUE(save.FromBinary(*bytes));
  }
  return save;
}

}  // namespace floppet_test
