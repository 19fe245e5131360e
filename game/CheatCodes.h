#pragma once
// Cheat switches. Using a cheat blocks every achievement unlock until the next level launch
// (App clears cheatMode when it launches a level); the climb and throw cheats last the run.
#include <string>

class CheatCodes {
 public:
  static bool cheatMode;
  static bool climbCheat;
  static bool throwCheat;

  /// Reports a used cheat: the first time in a run, shows the localised "TUTORIAL/CHEAT" notice
  /// with the cheat's name for 5 s, ends the single run and sets cheatMode; later calls do nothing.
  static void NotifyCheat(const std::string& cheat);
  /// Jumps to a checkpoint of the running level.
  static void SetCheckpoint(int checkpoint);
};
