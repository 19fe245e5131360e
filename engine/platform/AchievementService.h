#pragma once
// Achievements of the game-services stand-in (see GameServices.h). Progress is reported in
// percent, as the platform's own convention has it: 100 or more completes an achievement, and the
// stored progress never goes down. Kept in "achievements.json" in the services' folder.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class GameServices;

struct AchievementState {
  std::string id;
  double percent = 0.0;
  bool completed = false;
};

class AchievementService {
 public:
  explicit AchievementService(GameServices& owner);

  /// The achievements the game's project defines; they are listed even before any progress.
  void Define(const std::vector<std::string>& ids);

  /// Reports progress; `done(success)` follows on the main thread. Fails while signed out.
  void ReportProgress(std::string_view id, double percent, std::function<void(bool)> done = {});
  /// The same as reporting 100.
  void Unlock(std::string_view id, std::function<void(bool)> done = {});
  /// Every known achievement with its completion; an empty list when signed out or failing.
  void Load(std::function<void(const std::vector<AchievementState>&)> done);
  /// The service's own list screen: a log line, and the overlay hook below.
  void ShowListScreen();
  Event<const std::vector<AchievementState>&> ListScreenShown;

  /// What is stored now (tests, the overlay).
  std::vector<AchievementState> Snapshot() const;

 private:
  void LoadFile();
  void SaveFile() const;
  GameServices& owner_;
  std::map<std::string, double, std::less<>> percent_;
};

}  // namespace engine
