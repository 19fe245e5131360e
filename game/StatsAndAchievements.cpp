#include "game/StatsAndAchievements.h"

#include <cstdio>
#include <stdexcept>

namespace {

// The campaign's levels by the names the achievement table knows them, and the names the
// level runner's own tests use.
const std::set<std::string> kLevelNames = {"Intro", "Push",  "Carry", "Climb",      "Break",  "Siege", "River",
                                           "Power", "Aztec", "Halloween", "Playground", "LevelA", "LevelB"};

}  // namespace

std::set<std::string> StatsAndAchievements::knownLevels = kLevelNames;
std::vector<std::string> StatsAndAchievements::calls;

void StatsAndAchievements::PassLevel(const std::string& levelName, FloppetAPI::FloppetBase*) {
  if (!knownLevels.contains(levelName)) throw std::invalid_argument("no achievement for level " + levelName);
  calls.push_back("PassLevel(" + levelName + ")");
}

void StatsAndAchievements::IncreaseFallCount(FloppetAPI::FloppetBase*) { calls.push_back("IncreaseFallCount"); }
void StatsAndAchievements::IncreaseDrownCount(FloppetAPI::FloppetBase*) { calls.push_back("IncreaseDrownCount"); }

namespace {

std::string Metres(const char* name, float m) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s(%.2f)", name, static_cast<double>(m));
  return buf;
}

}  // namespace

void StatsAndAchievements::AddCarry(FloppetAPI::FloppetBase*, float metres) { calls.push_back(Metres("AddCarry", metres)); }
void StatsAndAchievements::AddShip(float metres) { calls.push_back(Metres("AddShip", metres)); }
void StatsAndAchievements::AddDrive(float metres) { calls.push_back(Metres("AddDrive", metres)); }

void StatsAndAchievements::UnlockAchievement(const std::string& id, bool, int) { calls.push_back("Unlock(" + id + ")"); }

void StatsAndAchievements::Save(bool cloud) { calls.push_back(cloud ? "Save(true)" : "Save(false)"); }

void StatsAndAchievements::ResetStatics() {
  calls.clear();
  knownLevels = kLevelNames;
}
