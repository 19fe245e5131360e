#pragma once
// The confirmation screens: the generic ConfirmMenu with its three ready-made set-ups (quit from
// the main menu, leave a multiplayer game, leave or stop a lobby), the level-restart and
// leave-level confirmations of the pause menu, the plain quit confirmation and the progress-reset
// confirmation of the play menu. Each moves 0.3 s out and 0.3 s in. Main thread only.
#include <functional>
#include <string>

#include "engine/ui/Text.h"
#include "menus/MenuTransition.h"

class ConfirmMenu : public MenuTransition {
 public:
  using Callback = std::function<void()>;
  engine::Ref<engine::Text> titleText, descriptionText, confirmText, cancelText;
  Callback onConfirm, onCancel;

  /// Title and description are translated when they contain "/" (a localisation key) and shown
  /// as they stand otherwise; the button labels are always translated. Keeps the callbacks.
  void SetUp(const std::string& title, const std::string& description, const std::string& confirm,
             const std::string& cancel, Callback confirmAction, Callback cancelAction);
  void ConfirmClick();
  void BackClick();
  void OnBack() override { BackClick(); }
  /// The camera effects behind this screen.
  void ApplyMenuEffects() override;

  /// Quit the application? Cancel goes back to the main menu.
  static void MainMenuExitGame();
  /// The host takes everyone back to the lobby, a joined player leaves; cancel goes back to the
  /// multiplayer pause menu.
  static void MultiplayerExitGame();
  /// A host with connected clients is asked before the lobby stops; a host alone stops it at
  /// once; a joined player is asked before leaving. Cancel goes back to the lobby screen.
  static void MultiplayerLeaveLobby();
};

/// Restart of the running level, reached from the pause menu.
class OptionsMenuConfirmRestart : public MenuTransition {
 public:
  /// The level restarts at checkpoint 0 with its objects reset; play resumes.
  void ConfirmClick();
  void Resume();
  void BackClick();
  void OnBack() override { BackClick(); }
};

/// Leaving a single-player level.
class ConfirmExitMenu : public MenuTransition {
 public:
  /// One local player again, then the level is left.
  void ConfirmClick();
  void BackClick();
  void OnBack() override { BackClick(); }
  /// The camera effects behind this screen.
  void ApplyMenuEffects() override;
};

/// Quitting the application (nothing opens it; the main menu uses ConfirmMenu's quit set-up).
class ConfirmQuitMenu : public MenuTransition {
 public:
  void ConfirmClick();
  void BackClick();
  void OnBack() override { BackClick(); }
  /// The camera effects behind this screen.
  void ApplyMenuEffects() override;
};

/// Reset of the campaign progress from the play menu. What a reset would clear is not decided,
/// so confirming logs that and changes nothing.
class ConfirmResetMenu : public MenuTransition {
 public:
  static constexpr const char* kNotImplemented = "ConfirmResetMenu: progress reset is not implemented";
  void ConfirmClick();
  void BackClick();
  void OnBack() override { BackClick(); }
};
