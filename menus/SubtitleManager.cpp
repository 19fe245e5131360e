#include "menus/SubtitleManager.h"

std::string SubtitleManager::progress;
float SubtitleManager::dismiss = 0;
bool SubtitleManager::shown = true;
bool SubtitleManager::recording = false;

void SubtitleManager::SetProgress(const std::string& text, float dismissTime, float /*ringTime*/) {
  progress = text;
  dismiss = dismissTime;
}

void SubtitleManager::ClearProgress() {
  progress.clear();
  dismiss = 0;
}
