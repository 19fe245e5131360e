#pragma once
// What kind of item a user-content folder holds, and where an item came from.
#include <cstdint>
#include <optional>
#include <string_view>

enum class WorkshopItemType : int32_t {
  Level = 0,
  ModelFull = 1,
  ModelHead = 2,
  ModelUpperBody = 3,
  ModelLowerBody = 4,
  RagdollPreset = 5,
  LevelV1 = 6,
  Lobby = 7,
};

enum class WorkshopItemSource : int32_t {
  BuiltIn = 0,
  LocalWorkshop = 1,
  Subscription = 2,
  BuiltInLobbies = 3,
  SubscriptionLobbies = 4,
};

/// The type's name as stored in "metadata.json" ("Level", "ModelFull", ...).
std::string_view WorkshopItemTypeName(WorkshopItemType type);
/// The type a name stands for, matched exactly; nullopt for any other text.
std::optional<WorkshopItemType> ParseWorkshopItemTypeName(std::string_view name);
