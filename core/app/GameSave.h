#pragma once
// Campaign progress kept in the save system's store ("progressLevel", "progressCheckpoint"...).
// App starts it first of all services, before anything reads progress.
class GameSave {
 public:
  /// Reads the stored progress into memory (safe to call again after a cloud load).
  static void Initialize();
  static bool Initialized() { return initialized; }
  static int ProgressLevel() { return progressLevel; }
  static int ProgressCheckpoint() { return progressCheckpoint; }

 private:
  static bool initialized;
  static int progressLevel, progressCheckpoint;
};
