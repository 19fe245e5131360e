#pragma once
// The host's settings inside a running lobby: the player limit, join-in-progress and the level
// lock (the invite-only switch stays hidden: a lobby's privacy is chosen before hosting). Each
// change is stored at once and handed to the transport; a new player limit also re-decides at
// once whether the session takes joiners. Main thread only.
#include "menus/MenuSelector.h"
#include "menus/MenuToggle.h"
#include "menus/MenuTransition.h"

class MultiplayerLobbySettingsMenu : public MenuTransition {
 public:
  engine::Ref<MenuSelector> maxPlayersSelector;
  engine::Ref<MenuToggle> inviteOnlySelector, joingInProgressSelector, levelProgressSelector;

  /// Subscribes the pickers' change events.
  void OnBuilt() override;
  /// The stored settings on the pickers; the invite-only picker hidden.
  void OnGotFocus() override;
  void OnBack() override { BackClick(); }
  void ApplyMenuEffects() override;

  /// Only in a private lobby (NetGame::friendly).
  void InviteOnlyChanged(int value);
  /// Stores value + 2, tells the transport and re-decides whether the session takes joiners.
  void MaxPlayersChanged(int value);
  void JoinInProgressChanged(int value);
  void LevelProgressChanged(int value);
  /// Back to the lobby screen.
  void BackClick();
};
