/*
 * Holds the cheat switches, announces a cheat once until cheatMode is cleared, and restarts the
 * level at a chosen checkpoint.
 */
#include "game/CheatCodes.h"

#include "core/LocalizationManager.h"
#include "game/Game.h"
#include "menus/SubtitleManager.h"

bool CheatCodes::cheatMode = false;
bool CheatCodes::climbCheat = false;
bool CheatCodes::throwCheat = false;

namespace {
// The term's text is a format with one argument, "{0}", the cheat's name.
std::string FormatFirst(std::string format, const std::string& arg) {
  // Only the first marker is replaced, and a text without one is returned unchanged.
  const size_t at = format.find("{0}");
  if (at != std::string::npos) format.replace(at, 3, arg);
  return format;
}
}  // namespace

void CheatCodes::NotifyCheat(const std::string& cheat) {
  if (cheatMode) return;
  SubtitleManager::SetProgress(FormatFirst(ScriptLocalization::Get("TUTORIAL/CHEAT"), cheat), 5, -1);
  if (Game::instance) Game::instance->singleRun = false;
  cheatMode = true;
}

void CheatCodes::SetCheckpoint(int checkpoint) {
  if (!Game::instance) return;
  // RestartCheckpoint takes no number, so the target has to be stored first.
  Game::instance->currentCheckpointNumber = checkpoint;
  Game::instance->RestartCheckpoint();
}
