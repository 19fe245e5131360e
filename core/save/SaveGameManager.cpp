#include "core/save/SaveGameManager.h"

#include <algorithm>
#include <system_error>

#include "core/save/Options.h"
#include "engine/core/Log.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/StorageFolders.h"

using engine::Log;
namespace fs = std::filesystem;

void SaveGameManager::Initialise() {
  saveGame = std::make_unique<SaveFile>();
  isInitialSave = false;
  currentState = SaveState::Idle;
  desiredState = SaveState::Idle;
  loadAttempts_ = 0;
  initialSaveAttempts_ = 0;
  cloudCopyUnread_ = false;
  saveGame->Reset();
  EOnInitialise();
}

void SaveGameManager::Load() {
  Log::Info("[SaveGameManager] Loading...");
  desiredState = SaveState::Loading;
}

void SaveGameManager::Save() {
  Log::Info("[SaveGameManager] Saving...");
  if (!saveGame->HasChangedSinceLastSave()) {
    Log::Info("[SaveGameManager] Nothing changed!");
    return;
  }
  if (cloudCopyUnread_) {
    // Writing now would replace a cloud copy we never saw (a passing read failure) with this
    // run's store; the changes stay marked and go out after a load has read the cloud copy.
    ReportSaveFailure("the cloud save could not be read, so it is not saved over");
    return;
  }
  saveGame->SetTimeStamp();
  isInitialSave = false;
  if (currentState != SaveState::Idle) Log::Info("[SaveGameManager] Currently busy, queuing!");
  desiredState = SaveState::Saving;
}

void SaveGameManager::Update(double unscaledDeltaSeconds) {
  if (currentState == SaveState::Idle && desiredState != SaveState::Idle) {
    currentState = desiredState;
    desiredState = SaveState::Idle;
    if (currentState == SaveState::Loading) {
      ++loadAttempts_;
      EOnLoadGame();
    } else {
      EOnSaveGame();
    }
  }
  EOnUpdate(unscaledDeltaSeconds);
}

void SaveGameManager::RecoverCloudsave(onLoadResult callback) {
  onLoadResultCallback = std::move(callback);
  saveGame->Reset();
  EOnRecoverLoad();
}

std::optional<std::vector<uint8_t>> SaveGameManager::TakeSaveBlob() {
  savingChangeCount_ = saveGame->ChangeCount();
  return saveGame->ToBinary();
}

void SaveGameManager::LoadComplete(LoadOutcome outcome, std::span<const uint8_t> bytes, bool queued) {
  Log::Info("Load data complete");
  bool result = false;
  auto endLoad = [&] {
    if (queued && currentState == SaveState::Loading) currentState = SaveState::Idle;
  };
  auto retryOrGiveUp = [&](bool unread) {
    if (loadAttempts_ < kMaxLoadAttempts) {
      Log::Info("Loading Retry");
      Load();
    } else {
      Log::Warning("[SaveGameManager] Giving up loading after " + std::to_string(loadAttempts_) +
                   (unread ? " failed reads of the cloud save" : " unreadable cloud saves") + "; the store is unchanged");
      loadAttempts_ = 0;
      // A copy that could not be read at all may be fine: it is kept until a load reads it. A
      // copy that reads but never parses was kept aside already: the next save may replace it.
    }
  };
  switch (outcome) {
    case LoadOutcome::Failed:
      endLoad();
      cloudCopyUnread_ = true;
      retryOrGiveUp(true);
      break;
    case LoadOutcome::NoData:
      Log::Info("Loading Failed - create new");
      endLoad();
      loadAttempts_ = 0;
      cloudCopyUnread_ = false;
      saveGame->Reset();
      isInitialSave = true;
      initialSaveAttempts_ = 0;
      desiredState = SaveState::Saving;
      break;
    case LoadOutcome::Data:
      if (saveGame->FromBinary(bytes)) {
        Log::Info("Load Success");
        loadAttempts_ = 0;
        cloudCopyUnread_ = false;
        if (applyProgress_) applyProgress_();
        Options::Load();
        endLoad();
        result = true;
      } else {
        endLoad();
        // Kept aside at once, not after the re-reads: a save may come first (the player
        // quits), and it must not replace the one copy of what could not be parsed.
        cloudCopyUnread_ = !MoveDamagedCopyAside(bytes);
        retryOrGiveUp(false);
      }
      break;
  }
  if (onLoadResultCallback) {
    onLoadResult callback = std::move(onLoadResultCallback);
    onLoadResultCallback = nullptr;
    callback(result);
  }
  if (loadFinished_) loadFinished_(result);
}

