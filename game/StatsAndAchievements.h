#pragma once
// The statistics and achievements service as the level runner reports to it: level passes,
// falls, drownings, carried and ridden distances, unlocks and saves of the lifetime statistics. The achievement tables and the
// phone service come with the statistics work; until then each report is recorded (tests and
// the log follow them) and PassLevel knows the game's level names.
#include <set>
#include <string>
#include <vector>

namespace FloppetAPI {
class FloppetBase;
}

class StatsAndAchievements {
 public:
  /// Level names PassLevel accepts; another name throws std::invalid_argument, as an unknown
  /// achievement would.
  static std::set<std::string> knownLevels;

  static void PassLevel(const std::string& levelName, FloppetAPI::FloppetBase* figure);
  static void IncreaseFallCount(FloppetAPI::FloppetBase* figure);
  static void IncreaseDrownCount(FloppetAPI::FloppetBase* figure);
  /// Metres a figure carried something / rode a boat / rode a land vehicle (horizontal).
  static void AddCarry(FloppetAPI::FloppetBase* figure, float metres);
  static void AddShip(float metres);
  static void AddDrive(float metres);
  static void UnlockAchievement(const std::string& id, bool fromNetwork, int playerIndex);
  /// Stores the lifetime statistics (and, with `cloud`, asks for a cloud save).
  static void Save(bool cloud);

  static const std::vector<std::string>& Calls() { return calls; }
  static void ResetStatics();

 private:
  static std::vector<std::string> calls;
};
