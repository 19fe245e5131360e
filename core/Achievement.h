#pragma once
// The game's achievements. The numbers travel on the wire (the session game's Achievement
// message) and must stay as they are; the names are what the logs and level content use.
#include <optional>
#include <string>
#include <string_view>

enum class Achievement : int {
  ACH_LVL_INTRO = 0,
  ACH_LVL_PUSH,
  ACH_LVL_CARRY,
  ACH_LVL_CLIMB,
  ACH_LVL_BREAK,
  ACH_LVL_SIEGE,
  ACH_LVL_RIVER_FEET,
  ACH_LVL_RIVER_HEAD,
  ACH_LVL_POWER,
  ACH_LVL_AZTEC = 9,
  ACH_SINGLE_RUN = 10,
  ACH_TRAVEL_1KM = 11,
  ACH_TRAVEL_10KM,
  ACH_TRAVEL_100KM,
  ACH_FALL_1 = 14,
  ACH_FALL_1000,
  ACH_JUMP_1000 = 16,
  ACH_CLIMB_100M = 17,
  ACH_CARRY_1000M = 18,
  ACH_DROWN_10 = 19,
  ACH_SHIP_1000M = 20,
  ACH_DRIVE_1000M = 21,
  ACH_DUMPSTER_50M = 22,
  ACH_INTRO_STATUE_HEAD = 23,
  ACH_INTRO_JUMP_GAP,
  ACH_PUSH_CLEAN_DEBRIS,
  ACH_PUSH_BENCH_ALIGN,
  ACH_CARRY_JAM_DOOR,
  ACH_CARRY_BIG_STACK,
  ACH_CLIMB_ROPE,
  ACH_CLIMB_SPEAKERS,
  ACH_CLIMB_GEMS,
  ACH_BREAK_WINDOW_SHORTCUT,
  ACH_BREAK_SURPRISE,
  ACH_BREAK_BARE_HANDS,
  ACH_SIEGE_FLOPPET_CANNON = 35,
  ACH_SIEGE_BELL,
  ACH_SIEGE_ZIPLINE,
  ACH_SIEGE_ASSASIN,
  ACH_WATER_ROW_BOAT = 39,
  ACH_WATER_REVERSE_GEAR,
  ACH_WATER_LIGHTHOUSE,
  ACH_WATER_ALMOST_DROWN,
  ACH_WATER_SURF,
  ACH_POWER_SHORT_CIRCUIT = 44,
  ACH_POWER_3VOLTS,
  ACH_POWER_COAL_DELIVER,
  ACH_POWER_STATUE_BATTERY,
  ACH_AZTEC_OVERLOOK = 48,
  ACH_AZTEC_EXPLORER = 49,
  ACH_AZTEC_CLOCWORK = 50,
  ACH_LVL_HALLOWEEN = 51,
  ACH_HALLOWEEN_LIKE_CLOCKWORK,
  ACH_HALLOWEEN_FRY_ME_TO_THE_MOON,
  ACH_HALLOWEEN_PLANKS_NO_THANKS = 54,
};

struct Achievements {
  static constexpr int kCount = 55;
  /// The enumeration name ("ACH_SIEGE_BELL").
  static const char* Name(Achievement a);
  /// The achievement of that name, or none.
  static std::optional<Achievement> FromName(std::string_view name);
  /// The achievement of that wire number, or none outside 0 .. 54.
  static std::optional<Achievement> FromNumber(long long number);
  /// The statistic achievements (11 .. 22) are raised by the counters, not by level content.
  static bool IsStatistic(Achievement a) {
    const int n = static_cast<int>(a);
    return n >= 11 && n <= 22;
  }
  /// The phone platform's identifier of the achievement: 18 characters, one per achievement.
  static std::string PlatformId(Achievement a);
};
