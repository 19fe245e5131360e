#include "core/save/SaveGameManager.h"

#include "core/save/Options.h"
#include "engine/core/Log.h"

using engine::Log;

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
    Log::Warning("[SaveGameManager] The cloud save could not be read; not saving over it");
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
      // A copy that reads but never parses is lost either way: the next save may replace it.
      // A copy that could not be read at all may be fine: keep it until a load reads it.
      if (!unread) cloudCopyUnread_ = false;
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

void SaveGameManager::SaveComplete(bool success) {
  if (currentState == SaveState::Saving) currentState = SaveState::Idle;
  newSaveData.clear();
  if (success) {
    // Values set while the blob was on its way are not in it: they stay marked changed.
    saveGame->ClearHasChangedFlagIfUnchangedSince(savingChangeCount_);
    initialSaveAttempts_ = 0;
    Log::Info("[SaveGameManager] Save Success");
    return;
  }
  Log::Warning("[SaveGameManager] Save Failed");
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
