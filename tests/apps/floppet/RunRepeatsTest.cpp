// A key script played several times ends the same way, even when the runs share a busy machine: the
// menus, the level's load and the figure's drop-in land on the same steps, so every body of the
// level and the figure's parts end where they ended the other time. Background loads finish when
// the machine gets to them; a run that counted the frames they took would drift.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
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

/// The dump's pose lines (an object's path, then its position and rotation), sorted; the trace
/// lines and this process's own player id are left out.
std::vector<std::string> Poses(const std::string& dump) {
  std::vector<std::string> out;
  std::istringstream in(dump);
  for (std::string l; std::getline(in, l);) {
    const auto space = l.find(' ');
    if (space == std::string::npos || l.substr(0, space).find('/') == std::string::npos) continue;
    out.push_back(l);
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST(RunRepeats, RunsOfOneScriptThroughTheMenusEndWithTheSameBodies) {
  TempFolder folder;
  const auto keys = folder.Path() / "carry.keys";
  std::ofstream(keys) << BrowserRoute(2) << "70 level Carry\n0 spawn\n200 down W\n260 up W\n300 quit\n";
  constexpr int kRuns = 4;
  RunResult runs[kRuns];
  std::thread others[kRuns];
  for (int i = 0; i < kRuns; ++i)
    others[i] = std::thread([&, i] {
      runs[i] = RunGame("--headless --frames 5000 --set lastSaveLevel=2 --set lastSaveCheckpoint=0 --script '" + keys.string() +
                        "' --dump '" + (folder.Path() / ("run" + std::to_string(i) + ".dump")).string() + "'");
    });
  for (auto& t : others) t.join();
  for (const RunResult& r : runs) {
    ASSERT_EQ(r.status, 0) << r.output;
    ASSERT_NE(r.output.find("OnSceneLoaded: Carry"), std::string::npos) << r.output;
  }
  const auto first = Poses(ReadFile(folder.Path() / "run0.dump"));
  ASSERT_GT(std::count_if(first.begin(), first.end(), [](const std::string& l) { return l.find("/Floppet") != std::string::npos; }), 0)
      << "the figure's parts are in the dump";
  for (int r = 1; r < kRuns; ++r) {
    SCOPED_TRACE("run " + std::to_string(r));
    const auto other = Poses(ReadFile(folder.Path() / ("run" + std::to_string(r) + ".dump")));
    ASSERT_EQ(first.size(), other.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], other[i]);
  }
}

}  // namespace
