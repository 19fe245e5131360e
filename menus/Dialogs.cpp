#include "menus/Dialogs.h"

#include "engine/core/Log.h"

std::vector<std::string> Dialogs::calls;

void Dialogs::ShowLoadLevelProgress(uint64_t levelId) {
  calls.push_back("ShowLoadLevelProgress(" + std::to_string(levelId) + ")");
}

void Dialogs::FailedToLoad(std::function<void()> onBack, bool hideOldMenu) {
  calls.push_back(std::string("FailedToLoad(") + (hideOldMenu ? "true" : "false") + ")");
  engine::Log::Warning("the level could not be loaded");
  // No screen to press a button on yet: go straight back.
  if (onBack) onBack();
}

void Dialogs::HideProgress(float hideDelay) { calls.push_back("HideProgress(" + std::to_string(hideDelay) + ")"); }
