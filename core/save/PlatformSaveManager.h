#pragma once
// The save manager of this game: counts this run's play time and runs the load and save
// procedures against the cloud saved games of the phone-services stand-in (engine::GameServices).
// Answers come back through the main-thread queue; an answer that arrives after the manager is
// gone is dropped.
#include <memory>

#include "core/save/SaveGameManager.h"
#include "engine/platform/SavedGameService.h"

namespace engine {
class GameServices;
}

class PlatformSaveManager : public SaveGameManager {
 public:
  /// Uses `services`, or the game's services (GameServices::Instance()) when null.
  explicit PlatformSaveManager(engine::GameServices* services = nullptr);
  ~PlatformSaveManager() override;

  void ShowSelectUI() override;
  /// Seconds of unscaled time summed since the manager was made.
  double PlayTime() const { return playTime; }

 protected:
  void EOnInitialise() override {}
  void EOnUpdate(double unscaledDeltaSeconds) override { playTime += unscaledDeltaSeconds; }
  void EOnLoadGame() override;
  void EOnSaveGame() override;
  void EOnRecoverLoad() override;

 private:
  engine::GameServices& Services() const;
  void StartLoadingData(engine::SavedGameSource source, bool queued);
  void StartSavingData(std::vector<uint8_t> data, double playTimeSeconds);

  double playTime = 0.0;
  engine::GameServices* services_;
  std::shared_ptr<PlatformSaveManager*> alive_;
};
