#pragma once
// The save manager: the one in-memory saved game (SaveFile), a one-slot queue of requests (load
// or save; the last request wins and waits until the running operation has ended) and the load
// and save procedures against the cloud saved game "FloppetKeeloSave.dat". The base class runs
// the queue and holds the store; PlatformSaveManager talks to the platform. Main thread only;
// the platform's answers arrive on the main thread (through the main-thread queue).
//
// What the manager guards against, beyond the bare queue:
//  - A failed open or read of the cloud copy is not an empty saved game: the load is retried a
//    few times, then ends with the store unchanged, and no save is written over the cloud copy
//    until a later load has read it.
//  - A blob that does not parse is re-read a bounded number of times, then the load ends idle
//    with the store unchanged. The unreadable copy is moved aside when it first fails to parse,
//    byte for byte, to "FloppetKeeloSave.dat.damaged" in the damaged-copy folder (the newest
//    three are kept, as ".damaged", ".damaged.1" and ".damaged.2"; the same copy met again is
//    kept once); only then may a save replace it, also one that comes between the re-reads.
//    When it cannot be moved aside, saves stay held back as for a copy that could not be read.
//  - Values changed while a save is in flight stay marked changed, so the next Save writes them.
//  - A save that fails (or is held back) is logged as an error and raised through SaveFailed,
//    and LastSaveFailed() stays true until a save succeeds, so menus and the exit can tell.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/save/SaveFile.h"
#include "engine/core/Event.h"

class SaveGameManager {
 public:
  enum class SaveState { Idle = 0, Loading = 1, Saving = 2 };
  using onLoadResult = std::function<void(bool)>;

  static constexpr const char* saveGameFileName = "FloppetKeeloSave.dat";
  /// Reads of the cloud copy per load request (first try plus retries) before giving up.
  static constexpr int kMaxLoadAttempts = 3;
  /// Tries of the first save of a new saved game before giving up.
  static constexpr int kMaxInitialSaveAttempts = 3;
  /// Unreadable cloud copies kept in the damaged-copy folder (newest first).
  static constexpr int kDamagedCopiesKept = 3;

  SaveGameManager() = default;
  virtual ~SaveGameManager() = default;
  SaveGameManager(const SaveGameManager&) = delete;
  SaveGameManager& operator=(const SaveGameManager&) = delete;

  /// A fresh, empty store; both states idle; then EOnInitialise.
  virtual void Initialise();
  /// Queues a load ("[SaveGameManager] Loading...").
  virtual void Load();
  /// Queues a save when the store changed (stamping the time first); logs
  /// "[SaveGameManager] Nothing changed!" otherwise.
  virtual void Save();
  /// The frame step: starts the queued request when idle, then EOnUpdate.
  void Update(double unscaledDeltaSeconds);

  /// Empties the store and loads the cloud copy from the network at once (beside the queue);
  /// `callback` is called once with the result.
  void RecoverCloudsave(onLoadResult callback);
  void ResetRecoverCallback() { onLoadResultCallback = nullptr; }

  /// Told after every successful load, after the settings have been applied: the campaign
  /// progress re-reads its keys here when it lands.
  void SetProgressApplier(std::function<void()> apply) { applyProgress_ = std::move(apply); }
  /// Told at the end of every load (true for a blob that parsed), after the values are applied.
  void SetLoadFinishedListener(std::function<void(bool)> listener) { loadFinished_ = std::move(listener); }

  /// Where unreadable cloud copies are moved aside; empty (the default) means the persistent
  /// data folder (engine::StorageFolders::PersistentDataPath()).
  void SetDamagedCopyFolder(std::filesystem::path folder) { damagedCopyFolder_ = std::move(folder); }
  std::filesystem::path DamagedCopyFolder() const;
  /// The file the n-th newest moved-aside copy lives in (0: "FloppetKeeloSave.dat.damaged",
  /// 1: "...damaged.1", ...).
  std::filesystem::path DamagedCopyPath(int n) const;

  /// Raised with a reason the player can read whenever a save fails or is held back; the
  /// changes stay in the store (marked changed). Main thread.
  engine::Event<const std::string&> SaveFailed;
  /// True from a failed or held-back save until the next successful one.
  bool LastSaveFailed() const { return lastSaveFailed_; }
  /// The reason of the last failure ("" when the last save succeeded).
  const std::string& LastSaveError() const { return lastSaveError_; }

