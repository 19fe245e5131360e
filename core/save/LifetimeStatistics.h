#pragma once
// The lifetime statistics as the engine preference store keeps them: one float per statistic
// under its key ("Inc000MetresTraveled" ...); the counts are stored as floats and truncated when
// read back. The achievements code counts into this and writes it at its save steps.
//
// Every run starts counting at zero. The totals stored by earlier runs are merged in (added to
// what this run has counted) the first time the statistics are loaded or saved, so a run that
// saves before anything loaded them cannot replace the stored totals with its own few metres.
#include <array>

namespace engine {
class PreferenceStore;
}

enum class Stat {
  STAT_TRAVEL_M = 0,
  STAT_FALL = 1,
  STAT_JUMP = 2,
  STAT_CLIMB_M = 3,
  STAT_CARRY_M = 4,
  STAT_DROWN = 5,
  STAT_SHIP_M = 6,
  STAT_DRIVE_M = 7,
  STAT_DUMPSTER_M = 8,
};

class LifetimeStatistics {
 public:
  static constexpr int kCount = 9;
  static const char* StorageKey(Stat stat);
  /// Falls, jumps and drownings are whole counts; the rest are metres.
  static bool IsCount(Stat stat);

  /// Statistics kept in `store`, or in the game's preference store when null.
  explicit LifetimeStatistics(engine::PreferenceStore* store = nullptr) : store_(store) {}

  float Get(Stat stat) const { return counters_[static_cast<int>(stat)]; }
  void Add(Stat stat, float amount) { counters_[static_cast<int>(stat)] += amount; }
  /// Merges the stored totals into the counters; once per run (later calls do nothing).
  void Load();
  /// Writes every counter to the preference store (and the store to disk), loading first when
  /// the stored totals were never merged.
  void Save();
  bool Loaded() const { return loaded_; }

 private:
  engine::PreferenceStore& Store() const;
  engine::PreferenceStore* store_;
  std::array<float, kCount> counters_{};
  bool loaded_ = false;
};
