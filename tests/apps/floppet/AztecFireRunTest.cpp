// The mine's fire as the level plays it: the entrance torches and the brazier burn from the
// start, and the planks piled against the brazier warm from cold until they burn themselves.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/apps/floppet/GameRun.h"
#include "tests/apps/floppet/RunTrace.h"
#include "tests/support/TempFolder.h"

using floppet_test::ReadFile;
using floppet_test::RunGame;
using floppet_test::RunResult;
using floppet_test::TempFolder;
using floppet_test::TraceValues;

namespace {

TEST(AztecFireRun, TheBrazierSetsThePlanksAgainstItBurning) {
  TempFolder folder;
  const auto keys = folder.Path() / "aztec.keys";
  std::ofstream(keys) << "0 spawn\n600 quit\n";
  const auto dump = folder.Path() / "aztec.dump";
  RunResult run = RunGame("--headless --scene Aztec --frames 2000 --script '" + keys.string() + "' --dump '" +
                          dump.string() + "'");
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_NE(run.output.find("OnSceneLoaded: Aztec"), std::string::npos) << run.output;
  const std::string text = ReadFile(dump);
  for (const char* torch : {"Aztec/EntranceTorchLeft", "Aztec/EntranceTorchRight", "Aztec/Brazier"}) {
    const auto heat = TraceValues(text, "heat", torch, 1);
    ASSERT_FALSE(heat.empty()) << torch;
    EXPECT_EQ(heat.front()[0], 1) << torch << " burns from the start";
    EXPECT_EQ(heat.back()[0], 1) << torch << " and keeps burning";
  }
  for (const char* plank : {"Aztec/Plank1", "Aztec/Plank2", "Aztec/Plank3"}) {
    const auto heat = TraceValues(text, "heat", plank, 1);
    ASSERT_GT(heat.size(), 2u) << plank << " warms";
    EXPECT_LT(heat.front()[0], 0.1) << plank << " starts cold";
    EXPECT_EQ(heat.back()[0], 1) << plank << " burns at full heat";
  }
}

}  // namespace
