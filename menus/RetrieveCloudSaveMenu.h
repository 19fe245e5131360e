#pragma once
// The cloud-save retrieval page: opening it (or Retry) asks the save system to recover the
// saved game from the cloud and shows a spinner for at least a second, however quickly the
// answer comes, then the success or the failure (with Retry). Leaving the page drops an answer
// still to come. Main thread only.
#include <functional>
#include <optional>

#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "menus/MenuTransition.h"

class MenuButton;

class RetrieveCloudSaveMenu : public MenuTransition {
 public:
  /// How long the spinner shows at least, in unscaled seconds.
  static constexpr float kMinimumWait = 1.0f;
  /// Starts a recovery that calls its argument once with the result: the save system's cloud
  /// recovery unless a test stands in for it.
  static inline std::function<void(std::function<void(bool)>)> recover;

  engine::Ref<engine::Object> progressSpinner;
  engine::Ref<MenuButton> retryButton;
  engine::Ref<engine::Object> successIcon, failedIcon, failedText, successText;
  bool enoughTimeHasPassed = false;
  std::optional<bool> callbackResult;

  void OnGotFocus() override;
  void OnLostFocus() override;
  /// A recovery still running must not answer a page that is gone.
  void OnDestroyed() override;
  void OnBack() override { BackClick(); }

  /// Spinner on, results hidden, a fresh wait, then the recovery.
  void Retrieve();
  /// Kept until the wait is over, then shown.
  void OnLoadResult(bool success);
  void BackClick();

 private:
  engine::Routine Wait();
  engine::RoutineHandle waiting_;
  /// Each recovery's answer carries its number: an answer to an older request is not shown.
  int request_ = 0;
  /// A recovery was started and has not answered yet.
  bool awaitingAnswer_ = false;
};
