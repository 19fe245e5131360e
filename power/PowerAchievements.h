#pragma once
// The achievements the circuit unlocks. The circuit only reports them; whoever owns the
// achievements (the game core) installs the handler that forwards them to the player's record.
#include <functional>

/// Values are those of the game's achievement list.
enum class PowerAchievement : int {
  ACH_POWER_SHORT_CIRCUIT = 44,
  ACH_POWER_3VOLTS = 45,
};

class PowerAchievements {
 public:
  /// Called as the game's own unlock is: achievement, incAchievement, localPlayerIndex.
  using UnlockHandler = std::function<void(PowerAchievement, bool, int)>;

  /// Installs the handler (an empty one removes it). Main thread only.
  static void SetUnlockHandler(UnlockHandler handler);
  /// Unlocks for the whole game (not incremental, no particular local player); nothing happens
  /// while no handler is installed.
  static void Unlock(PowerAchievement achievement);
};
