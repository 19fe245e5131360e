#pragma once
// The user-content repositories service (levels, models, presets). Started by App through the
// registry after the network game. The repositories themselves are filled by the level and
// model lists; today the service starts and registers with none.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "content/WorkshopItemMetadata.h"
#include "core/IDependency.h"
#include "engine/scene/Component.h"

/// The repository of level items: user levels by storage path, and the bundle levels listed
/// under "builtin:<number>".
class LevelRepository {
 public:
  /// The item with that id: a listed one, else the user level whose folder the id names (its
  /// "metadata.json" read when present); null when the id names no level folder.
  std::shared_ptr<WorkshopLevelMetadata> GetItem(const std::string& id);
  /// Calls onRead at once with the item "builtin:" + the level number (null when absent).
  void GetLevel(uint64_t levelId, const std::function<void(std::shared_ptr<WorkshopLevelMetadata>)>& onRead);
  /// Lists an item under its id.
  void Add(const std::string& id, std::shared_ptr<WorkshopLevelMetadata> item) { items_[id] = std::move(item); }

 private:
  std::map<std::string, std::shared_ptr<WorkshopLevelMetadata>> items_;
};

class WorkshopRepository : public engine::Component, public IDependency {
 public:
  static WorkshopRepository* instance;
  LevelRepository levelRepo;
  void Initialize() override;
  void OnDestroyed() override;
};
