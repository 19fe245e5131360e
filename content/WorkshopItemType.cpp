/*
 * Maps item types to their stored names and back through one table indexed by the enum's value.
 */
#include "content/WorkshopItemType.h"

#include <array>

namespace {
// Entry i names the type with value i, so a new type needs its name at the matching position.
constexpr std::array<std::string_view, 8> kNames = {"Level",          "ModelFull",      "ModelHead",     "ModelUpperBody",
                                                    "ModelLowerBody", "RagdollPreset", "LevelV1",       "Lobby"};
}

std::string_view WorkshopItemTypeName(WorkshopItemType type) {
  auto i = static_cast<size_t>(type);
  return i < kNames.size() ? kNames[i] : std::string_view();
}

std::optional<WorkshopItemType> ParseWorkshopItemTypeName(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<WorkshopItemType>(i);
  return std::nullopt;
}
