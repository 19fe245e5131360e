// The touch controls as a phone player reaches them, with the mouse standing in for one finger:
// in the first level the finger goes down on the floating walking stick and slides up, and the
// figure walks forward; the same mouse moves without --touch leave the figure where it stood.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "tests/apps/floppet/GameRun.h"
#include "tests/support/TempFolder.h"

using floppet_test::RunGame;
using floppet_test::RunResult;
using floppet_test::TempFolder;

namespace {

struct Point {
  double x = 0, y = 0, z = 0;
};

/// The position of the one dumped object whose path ends in `suffix` (hexadecimal floats).
std::optional<Point> Find(const std::string& dump, const std::string& suffix) {
  std::istringstream lines(dump);
  std::optional<Point> found;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::vector<std::string> words;
    for (std::string w; fields >> w;) words.push_back(w);
    if (words.size() < 8) continue;
    const std::string& path = words[words.size() - 8];
    if (path.size() < suffix.size() || path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
    const size_t p = words.size() - 7;
    found = Point{std::strtod(words[p].c_str(), nullptr), std::strtod(words[p + 1].c_str(), nullptr),
                  std::strtod(words[p + 2].c_str(), nullptr)};
  }
  return found;
}

std::string RunIntro(const TempFolder& folder, const std::string& name, const std::string& options, std::string& log) {
  // The figure is up after the first 300 frames; the finger (the left button) goes down in the
  // left half of the screen, which the floating walking stick takes, and slides 130 pixels up:
  // past the knob's range, full forward, for four seconds.
  const auto script = folder.Path() / (name + ".keys");
  std::ofstream(script) << "300 point 300 200\n300 down Left Mouse Button\n305 point 300 330\n"
                           "500 up Left Mouse Button\n";
  const auto dump = folder.Path() / (name + ".poses");
  RunResult r = RunGame("--headless --scene Intro --frames 600 --set FloatingJoystick=1 " + options + " --script '" +
                        script.string() + "' --dump '" + dump.string() + "'");
  EXPECT_EQ(r.status, 0) << r.output;
  log = r.output;
  std::ifstream f(dump);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

}  // namespace

TEST(TouchRun, TheFingerOnTheWalkingStickWalksTheFigureForward) {
  TempFolder folder;
  std::string log;
  const auto touched = Find(RunIntro(folder, "touch", "--touch", log), "/Player/Floppet/Ragdoll/head");
  ASSERT_TRUE(touched) << log;
  EXPECT_NE(log.find("Activated control scheme: Scheme1Floating"), std::string::npos) << log;
  EXPECT_EQ(log.find("threw"), std::string::npos) << log;
  EXPECT_GT(touched->z, 5.0) << "walked forward from checkpoint 0 at z = 0";
  EXPECT_LT(std::fabs(touched->x), 1.5) << "straight ahead: the finger slid straight up";
  EXPECT_GT(touched->y, 1.2) << "upright";

  const auto mouse = Find(RunIntro(folder, "mouse", "", log), "/Player/Floppet/Ragdoll/head");
  ASSERT_TRUE(mouse) << log;
  EXPECT_LT(mouse->z, 2.0) << "without --touch the mouse does not walk the figure";
}