  // --- the store
  void SetInt(std::string_view key, int32_t value) { saveGame->SetInt(key, value); }
  void SetFloat(std::string_view key, float value) { saveGame->SetFloat(key, value); }
  void SetString(std::string_view key, std::string_view value) { saveGame->SetString(key, value); }
  void SetBytes(std::string_view key, std::span<const uint8_t> bytes) { saveGame->SetBytes(key, bytes); }
  void SetHexBytes(std::string_view key, std::span<const uint8_t> bytes) { saveGame->SetHexBytes(key, bytes); }
  int32_t GetInt(std::string_view key, int32_t defaultValue) const { return saveGame->GetInt(key, defaultValue); }
  float GetFloat(std::string_view key, float defaultValue) const { return saveGame->GetFloat(key, defaultValue); }
  std::string GetString(std::string_view key, std::string_view defaultValue) const {
    return saveGame->GetString(key, defaultValue);
  }
  std::vector<uint8_t> GetBytes(std::string_view key, std::vector<uint8_t> defaultValue = {}) const {
    return saveGame->GetBytes(key, std::move(defaultValue));
  }
  bool HasValue(std::string_view key, bool checkSize = false) const { return saveGame->HasValue(key, checkSize); }
  bool IsBinValue(std::string_view key, bool checkSize = false) const { return saveGame->IsBinValue(key, checkSize); }
  void DeleteValue(std::string_view key) { saveGame->DeleteValue(key); }
  SaveFile& SaveGame() { return *saveGame; }
  SaveFile& GetSaveGame() { return *saveGame; }
  bool HasDataChangedSinceLastSave() const { return saveGame->HasChangedSinceLastSave(); }

  // --- queries
  bool IsLoadingDone() const { return currentState != SaveState::Loading && desiredState != SaveState::Loading; }
  bool IsNewSave() const { return isInitialSave; }
  /// Nothing running and nothing queued.
  bool IsIdle() const { return currentState == SaveState::Idle && desiredState == SaveState::Idle; }
  SaveState CurrentState() const { return currentState; }
  SaveState DesiredState() const { return desiredState; }
  /// True after a load could not read the cloud copy: saves are held back until a load reads it.
  bool CloudCopyUnread() const { return cloudCopyUnread_; }

  void CreateNewSave() { saveGame->Reset(); }
  void ResetSave() {
    saveGame->Reset();
    Save();
  }

  // --- a cloud copy set aside for comparison
  void SetCloudSave(std::span<const uint8_t> bytes);
  void SetNoCloudSave() { cloudSaveGame.reset(); }
  bool HasValidCloudSave() const { return cloudSaveGame != nullptr; }
  const SaveFile* CloudSaveGame() const { return cloudSaveGame.get(); }
  void SetSaveFromCloudSave();

  virtual void ClearUser() {}
  /// The platform's saved-game selection screen (the pick is only logged).
  virtual void ShowSelectUI() {}

 protected:
  virtual void EOnInitialise() {}
  virtual void EOnUpdate(double /*unscaledDeltaSeconds*/) {}
  virtual void EOnLoadGame() {}
  virtual void EOnSaveGame() {}
  /// Opens the cloud copy from the network for RecoverCloudsave.
  virtual void EOnRecoverLoad() {}

  // The ends of the procedures, shared by every platform.
  enum class LoadOutcome { NoData, Data, Failed };
  /// The load reached its end: `bytes` are the cloud copy (NoData: there is none; Failed: it
  /// could not be opened or read). `queued` is false for a recovery load beside the queue.
  void LoadComplete(LoadOutcome outcome, std::span<const uint8_t> bytes, bool queued);
  /// The save reached its end; `reason` says why it failed (shown to the player).
  void SaveComplete(bool success, const std::string& reason = {});
  /// The blob of the store as the save starts; remembers which changes it holds.
  std::optional<std::vector<uint8_t>> TakeSaveBlob();
  /// Logs a failed or held-back save as an error and tells SaveFailed.
  void ReportSaveFailure(const std::string& reason);

  onLoadResult onLoadResultCallback;
  double previousPlayTime = 0.0;  ///< milliseconds recorded in the cloud copy when it was opened for loading
  std::vector<uint8_t> newSaveData;
  double newPlayTime = 0.0;  ///< seconds of this run when the save started
  SaveState currentState = SaveState::Idle;
  SaveState desiredState = SaveState::Idle;
  bool isInitialSave = false;
  std::unique_ptr<SaveFile> saveGame = std::make_unique<SaveFile>();
  std::unique_ptr<SaveFile> cloudSaveGame;

 private:
  uint64_t savingChangeCount_ = 0;
  int loadAttempts_ = 0;
  int initialSaveAttempts_ = 0;
  bool MoveDamagedCopyAside(std::span<const uint8_t> bytes);

  bool cloudCopyUnread_ = false;
  bool lastSaveFailed_ = false;
  std::string lastSaveError_;
  std::filesystem::path damagedCopyFolder_;
  std::function<void()> applyProgress_;
  std::function<void(bool)> loadFinished_;
};
