// The achievement table: the wire numbers peers exchange, the names logs and content use, and
// one platform id per achievement.
#include "core/Achievement.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

// The anchors pin chosen names to fixed numbers, so inserting or reordering entries before an
// anchor shows up even if names and numbers still agree with each other.
TEST(AchievementTable, FiftyFiveAchievementsWithTheirWireNumbersNamesAndPlatformIds) {
  EXPECT_EQ(Achievements::kCount, 55);
  const struct {
    const char* name;
    int number;
  } kAnchors[] = {{"ACH_LVL_INTRO", 0},         {"ACH_LVL_AZTEC", 9},          {"ACH_SINGLE_RUN", 10},
                  {"ACH_TRAVEL_1KM", 11},       {"ACH_FALL_1", 14},            {"ACH_JUMP_1000", 16},
                  {"ACH_DUMPSTER_50M", 22},     {"ACH_INTRO_STATUE_HEAD", 23}, {"ACH_SIEGE_FLOPPET_CANNON", 35},
                  {"ACH_SIEGE_BELL", 36},       {"ACH_WATER_ROW_BOAT", 39},    {"ACH_WATER_ALMOST_DROWN", 42},
                  {"ACH_POWER_SHORT_CIRCUIT", 44}, {"ACH_POWER_3VOLTS", 45},   {"ACH_AZTEC_OVERLOOK", 48},
                  {"ACH_AZTEC_EXPLORER", 49},   {"ACH_AZTEC_CLOCWORK", 50},    {"ACH_LVL_HALLOWEEN", 51},
                  {"ACH_HALLOWEEN_PLANKS_NO_THANKS", 54}};
  for (const auto& a : kAnchors) {
    const auto found = Achievements::FromName(a.name);
    ASSERT_TRUE(found.has_value()) << a.name;
    EXPECT_EQ(static_cast<int>(*found), a.number) << a.name;
    EXPECT_STREQ(Achievements::Name(*found), a.name);
  }
  // A set drops duplicates, so a size of 55 after 55 inserts proves that no name or platform id is
  // used twice.
  std::set<std::string> names, ids;
  for (int i = 0; i < Achievements::kCount; ++i) {
    const auto a = *Achievements::FromNumber(i);
    EXPECT_EQ(Achievements::FromName(Achievements::Name(a)), a) << i;
    const std::string id = Achievements::PlatformId(a);
    EXPECT_EQ(id.size(), 18u) << id;
    names.insert(Achievements::Name(a));
    ids.insert(id);
    // The statistics form one closed range, from ACH_TRAVEL_1KM at 11 to ACH_DUMPSTER_50M at 22,
    // both included.
    EXPECT_EQ(Achievements::IsStatistic(a), i >= 11 && i <= 22) << i;
  }
  EXPECT_EQ(names.size(), 55u);
  EXPECT_EQ(ids.size(), 55u) << "one platform id each";
  // 55 is the first number past the end. The low 32 bits of 2^40 are all zero, so narrowing it to
  // int before the range check would turn it into the valid number 0.
  for (long long bad : {-1LL, 55LL, 1LL << 40}) EXPECT_FALSE(Achievements::FromNumber(bad).has_value()) << bad;
  EXPECT_FALSE(Achievements::FromName("ACH_NOPE").has_value());
}
