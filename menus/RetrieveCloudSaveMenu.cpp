#include "menus/RetrieveCloudSaveMenu.h"

#include "core/save/PlatformSaveManager.h"
#include "core/save/SaveSystem.h"
#include "engine/scene/Object.h"
#include "menus/MenuButton.h"
#include "menus/MenuSystem.h"
#include "menus/OptionsMenu.h"

namespace {

void Show(engine::Object* o, bool on) {
  if (o) o->SetActive(on);
}

}  // namespace

void RetrieveCloudSaveMenu::OnGotFocus() {
  MenuTransition::OnGotFocus();
  Retrieve();
}

void RetrieveCloudSaveMenu::OnLostFocus() {
  MenuTransition::OnLostFocus();
  ++request_;
  awaitingAnswer_ = false;
  SaveSystem::Manager().ResetRecoverCallback();
}

void RetrieveCloudSaveMenu::OnDestroyed() {
  if (awaitingAnswer_) SaveSystem::Manager().ResetRecoverCallback();
  awaitingAnswer_ = false;
}

void RetrieveCloudSaveMenu::Retrieve() {
  Show(progressSpinner.Get(), true);
  Show(retryButton ? &retryButton->GetObject() : nullptr, false);
  Show(successIcon.Get(), false);
  Show(failedIcon.Get(), false);
  Show(failedText.Get(), false);
  Show(successText.Get(), false);
  // The wait starts over before the recovery does: an answer given while the recovery starts
  // (a cached or failed request answers at once) is kept for the end of the wait rather than
  // wiped, and an older wait can no longer end this one early.
  enoughTimeHasPassed = false;
  callbackResult.reset();
  if (waiting_) StopRoutine(waiting_);
  const int request = ++request_;
  awaitingAnswer_ = true;
  auto answer = [this, request](bool success) {
    if (request != request_) return;
    awaitingAnswer_ = false;
    OnLoadResult(success);
  };
  if (recover) recover(answer);
  else SaveSystem::Manager().RecoverCloudsave(answer);
  waiting_ = StartRoutine(Wait());
}

engine::Routine RetrieveCloudSaveMenu::Wait() {
  co_await engine::SecondsUnscaled(kMinimumWait);
  waiting_ = {};
  enoughTimeHasPassed = true;
  if (callbackResult) {
    bool result = *callbackResult;
    callbackResult.reset();
    OnLoadResult(result);
  }
}

void RetrieveCloudSaveMenu::OnLoadResult(bool success) {
  if (!enoughTimeHasPassed) {
    callbackResult = success;
    return;
  }
  Show(progressSpinner.Get(), false);
  Show(successIcon.Get(), success);
  Show(successText.Get(), success);
  Show(failedIcon.Get(), !success);
  Show(failedText.Get(), !success);
  Show(retryButton ? &retryButton->GetObject() : nullptr, !success);
}

void RetrieveCloudSaveMenu::BackClick() {
  if (!MenuSystem::CanInvoke()) return;
  TransitionBack<OptionsMenu>(0.3f, 0.3f);
}
