/*
 * Copies campaign progress from SavePrefs into static fields, with 0 as the default for both
 * numbers.
 */
#include "core/app/GameSave.h"

#include "core/save/SavePrefs.h"

bool GameSave::initialized = false;
int GameSave::progressLevel = 0;
int GameSave::progressCheckpoint = 0;

void GameSave::Initialize() {
  progressLevel = SavePrefs::GetInt("progressLevel", 0);
  progressCheckpoint = SavePrefs::GetInt("progressCheckpoint", 0);
  initialized = true;
}