void SaveGameManager::SaveComplete(bool success, const std::string& reason) {
  if (currentState == SaveState::Saving) currentState = SaveState::Idle;
  newSaveData.clear();
  if (success) {
    // Values set while the blob was on its way are not in it: they stay marked changed.
    saveGame->ClearHasChangedFlagIfUnchangedSince(savingChangeCount_);
    initialSaveAttempts_ = 0;
    lastSaveFailed_ = false;
    lastSaveError_.clear();
    Log::Info("[SaveGameManager] Save Success");
    return;
  }
  ReportSaveFailure(reason.empty() ? "the saved game could not be written" : reason);
  if (isInitialSave && ++initialSaveAttempts_ < kMaxInitialSaveAttempts && desiredState == SaveState::Idle)
    desiredState = SaveState::Saving;
}

void SaveGameManager::SetCloudSave(std::span<const uint8_t> bytes) {
  auto parsed = std::make_unique<SaveFile>();
  if (parsed->FromBinary(bytes)) cloudSaveGame = std::move(parsed);
  else cloudSaveGame.reset();
}

void SaveGameManager::SetSaveFromCloudSave() {
  if (!cloudSaveGame) return;
  saveGame->SetGameDataFromSave(*cloudSaveGame);
  Save();
}

void SaveGameManager::ReportSaveFailure(const std::string& reason) {
  lastSaveFailed_ = true;
  lastSaveError_ = reason;
  Log::Error("[SaveGameManager] Save Failed: " + reason + "; the changes are kept for the next save");
  SaveFailed.Invoke(reason);
}

fs::path SaveGameManager::DamagedCopyFolder() const {
  return damagedCopyFolder_.empty() ? engine::StorageFolders::PersistentDataPath() : damagedCopyFolder_;
}

fs::path SaveGameManager::DamagedCopyPath(int n) const {
  std::string name = std::string(saveGameFileName) + ".damaged";
  if (n > 0) name += "." + std::to_string(n);
  return DamagedCopyFolder() / name;
}

bool SaveGameManager::MoveDamagedCopyAside(std::span<const uint8_t> bytes) {
  fs::path newest = DamagedCopyPath(0);
  // The same damaged copy met again on a later run is kept once, so it cannot push older,
  // different copies out.
  if (auto kept = engine::FileStorage::ReadAllBytes(newest, bytes.size() + 1);
      kept && std::equal(kept->begin(), kept->end(), bytes.begin(), bytes.end())) {
    Log::Warning("[SaveGameManager] The unreadable cloud save is kept at " + newest.string());
    return true;
  }
  std::error_code ec;
  for (int n = kDamagedCopiesKept - 1; n > 0; --n) {
    fs::path older = DamagedCopyPath(n - 1);
    if (!fs::exists(older, ec)) continue;
    fs::rename(older, DamagedCopyPath(n), ec);
    if (ec) {
      Log::Error("[SaveGameManager] Cannot move " + older.string() + " aside: " + ec.message());
      return false;
    }
  }
  if (!engine::FileStorage::WriteAllBytes(newest, bytes)) {
    Log::Error("[SaveGameManager] Cannot move the unreadable cloud save aside to " + newest.string() +
               "; it is not saved over");
    return false;
  }
  Log::Warning("[SaveGameManager] Moved the unreadable cloud save aside to " + newest.string());
  return true;
}
