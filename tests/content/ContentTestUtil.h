#pragma once
// A temporary data root for storage tests: every "pr", "lvl" and "mdl" path lands in a fresh
// folder that is removed afterwards; the log is captured.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/FileTools.h"
#include "engine/core/Log.h"
#include "engine/platform/StorageFolders.h"
#include "tests/support/TempFolder.h"

namespace floppet_test {

class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::StorageFolders::SetDataRoot(temp.Path() / "data");
  }
  void TearDown() override {
    engine::StorageFolders::SetDataRoot(std::nullopt);
    FileTools::SetWorkshopRootReader(nullptr);
  }
  std::filesystem::path Root() const { return temp.Path() / "data"; }

  static void WriteFile(const std::filesystem::path& p, const std::string& content) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
  }
  static std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  TempFolder temp;
  engine::LogCapture log;
};

inline std::vector<uint8_t> Bytes(std::string_view s) { return std::vector<uint8_t>(s.begin(), s.end()); }

}  // namespace floppet_test
