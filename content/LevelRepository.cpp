/*
 * Looks up levels by number or folder, trying the inherited lists first and building an unlisted
 * record from disk when a level folder is handed in.
 */
#include "content/LevelRepository.h"

#include <string>

#include "content/FileTools.h"

void LevelRepository::GetLevel(uint64_t levelId, const OnRead& onRead) const {
  auto level = GetItem("builtin:" + std::to_string(levelId));
  if (onRead) onRead(std::move(level));
}

std::shared_ptr<WorkshopLevelMetadata> LevelRepository::FindOrReadLevel(std::string_view folder) const {
  if (auto listed = GetItem(folder)) return listed;
  if (folder.empty() || !FileTools::TestExists(FileTools::Combine(folder, WorkshopLevelMetadata::kDataFilename))) return nullptr;
  auto item = WorkshopItemMetadata::Load<WorkshopLevelMetadata>(folder);
  if (!item) {
    // A level folder without a readable record is still the level in that folder.
    item = std::make_shared<WorkshopLevelMetadata>();
    // The bare record knows nothing but its folder, which is what ties it to the level bundle
    // found above.
    item->folder = std::string(folder);
  }
  return item;
}
