// The lifetime statistics across two headless runs in one data folder: the first walks the
// figure through the first level and quits; the second reads the stored distance back when it
// starts, before anything of it is saved, and keeps it.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/apps/floppet/GameRun.h"
#include "tests/support/TempFolder.h"

namespace {

using floppet_test::RunGame;
using floppet_test::TempFolder;

/// The metres of travel a statistics line ("[Achievement] Load travelM:31.2, ...") shows.
std::optional<double> TravelOf(const std::string& line) {
  const size_t at = line.find("travelM:");
  if (at == std::string::npos) return std::nullopt;
  return std::stod(line.substr(at + 8));
}

/// The statistics lines of a run, "Load" and "Save", in order.
std::vector<std::string> StatisticsLines(const std::string& output) {
  std::vector<std::string> out;
  std::istringstream in(output);
  for (std::string l; std::getline(in, l);)
    if (l.find("[Achievement] Load ") != std::string::npos || l.find("[Achievement] Save ") != std::string::npos)
      out.push_back(l.substr(l.find("[Achievement] ")));
  return out;
}

std::optional<double> StoredTravel(const std::filesystem::path& data) {
  std::ifstream f(data / "preferences.json");
  std::stringstream s;
  s << f.rdbuf();
  const std::string text = s.str();
  const size_t at = text.find("\"Inc000MetresTraveled\":");
  if (at == std::string::npos) return std::nullopt;
  return std::stod(text.substr(at + 23));
}

TEST(StatisticsRun, TheMetresWalkedInOneRunAreReadBackByTheNextBeforeItSavesAnything) {
  TempFolder data, scripts;
  const std::string env = "FLOPPET_DATA_DIR='" + data.Path().string() + "' ";
  const auto keys = scripts.Path() / "walk.keys";
  std::ofstream(keys) << "# walk forward, then quit\n30 down W\n1500 quit\n";

  const auto first = RunGame("--headless --scene Intro --frames 3000 --script '" + keys.string() + "'", env);
  ASSERT_EQ(first.status, 0) << first.output;
  const auto walked = StoredTravel(data.Path());
  ASSERT_TRUE(walked.has_value()) << first.output;
  EXPECT_GE(*walked, 30.0) << first.output;
  const auto firstLines = StatisticsLines(first.output);
  ASSERT_FALSE(firstLines.empty());
  EXPECT_EQ(firstLines.front().rfind("[Achievement] Load ", 0), 0u) << "read back before any save";
  EXPECT_EQ(firstLines.front(), "[Achievement] Load travelM:.0, climbM:.0, carryM:.0, shipM:.0, driveM:.0, dumpsterM:.0, "
                                "fall:0, jump:0, drown:0")
      << "a fresh folder holds nothing and the run counted nothing before";

  const auto second = RunGame("--headless --scene Intro --frames 60", env);
  ASSERT_EQ(second.status, 0) << second.output;
  const auto lines = StatisticsLines(second.output);
  ASSERT_FALSE(lines.empty()) << second.output;
  EXPECT_EQ(lines.front().rfind("[Achievement] Load ", 0), 0u) << lines.front();
  ASSERT_TRUE(TravelOf(lines.front()).has_value());
  EXPECT_GE(*TravelOf(lines.front()), 30.0) << lines.front();
  EXPECT_NEAR(*TravelOf(lines.front()), *walked, 0.05);
  // A standing figure adds nothing: what the first run walked is still stored.
  ASSERT_TRUE(StoredTravel(data.Path()).has_value());
  EXPECT_NEAR(*StoredTravel(data.Path()), *walked, 1e-3);
}

}  // namespace
