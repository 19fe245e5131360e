// The lifetime statistics in the engine preference store: a run adds to what earlier runs
// stored, also when it saves before anything loaded the stored totals.
#include "core/save/LifetimeStatistics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "tests/support/TempFolder.h"

namespace {

class LifetimeStatisticsTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::SetEcho(false); }
  std::filesystem::path File() const { return dir.Path() / "preferences.json"; }
  floppet_test::TempFolder dir;
};

TEST_F(LifetimeStatisticsTest, KeysOfEveryStatistic) {
  const char* keys[] = {"Inc000MetresTraveled", "Inc001Respawns",     "Inc002Jumps",
                        "Inc003MetresClimbed",  "Inc004MetresCarried", "Inc005Drownings",
                        "Inc006MetresBoat",     "Inc007MetresGroundVehicle", "Inc008MetresDumpster"};
  for (int i = 0; i < LifetimeStatistics::kCount; ++i)
    EXPECT_STREQ(LifetimeStatistics::StorageKey(static_cast<Stat>(i)), keys[i]);
}

TEST_F(LifetimeStatisticsTest, ARunThatNeverLoadedAddsToTheStoredTotals) {
  {
    engine::PreferenceStore store(File());
    store.SetFloat("Inc000MetresTraveled", 5000.5f);
    store.SetFloat("Inc001Respawns", 12.9f);  // counts are truncated when read back
    store.SetFloat("Inc005Drownings", -3.0f);  // damaged: counts as none
    ASSERT_TRUE(store.Save());
  }
  {
    // A new run counts from zero and saves without loading first.
    engine::PreferenceStore store(File());
    LifetimeStatistics stats(&store);
    stats.Add(Stat::STAT_TRAVEL_M, 20.0f);
    stats.Add(Stat::STAT_FALL, 1.0f);
    stats.Save();
    EXPECT_TRUE(stats.Loaded());
    EXPECT_FLOAT_EQ(stats.Get(Stat::STAT_TRAVEL_M), 5020.5f);
    stats.Add(Stat::STAT_TRAVEL_M, 1.0f);
    stats.Load();  // a later load merges nothing twice
    stats.Save();
  }
  engine::PreferenceStore again(File());
  EXPECT_FLOAT_EQ(again.GetFloat("Inc000MetresTraveled", 0), 5021.5f);
  EXPECT_FLOAT_EQ(again.GetFloat("Inc001Respawns", 0), 13.0f);
  EXPECT_FLOAT_EQ(again.GetFloat("Inc005Drownings", -1), 0.0f);
  EXPECT_FLOAT_EQ(again.GetFloat("Inc008MetresDumpster", -1), 0.0f);
}

TEST_F(LifetimeStatisticsTest, LoadAtStartThenCount) {
  {
    engine::PreferenceStore store(File());
    store.SetFloat("Inc002Jumps", 99.0f);
    ASSERT_TRUE(store.Save());
  }
  engine::PreferenceStore store(File());
  LifetimeStatistics stats(&store);
  stats.Load();
  EXPECT_FLOAT_EQ(stats.Get(Stat::STAT_JUMP), 99.0f);
  stats.Add(Stat::STAT_JUMP, 1.0f);
  stats.Save();
  EXPECT_FLOAT_EQ(store.GetFloat("Inc002Jumps", 0), 100.0f);
}

}  // namespace
