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
