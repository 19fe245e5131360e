// The end credits as the game plays them: the figure drops in above the first slab, falls
// through the slabs onto the floor, the trap door gives way under it, it falls through, the
// picture fades out and the game goes back to the main menu.
#include <gtest/gtest.h>

#include <algorithm>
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

/// The heights of a body's trace lines ("body STEP FRAME NEWEST X Y Z PATH").
std::vector<double> Heights(const std::string& dump, const std::string& path) {
  std::vector<double> out;
  std::istringstream in(dump);
  for (std::string l; std::getline(in, l);) {
    if (l.rfind("body ", 0) != 0 || l.size() < path.size() || l.compare(l.size() - path.size(), path.size(), path) != 0) continue;
    std::istringstream w(l.substr(5));
    long long step, frame, newest;
    double x, y, z;
    w >> step >> frame >> newest >> x >> y >> z;
    if (!w.fail()) out.push_back(y);
  }
  return out;
}

TEST(CreditsRun, TheFigureFallsThroughTheCreditsAndTheGameReturnsToTheMenu) {
  TempFolder folder;
  const auto keys = folder.Path() / "credits.keys";
  // Nothing to press: the credits play themselves. The run ends once the main menu is up.
  std::ofstream(keys) << "0 spawn\n0 menu MainMenu\n30 quit\n";
  const auto dump = folder.Path() / "credits.dump";
  RunResult run = RunGame("--headless --scene Credits --frames 6000 --script '" + keys.string() + "' --dump '" +
                          dump.string() + "'");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find("rror"), std::string::npos) << run.output;
  // The fall's states, in order, then the level left.
  size_t at = 0;
  for (const char* line : {"OnSceneLoaded: Credits", "[Credits] NearGround", "[Credits] Ground", "[Credits] FadeOut",
                           "OnSceneUnloaded: Credits"}) {
    const size_t found = run.output.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << "\n" << run.output;
    at = found;
  }
  EXPECT_EQ(run.output.find("ran 6000 frames"), std::string::npos) << "the main menu came back before the run's end";
  // The trap door's leaves stood at the floor (260 m down: eight slabs and 100 m) and swung down
  // on their hinges (hanging, a leaf's middle is half its width under the hinge, 1 m over the
  // floor's middle).
  const std::vector<double> leaf = Heights(ReadFile(dump), "Credits/StartupDoor/Ground/LeafLeft");
  ASSERT_FALSE(leaf.empty()) << "the left leaf is traced";
  EXPECT_NEAR(leaf.front(), -260, 0.5);
  EXPECT_LT(*std::min_element(leaf.begin(), leaf.end()), -261) << "the leaf gave way";
}

}  // namespace
