/*
 * Records statistics and achievement events as text entries in a shared list, in call order. The
 * list grows until ResetStatics empties it.
 */
#include "core/app/StatsAndAchievements.h"

#include <stdexcept>

std::set<std::string> StatsAndAchievements::knownLevels = {"Playground", "LevelA", "LevelB"};
std::vector<std::string> StatsAndAchievements::calls;

void StatsAndAchievements::PassLevel(const std::string& levelName, FloppetAPI::FloppetBase*) {
  // An unknown level throws before anything is recorded, so the list holds no entry for it.
  if (!knownLevels.contains(levelName)) throw std::invalid_argument("no achievement for level " + levelName);
  calls.push_back("PassLevel(" + levelName + ")");
}

void StatsAndAchievements::IncreaseFallCount(FloppetAPI::FloppetBase*) { calls.push_back("IncreaseFallCount"); }
void StatsAndAchievements::IncreaseDrownCount(FloppetAPI::FloppetBase*) { calls.push_back("IncreaseDrownCount"); }

void StatsAndAchievements::UnlockAchievement(const std::string& id, bool, int) { calls.push_back("Unlock(" + id + ")"); }

void StatsAndAchievements::Save(bool cloud) { calls.push_back(cloud ? "Save(true)" : "Save(false)"); }

void StatsAndAchievements::ResetStatics() {
  calls.clear();
  // Restores the starting set as well, undoing levels added or removed at run time.
  knownLevels = {"Playground", "LevelA", "LevelB"};
}
