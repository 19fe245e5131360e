/*
 * Converts achievements between enum value, log name, wire number and platform identifier, with
 * one name table, indexed by wire number, serving both name directions.
 */
#include "core/Achievement.h"

#include <cstdio>

namespace {

// Entry i must name the enumerator with value i, since Name indexes by it and FromName casts the
// index back; a reorder would silently swap achievements.
constexpr const char* kNames[Achievements::kCount] = {
    "ACH_LVL_INTRO", "ACH_LVL_PUSH", "ACH_LVL_CARRY", "ACH_LVL_CLIMB", "ACH_LVL_BREAK", "ACH_LVL_SIEGE",
    "ACH_LVL_RIVER_FEET", "ACH_LVL_RIVER_HEAD", "ACH_LVL_POWER", "ACH_LVL_AZTEC", "ACH_SINGLE_RUN",
    "ACH_TRAVEL_1KM", "ACH_TRAVEL_10KM", "ACH_TRAVEL_100KM", "ACH_FALL_1", "ACH_FALL_1000", "ACH_JUMP_1000",
    "ACH_CLIMB_100M", "ACH_CARRY_1000M", "ACH_DROWN_10", "ACH_SHIP_1000M", "ACH_DRIVE_1000M", "ACH_DUMPSTER_50M",
    "ACH_INTRO_STATUE_HEAD", "ACH_INTRO_JUMP_GAP", "ACH_PUSH_CLEAN_DEBRIS", "ACH_PUSH_BENCH_ALIGN",
    "ACH_CARRY_JAM_DOOR", "ACH_CARRY_BIG_STACK", "ACH_CLIMB_ROPE", "ACH_CLIMB_SPEAKERS", "ACH_CLIMB_GEMS",
    "ACH_BREAK_WINDOW_SHORTCUT", "ACH_BREAK_SURPRISE", "ACH_BREAK_BARE_HANDS", "ACH_SIEGE_FLOPPET_CANNON",
    "ACH_SIEGE_BELL", "ACH_SIEGE_ZIPLINE", "ACH_SIEGE_ASSASIN", "ACH_WATER_ROW_BOAT", "ACH_WATER_REVERSE_GEAR",
    "ACH_WATER_LIGHTHOUSE", "ACH_WATER_ALMOST_DROWN", "ACH_WATER_SURF", "ACH_POWER_SHORT_CIRCUIT",
    "ACH_POWER_3VOLTS", "ACH_POWER_COAL_DELIVER", "ACH_POWER_STATUE_BATTERY", "ACH_AZTEC_OVERLOOK",
    "ACH_AZTEC_EXPLORER", "ACH_AZTEC_CLOCWORK", "ACH_LVL_HALLOWEEN", "ACH_HALLOWEEN_LIKE_CLOCKWORK",
    "ACH_HALLOWEEN_FRY_ME_TO_THE_MOON", "ACH_HALLOWEEN_PLANKS_NO_THANKS"};

// The game's project prefix at the platform, then the wire number in two digits.
constexpr const char* kPlatformPrefix = "CgkIf1oppetQAhBa";

}  // namespace

// A cast can put any int in the enum, so the index is checked; the fallback text is not in the
// table, and FromName gives none for it.
const char* Achievements::Name(Achievement a) {
  const int n = static_cast<int>(a);
  return n >= 0 && n < kCount ? kNames[n] : "ACH_UNKNOWN";
}

std::optional<Achievement> Achievements::FromName(std::string_view name) {
  for (int i = 0; i < kCount; ++i)
    if (name == kNames[i]) return static_cast<Achievement>(i);
  return std::nullopt;
}

std::optional<Achievement> Achievements::FromNumber(long long number) {
  // The range test runs on the wide value, before the cast: 4294967296 narrowed first could pass
  // as 0.
  if (number < 0 || number >= kCount) return std::nullopt;
  return static_cast<Achievement>(number);
}

std::string Achievements::PlatformId(Achievement a) {
  char digits[8];
  // Pads to two digits, so 7 gives "07" and 54 gives "54"; the remainder keeps the text within the
  // buffer.
  std::snprintf(digits, sizeof digits, "%02d", static_cast<int>(a) % 100);
  return kPlatformPrefix + std::string(digits);
}
