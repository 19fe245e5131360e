#pragma once
// Campaign progress: the furthest level and checkpoint ever reached and the continue point the
// main menu resumes from, kept in the save system's store under "progressLevel",
// "progressCheckpoint", "lastSaveLevel" and "lastSaveCheckpoint" (each read with default 0).
//
// A point (level, checkpoint) is further than another when its level is greater, or the levels
// are equal and its checkpoint greater. The finished campaign is recorded as (100, 0).
#include <cstdint>
#include <functional>
#include <string>

class GameSave {
 public:
  static constexpr const char* kVersion = "0.5.3";
  static constexpr int kCompletedLevel = 100;
  /// Levels from this number on never move the continue point.
  static constexpr int kFirstUncontinuedLevel = 16;

  struct GameSaveState {
    std::string version = kVersion;
    int32_t progressLevel = 0;
    int32_t progressCheckpoint = 0;
    int32_t lastSaveLevel = 0;
    int32_t lastSaveCheckpoint = 0;
    uint64_t lastWorkshopSaveLevel = 0;  ///< memory only
    int32_t lastWorkshopSaveCheckpoint = 0;
  };
  static GameSaveState savedState;

  /// Run before every write of the store: the statistics service stores the lifetime
  /// statistics. Run when progress is written: the "saving" notice on screen. The application
  /// installs both; empty, nothing happens.
  static std::function<void()> saveStatistics;
  static std::function<void()> showSaving;

  /// Reads the store (at start-up and after every cloud load).
  static void Initialize();
  static bool Initialized() { return initialized; }
  static void ReadStore();
  /// Saves the statistics (saveStatistics), writes the four keys and asks the save manager to save.
  static void WriteStore();
  static void WriteProgress(int levelNumber, int checkpoint, bool advanceLastSave);
  static void PassCheckpoint(int levelNumber, int checkpoint) { WriteProgress(levelNumber, checkpoint, true); }
  static void CompleteGame(int /*levelsCompleted*/) { WriteProgress(kCompletedLevel, 0, false); }
  static void StartNewGame();
  static void PassWorkshopCheckpoint(uint64_t workshopLevel, int checkpoint);
  static void GetWorkshopCheckpoint(uint64_t& workshopLevel, int& checkpoint);
  static void GetLastSave(int& levelNumber, int& checkpoint, float& timeSinceStart);
  static void GetProgress(int& levelNumber, int& checkpoint);
  /// The furthest point is at or beyond (levelNumber, checkpoint).
  static bool ProgressMoreOrEqual(int levelNumber, int checkpoint);

 private:
  static bool initialized;
};
