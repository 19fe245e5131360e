#pragma once
// The play menu: continue from the saved continue point, or a new game, and the way back to
// the co-op screen or the main menu. Reached from the main menu and from the player-count
// screens. Main thread only.
#include "menus/MenuTransition.h"

class PlayMenu : public MenuTransition {
 public:
  engine::Ref<engine::Object> continueButton, newGameButton, newGameBigButton, selectLevelButton, workshopButton;

  /// Shows continue and select-level with a save, else only the big new-game button, and
  /// focuses the first of what is shown.
  void OnGotFocus() override;
  void OnBack() override { BackClick(); }
  /// The camera effects behind this screen.
  void ApplyMenuEffects() override;
  void PhysicsTick() override;

  /// Launches the continue point (the level widened by sign extension).
  void ContinueClick();
  /// Launches level 0 at checkpoint 0; the saved progress stays.
  void NewGameClick();
  void RestartClick();
  /// The level browser over the campaign's levels / over the player's own levels.
  void SelectLevelClick();
  void WorkshopClick();
  /// No network: the no-internet dialog (back shows the main menu); else the sign-in screen
  /// unless signed in.
  void MultiplayerClick();
  /// Back to the co-op screen with more than one local player, else to the main menu.
  void BackClick();
};
