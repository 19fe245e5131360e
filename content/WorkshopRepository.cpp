#include "content/WorkshopRepository.h"

#include "content/FileTools.h"
#include "core/Dependencies.h"

WorkshopRepository* WorkshopRepository::instance = nullptr;

void WorkshopRepository::Initialize() {
  instance = this;
  Dependencies::OnInitialized(this);
}

void WorkshopRepository::OnDestroyed() {
  if (instance == this) instance = nullptr;
}

std::shared_ptr<WorkshopLevelMetadata> LevelRepository::GetItem(const std::string& id) {
  if (auto it = items_.find(id); it != items_.end()) return it->second;
  if (!FileTools::TestExists(FileTools::Combine(id, WorkshopLevelMetadata::kDataFilename))) return nullptr;
  auto item = WorkshopItemMetadata::Load<WorkshopLevelMetadata>(id);
  if (!item) {
    // A level folder without a readable record is still the level in that folder.
    item = std::make_shared<WorkshopLevelMetadata>();
    item->folder = id;
  }
  return item;
}

void LevelRepository::GetLevel(uint64_t levelId, const std::function<void(std::shared_ptr<WorkshopLevelMetadata>)>& onRead) {
  auto it = items_.find("builtin:" + std::to_string(levelId));
  onRead(it == items_.end() ? nullptr : it->second);
}
