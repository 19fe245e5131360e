/*
 * Loads and saves the game as one named saved game of the platform's game services. Both
 * directions are chains of callbacks: a load opens, reads and ends in LoadComplete, while a save
 * takes the encoded blob, opens, commits and ends in SaveComplete. The load also records the play
 * time already in the saved game, which a later save adds to the current one. Callbacks that use
 * the manager first check a shared token, because an answer may arrive after the manager is gone.
 */
#include "core/save/PlatformSaveManager.h"

#include <cstdio>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/platform/GameServices.h"

using engine::Log;
using engine::SavedGameMetadata;
using engine::SavedGameStatus;

namespace {

// Formats in the device's local time zone. localtime_r fills the caller's own struct instead of a
// shared static one. The result and its terminator must fit in 64 characters; the format used here
// needs 20.
std::string FormatTime(std::chrono::system_clock::time_point t, const char* format) {
  std::time_t tt = std::chrono::system_clock::to_time_t(t);
  std::tm local{};
  localtime_r(&tt, &local);
  char buf[64];
  std::strftime(buf, sizeof buf, format, &local);
  return buf;
}

// Takes milliseconds; %g drops trailing zeros, so 690000 gives "11.5" and 600000 gives "10".
std::string Minutes(double milliseconds) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", milliseconds / 60000.0);
  return buf;
}

std::string OpenLine(const char* what, const SavedGameMetadata& meta) {
  return std::string("Open savegame for ") + what + ": LastModied=" + FormatTime(meta.lastModified, "%Y-%m-%d %H:%M:%S") +
         ", playtime=" + Minutes(static_cast<double>(meta.totalTimePlayed.count())) + " (minutes)";
}

}  // namespace

// alive_ holds the strong reference and the callbacks keep weak ones. Destroying the manager
// releases it, and from then on their lock() fails and they return without touching the object.
PlatformSaveManager::PlatformSaveManager(engine::GameServices* services)
    : services_(services), alive_(std::make_shared<PlatformSaveManager*>(this)) {}

PlatformSaveManager::~PlatformSaveManager() = default;

engine::GameServices& PlatformSaveManager::Services() const {
  // Services handed to the constructor take precedence; with null, the shared instance is looked
  // up at each call.
  return services_ ? *services_ : engine::GameServices::Instance();
}

void PlatformSaveManager::EOnLoadGame() {
  Log::Info("Derived OnLoad");
  Log::Info("OnLoad");
  StartLoadingData(engine::SavedGameSource::ReadCacheOrNetwork, true);
}

// Recovery bypasses the local cache and reads from the network only, unlike the normal load.
void PlatformSaveManager::EOnRecoverLoad() { StartLoadingData(engine::SavedGameSource::ReadNetworkOnly, false); }

void PlatformSaveManager::StartLoadingData(engine::SavedGameSource source, bool queued) {
  Log::Info("StartLoadingData");
  std::weak_ptr<PlatformSaveManager*> alive = alive_;
  // Tells three outcomes apart: a failed status, a successful read of no bytes, and data. An empty
  // saved game is thus reported as NoData and not as a failure. `queued` is handed through to
  // LoadComplete unchanged.
  auto onRead = [this, alive, queued](SavedGameStatus status, const std::vector<uint8_t>& bytes) {
    if (!alive.lock()) return;
    Log::Info(std::string("Read game data: ") + engine::ToString(status));
    if (!bytes.empty()) Log::Info("Read " + std::to_string(bytes.size()) + " bytes");
    if (status != SavedGameStatus::Success) {
      Log::Warning(std::string("Cannot read savegame for loading: ") + engine::ToString(status));
      LoadComplete(LoadOutcome::Failed, {}, queued);
    } else if (bytes.empty()) {
      Log::Info("No valid data read");
      LoadComplete(LoadOutcome::NoData, {}, queued);
    } else {
      LoadComplete(LoadOutcome::Data, bytes, queued);
    }
  };
  Services().SavedGames().Open(
      saveGameFileName, source, engine::ConflictResolution::UseLongestPlaytime,
      [this, alive, onRead, queued](SavedGameStatus status, const SavedGameMetadata& meta) {
        if (!alive.lock()) return;
        if (status != SavedGameStatus::Success) {
          Log::Warning(std::string("Cannot open savegame for loading: ") + engine::ToString(status));
          // A failed open ends the load here, as onRead will not run. Each path that finds the
          // manager alive must reach LoadComplete once.
          LoadComplete(LoadOutcome::Failed, {}, queued);
          return;
        }
        Log::Info(OpenLine("loading", meta));
        // Kept in milliseconds as the base for the total that StartSavingData writes.
        previousPlayTime = static_cast<double>(meta.totalTimePlayed.count());
        Services().SavedGames().Read(meta, onRead);
      });
}

