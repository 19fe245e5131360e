// The river's boats and the mine's crane magnet as a player reaches them: the river opened from
// the level browser, where the sail boat crosses the pond in the steady wind, the motor boat runs
// to the harbour and the fans lift the kite; the mine opened with a key script, where the crane
// magnet holds the crate while its button is pressed in.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/apps/floppet/GameRun.h"
#include "tests/apps/floppet/RunTrace.h"
#include "tests/support/TempFolder.h"

using floppet_test::BrowserRoute;
using floppet_test::ReadFile;
using floppet_test::RunGame;
using floppet_test::RunResult;
using floppet_test::TempFolder;
using floppet_test::TraceValues;

namespace {

TEST(SailingRun, ThroughTheBrowserTheRiversBoatsSailAndMotorAcrossAndTheFansLiftTheKite) {
  TempFolder folder;
  const auto keys = folder.Path() / "river.keys";
  std::ofstream(keys) << BrowserRoute(6) << "70 level River\n0 spawn\n1500 quit\n";
  const auto dump = folder.Path() / "river.dump";
  RunResult run = RunGame("--headless --frames 6000 --set lastSaveLevel=6 --set lastSaveCheckpoint=0 --script '" +
                          keys.string() + "' --dump '" + dump.string() + "'");
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_NE(run.output.find("OnSceneLoaded: River"), std::string::npos) << run.output;
  const std::string text = ReadFile(dump);
  const auto sail = TraceValues(text, "body", "River/SailBoat", 3);
  ASSERT_GT(sail.size(), 100u) << "the sail boat is traced";
  EXPECT_NEAR(sail.front()[0], 0.5, 0.5);
  EXPECT_GT(sail.back()[0], 12) << "across the pond";
  EXPECT_GT(sail.back()[1], -1) << "afloat";
  const auto launch = TraceValues(text, "body", "River/MotorBoat", 3);
  ASSERT_FALSE(launch.empty());
  EXPECT_GT(launch.back()[0], 11) << "at the harbour wall";
  const auto kite = TraceValues(text, "body", "River/Kite", 3);
  ASSERT_FALSE(kite.empty());
  double highest = 0;
  for (const auto& k : kite) highest = std::max(highest, k[1]);
  EXPECT_GT(highest, 2) << "the fans lift it";
}

TEST(SailingRun, TheMinesCraneMagnetHoldsTheCrateWhileItsButtonIsIn) {
  TempFolder folder;
  const auto keys = folder.Path() / "crane.keys";
  std::ofstream(keys) << "0 spawn\n30 press Aztec/CraneButton\n200 quit\n";
  const auto dump = folder.Path() / "crane.dump";
  RunResult run = RunGame("--headless --scene Aztec --frames 1500 --script '" + keys.string() + "' --dump '" +
                          dump.string() + "'");
  ASSERT_EQ(run.status, 0) << run.output;
  const auto magnet = TraceValues(ReadFile(dump), "magnet", "Aztec/CraneMagnet", 2);
  ASSERT_FALSE(magnet.empty()) << "the crane is traced";
  EXPECT_EQ(magnet.front()[0], 0) << "off as the level starts";
  EXPECT_EQ(magnet.front()[1], 0);
  EXPECT_EQ(magnet.back()[0], 1) << "switched on by its button";
  EXPECT_EQ(magnet.back()[1], 1) << "holding the crate it touches";
}

TEST(SailingRun, TheMinesMagicLockDrawsInItsKeyOnlyOncePoweredAndOpensItsGate) {
  TempFolder folder;
  const auto keys = folder.Path() / "lock.keys";
  std::ofstream(keys) << "0 spawn\n150 press Aztec/KeyButton\n300 quit\n";
  const auto dump = folder.Path() / "lock.dump";
  RunResult run = RunGame("--headless --scene Aztec --frames 1500 --script '" + keys.string() + "' --dump '" +
                          dump.string() + "'");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string text = ReadFile(dump);
  const auto lock = TraceValues(text, "lock", "Aztec/MagicLock", 3);
  ASSERT_GE(lock.size(), 2u) << "the lock is traced (a line at each change)";
  // As the level starts the key lies in reach, unpowered, and the lock is shut.
  EXPECT_EQ(lock.front(), (std::vector<double>{0, 1, 0}));
  for (const auto& l : lock)
    if (l[0] == 0) {
      EXPECT_EQ(l[2], 0) << "an unpowered key opens nothing";
    }
  EXPECT_EQ(lock.back()[0], 1) << "the button powers the key";
  EXPECT_EQ(lock.back()[2], 1) << "drawn in, the key opens the lock";
  const auto key = TraceValues(text, "body", "Aztec/MagicKey", 3);
  ASSERT_FALSE(key.empty()) << "the key is traced";
  EXPECT_NEAR(key.front()[1], 0.15, 0.1) << "resting on the ground";
  EXPECT_GT(key.back()[1], 0.6) << "held up against the lock";
}

}  // namespace
