#pragma once
// The files of the game-services stand-in (GameServices.h): the player record "player.json",
// "achievements.json", and the metadata of each saved-game copy ("<copy>.json" beside its data).
// Each is read here and written here, so the two sides cannot drift apart. Reading never throws:
// text that is not of the expected form gives nullopt and the reason, and a value out of its
// range is brought into it (play time at least 0, progress 0..100, times within
// `kMaxTimeMs` of 1970) rather than costing the whole file.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/GameServices.h"
#include "engine/platform/SavedGameService.h"

namespace engine {

class ServiceFiles {
 public:
  /// Times further from 1970 than this (in ms, about 285 years) are clamped to it.
  static constexpr int64_t kMaxTimeMs = int64_t{9'000'000'000'000};

  /// {"id": text, "displayName": text (optional, "Player" when missing)}.
  static std::optional<LocalPlayer> ReadPlayer(std::string_view text, std::string* error = nullptr);
  static std::string WritePlayer(const LocalPlayer& player);

  /// {"<achievement id>": percent, ...}; entries that are not numbers are left out.
  static std::optional<std::map<std::string, double, std::less<>>> ReadAchievements(std::string_view text,
                                                                                  std::string* error = nullptr);
  static std::string WriteAchievements(const std::map<std::string, double, std::less<>>& percent);

  /// {"description": text, "playedMs": ms, "modifiedMs": ms since 1970}, every key optional
  /// (a fraction of a ms is dropped). Fills description, totalTimePlayed and lastModified only.
  static std::optional<SavedGameMetadata> ReadSavedGameCopy(std::string_view text, std::string* error = nullptr);
  static std::string WriteSavedGameCopy(const SavedGameMetadata& meta);
};

}  // namespace engine