void PlatformSaveManager::EOnSaveGame() {
  Log::Info("OnSave");
  auto blob = TakeSaveBlob();
  // Without a blob nothing is opened, but SaveComplete must still be called to end the save.
  if (!blob) {
    SaveComplete(false, "the saved game could not be encoded");
    return;
  }
  StartSavingData(std::move(*blob), playTime);
}

void PlatformSaveManager::StartSavingData(std::vector<uint8_t> data, double playTimeSeconds) {
  Log::Info("StartSavingData");
  // Data and play time are kept in members because the open may answer after this method has
  // returned.
  newSaveData = std::move(data);
  newPlayTime = playTimeSeconds;
  std::weak_ptr<PlatformSaveManager*> alive = alive_;
  Services().SavedGames().Open(
      saveGameFileName, engine::SavedGameSource::ReadCacheOrNetwork, engine::ConflictResolution::UseLongestPlaytime,
      [this, alive](SavedGameStatus status, const SavedGameMetadata& meta) {
        if (!alive.lock()) return;
        if (status != SavedGameStatus::Success) {
          Log::Warning(std::string("Cannot open savegame for saving: ") + engine::ToString(status));
          SaveComplete(false, std::string("the saved game could not be opened for saving (") +
                                  engine::ToString(status) + ")");
          return;
        }
        Log::Info(OpenLine("saving", meta));
        // The session time is in seconds and the loaded base in milliseconds. 90 seconds on a base
        // of 600000 gives 690000 ms, or 11.5 minutes. The base is not changed here, so a second
        // save does not count the first one's time twice. The total matters beyond display, as
        // conflicts are resolved in favour of the longest play time.
        double totalMs = newPlayTime * 1000.0 + previousPlayTime;
        Log::Info("New playtime=" + Minutes(totalMs) + " (minutes)");
        engine::SavedGameUpdate update;
        update.totalTimePlayed = std::chrono::milliseconds(static_cast<long long>(totalMs));
        update.description = "Saved game at " + FormatTime(std::chrono::system_clock::now(), "%Y-%m-%d %H:%M:%S");
        Services().SavedGames().Commit(meta, update, newSaveData,
                                       [this, alive](SavedGameStatus written, const SavedGameMetadata&) {
                                         if (!alive.lock()) return;
                                         Log::Info(std::string("Save game written:") + engine::ToString(written));
                                         // The message is built for either result; the first
                                         // argument tells success from failure.
                                         SaveComplete(written == SavedGameStatus::Success,
                                                      std::string("the saved game could not be written (") +
                                                          engine::ToString(written) + ")");
                                       });
      });
}

// Only logs whether something was picked; the selection neither loads nor saves. The callback uses
// no member, so it needs no alive check.
void PlatformSaveManager::ShowSelectUI() {
  Log::Info("ShowSelectUI");
  Services().SavedGames().ShowSelectionScreen(
      "Select saved game", 5, false, true, [](engine::SavedGameSelection pick, const SavedGameMetadata&) {
        Log::Info(pick == engine::SavedGameSelection::Selected ? "Game save selected" : "Game save not selected");
      });
}
