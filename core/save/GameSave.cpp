/*
 * Keeps the campaign's furthest point and continue point in one static state and mirrors them to
 * the preference keys. Initialize fills the state from the store; from then on the getters answer
 * from memory alone. Changes go through WriteProgress, StartNewGame or PassWorkshopCheckpoint,
 * each of which ends in WriteStore.
 */
#include "core/save/GameSave.h"

#include "core/save/SavePrefs.h"
#include "core/save/SaveSystem.h"

GameSave::GameSaveState GameSave::savedState;
std::function<void()> GameSave::saveStatistics;
std::function<void()> GameSave::showSaving;
bool GameSave::initialized = false;

namespace {
// Levels compare first and checkpoints only break ties: (4, 0) is further than (3, 5), and equal
// points are not further.
bool Further(int level, int checkpoint, int thanLevel, int thanCheckpoint) {
  return level > thanLevel || (level == thanLevel && checkpoint > thanCheckpoint);
}
}  // namespace

void GameSave::Initialize() {
  ReadStore();
  initialized = true;
}

void GameSave::ReadStore() {
  savedState.progressLevel = SavePrefs::GetInt("progressLevel", 0);
  savedState.progressCheckpoint = SavePrefs::GetInt("progressCheckpoint", 0);
  savedState.lastSaveLevel = SavePrefs::GetInt("lastSaveLevel", 0);
  savedState.lastSaveCheckpoint = SavePrefs::GetInt("lastSaveCheckpoint", 0);
}

void GameSave::WriteStore() {
  // Runs first so that whatever the hook stores is in place before the save manager is asked to
  // save.
  if (saveStatistics) saveStatistics();
  SavePrefs::SetInt("progressLevel", savedState.progressLevel);
  SavePrefs::SetInt("progressCheckpoint", savedState.progressCheckpoint);
  SavePrefs::SetInt("lastSaveLevel", savedState.lastSaveLevel);
  SavePrefs::SetInt("lastSaveCheckpoint", savedState.lastSaveCheckpoint);
  SaveSystem::Manager().Save();
}

void GameSave::WriteProgress(int levelNumber, int checkpoint, bool advanceLastSave) {
  // Progress only moves forward here: with (3, 5) stored, passing (2, 1) leaves it alone.
  if (Further(levelNumber, checkpoint, savedState.progressLevel, savedState.progressCheckpoint)) {
    savedState.progressLevel = levelNumber;
    savedState.progressCheckpoint = checkpoint;
  }
  // Unlike progress, the continue point may move backwards: replaying level 2 to checkpoint 1 sets
  // it to (2, 1). CompleteGame passes false, so finishing the game leaves it where it was.
  if (levelNumber < kFirstUncontinuedLevel && advanceLastSave) {
    savedState.lastSaveLevel = levelNumber;
    savedState.lastSaveCheckpoint = checkpoint;
  }
  if (showSaving) showSaving();
  WriteStore();
}

void GameSave::StartNewGame() {
  savedState.version = kVersion;
  savedState.progressLevel = savedState.progressCheckpoint = 0;
  savedState.lastSaveLevel = savedState.lastSaveCheckpoint = 0;
  WriteStore();
}

void GameSave::PassWorkshopCheckpoint(uint64_t workshopLevel, int checkpoint) {
  savedState.lastWorkshopSaveLevel = workshopLevel;
  savedState.lastWorkshopSaveCheckpoint = checkpoint;
  // The workshop fields are not among the keys written; this stores the statistics and the
  // campaign values.
  WriteStore();
}

void GameSave::GetWorkshopCheckpoint(uint64_t& workshopLevel, int& checkpoint) {
  workshopLevel = savedState.lastWorkshopSaveLevel;
  checkpoint = savedState.lastWorkshopSaveCheckpoint;
}

void GameSave::GetLastSave(int& levelNumber, int& checkpoint, float& timeSinceStart) {
  levelNumber = savedState.lastSaveLevel;
  checkpoint = savedState.lastSaveCheckpoint;
  timeSinceStart = 0;
}

void GameSave::GetProgress(int& levelNumber, int& checkpoint) {
  levelNumber = savedState.progressLevel;
  checkpoint = savedState.progressCheckpoint;
}

bool GameSave::ProgressMoreOrEqual(int levelNumber, int checkpoint) {
  // With progress (4, 0), this holds for (3, 9) and (4, 0) but not for (4, 1).
  return savedState.progressLevel > levelNumber ||
         (savedState.progressLevel == levelNumber && savedState.progressCheckpoint >= checkpoint);
}
