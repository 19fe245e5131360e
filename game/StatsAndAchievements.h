#pragma once
// The player's lifetime statistics (metres walked, climbed, carried, sailed, driven and ridden in
// a dumpster; falls, jumps and drownings), the threshold achievements they unlock with their
// partial progress, and the unlocks level content, mechanisms and the game flow report.
//
// In a session every device keeps its own record: for what a figure does the host counts only
// its own players and forwards a remote player's share to that player's device; boat, vehicle
// and dumpster distances count on the host and on every client alike; every other achievement the
// host unlocks is forwarded to all clients, which unlock such achievements only on that forward.
//
// The component (one per run, kept across scene loads) reads the stored statistics back and
// starts the phone sign-in when it becomes active. All state is static; main thread only.
#include <functional>
#include <string>

#include "core/Achievement.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace FloppetAPI {
class FloppetBase;
}

class StatsAndAchievements : public engine::Component {
 public:
  static engine::Ref<StatsAndAchievements> instance;

  static float travelM, climbM, carryM, shipM, driveM, dumpsterM;
  /// Each distance truncated at the last write or read of the stored statistics: whether a
  /// distance crossed a save step is measured from these.
  static int savedTravelM, savedClimbM, savedCarryM, savedShipM, savedDriveM, savedDumpsterM;
  static int fall, jump, drown;

  /// Whether the Halloween level's planks were left alone (its watcher exists and was not
  /// cancelled); the level's content sets it. None: not earned.
  static std::function<bool()> halloweenPlanksUntouched;

  void OnActivated() override;
  /// What was counted since the last save step is stored too.
  void OnAppQuit() override { Save(false); }

  /// Every unlock goes through here. `incAchievement` true skips the save after the unlock;
  /// `localPlayerIndex` is not used.
  static void UnlockAchievement(Achievement achievement, bool incAchievement, int localPlayerIndex);
  /// The same by the achievement's name, as content below the game reports it; an unknown name
  /// is logged and dropped.
  static void UnlockAchievement(const std::string& name, bool incAchievement, int localPlayerIndex);

  static void AddTravel(FloppetAPI::FloppetBase* figure, float metres);
  static void AddClimb(FloppetAPI::FloppetBase* figure, float metres);
  static void AddCarry(FloppetAPI::FloppetBase* figure, float metres);
  static void IncreaseJumpCount(FloppetAPI::FloppetBase* figure);
  static void IncreaseFallCount(FloppetAPI::FloppetBase* figure);
  static void IncreaseDrownCount(FloppetAPI::FloppetBase* figure);
  static void AddShip(float metres);
  static void AddDrive(float metres);
  static void AddDumpster(float metres);

  /// The completion achievement of a campaign level; throws std::invalid_argument
  /// ("Unknown level to award achievement NAME") for a name the table does not know.
  static void PassLevel(const std::string& levelName, FloppetAPI::FloppetBase* figure);
  /// A client's handling of the host's forward (the wire number and the amount).
  static void OnNotifyUnlockAchievement(uint32_t achievement, float amount);

  /// Writes the statistics to the preference store; with `triggerSave` also asks the save
  /// manager to store the saved game. Reads the stored statistics first when nothing has yet.
  static void Save(bool triggerSave);
  /// Reads the stored statistics back, once per run: they are added to what this run counted
  /// before (nothing, when the component's activation is the first thing to count).
  static void Load();
  static bool Loaded() { return loaded_; }
  static void SyncStats(bool write);
  static void ResetAchievements() {}

  /// Everything back to the state at the start of a run (tests).
  static void ResetStatics();

 private:
  static bool loaded_;
};
