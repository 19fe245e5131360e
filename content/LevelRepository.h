#pragma once
// The levels and lobbies a player can choose: the built-in campaign levels ("builtin:<number>"),
// the built-in lobbies ("builtinlobby:<number>") and the user levels and lobbies read from "lvl:".
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "content/WorkshopItemMetadata.h"
#include "content/WorkshopTypeRepository.h"

class LevelRepository : public WorkshopTypeRepository<WorkshopLevelMetadata> {
 public:
  using OnRead = std::function<void(std::shared_ptr<WorkshopLevelMetadata>)>;

  /// Calls onRead before returning with the built-in level of that number
  /// (GetItem("builtin:" + decimal number)), or with null when there is none.
  void GetLevel(uint64_t levelId, const OnRead& onRead) const;
  /// The listed item with that folder; when none is listed, the user level stored in that folder
  /// (its "metadata.json" when readable, else a bare record of the folder) as long as the folder
  /// holds a level bundle; null otherwise. For the level loader, which may be handed a level
  /// folder the lists have not read yet. Nothing is added to the lists.
  std::shared_ptr<WorkshopLevelMetadata> FindOrReadLevel(std::string_view folder) const;
};
