#pragma once
// The multiplayer entry: host a lobby (the hosting set-up) or join one (the lobby list). Reached
// from the play menu's multiplayer button; every lobby that ends (stopped, left) comes back
// here. Main thread only.
#include "menus/MenuTransition.h"

class MultiplayerMenu : public MenuTransition {
 public:
  /// Forward to the hosting set-up.
  void HostClick();
  /// Public listing mode (NetGame::friendly cleared); forward to the lobby list when the
  /// transport lists lobbies, else the error "Need UI to enter IP" and the main menu.
  void JoinClick();
  /// Back to the play menu.
  void BackClick();
  void OnBack() override { BackClick(); }
  void ApplyMenuEffects() override;

  /// After a lobby was stopped or left: the active screen goes back to this one, or, with none
  /// active, this one is shown as a main-menu screen.
  static void ShowAfterLeaving();
};
