// The mine level as the game runs it: opened from the command line with a key script, its belt
// carries the mine cart into the mine, where the cart runs on the rails to the junction and takes
// the branch the junction's push button picked: branch A (to -x) as the level starts, branch B
// (to +x) once the button was pressed in. The run's trace records the cart's position each step.
#include <gtest/gtest.h>

#include <filesystem>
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

struct CartSample {
  double x, y, z;
  int segment;
};

/// The cart's trace lines ("cart <step> <frame> <newest> <x> <y> <z> <segment> <path>").
std::vector<CartSample> CartTrace(const std::string& dump) {
  std::vector<CartSample> out;
  std::istringstream in(dump);
  for (std::string l; std::getline(in, l);) {
    if (l.rfind("cart ", 0) != 0 || l.find("Aztec/MineCart/MineCartSnap") == std::string::npos) continue;
    std::istringstream w(l.substr(5));
    long long step = 0, frame = 0, newest = 0;
    CartSample c{};
    w >> step >> frame >> newest >> c.x >> c.y >> c.z >> c.segment;
    if (!w.fail()) out.push_back(c);
  }
  return out;
}

TEST(AztecRun, TheBeltCarriesTheCartIntoTheMineAndTheButtonPicksItsBranch) {
  TempFolder folder;
  const struct {
    const char* name;
    const char* script;
    double side;
  } cases[] = {
      {"as the level starts", "0 spawn\n900 quit\n", -1},
      {"button pressed", "0 spawn\n30 press Aztec/JunctionButton\n900 quit\n", 1},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    const auto keys = folder.Path() / "aztec.keys";
    std::ofstream(keys) << k.script;
    const auto dump = folder.Path() / "aztec.dump";
    RunResult run = RunGame("--headless --scene Aztec --frames 3000 --script '" + keys.string() + "' --dump '" +
                            dump.string() + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_NE(run.output.find("OnSceneLoaded: Aztec"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("rror"), std::string::npos) << run.output;
    const auto cart = CartTrace(ReadFile(dump));
    ASSERT_GT(cart.size(), 800u) << "the cart is traced";
    // On the belt: carried along, on the trunk's first segment, at the rail's height.
    bool carried = false, inTheMine = false;
    for (const CartSample& c : cart) {
      if (c.z > 6 && c.z < 8) carried = carried || (c.segment == 0 && std::abs(c.y - 0.3) < 0.05);
      if (c.z > 15 && c.z < 20) inTheMine = inTheMine || c.segment == 1;
      ASSERT_GT(c.y, -0.2) << "never falls off the rails";
    }
    EXPECT_TRUE(carried) << "the belt carries it";
    EXPECT_TRUE(inTheMine) << "it runs on into the mine";
    const CartSample& last = cart.back();
    EXPECT_GT(last.z, 28) << "it reached the branch's buffer";
    EXPECT_GT(last.x * k.side, 3) << "on the branch the button picked";
  }
}

}  // namespace
