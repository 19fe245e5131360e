#pragma once
// The host's set-up before a lobby exists: the level to host (chosen in the level browser), the
// privacy (a drop-down of private and public), the player limit and the level lock. Every change
// is stored in Options at once; StartLobby hosts with what is stored. Main thread only.
#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menus/LevelPicture.h"
#include "menus/MenuSelector.h"
#include "menus/MenuToggle.h"
#include "menus/MenuTransition.h"

class MultiplayerGameSettingsMenu : public MenuTransition {
 public:
  engine::Ref<engine::RawImage> levelThumbnail;
  engine::Ref<engine::Text> levelName;
  engine::Ref<MenuToggle> lockGameLevel;
  /// The object holding the two privacy buttons, shown while the drop-down is open.
  engine::Ref<engine::Object> privacyDropdownList;
  engine::Ref<engine::Button> gamePrivacyButton, privateButton, publicButton;
  engine::Ref<engine::Text> currentPrivacyLabel, privateButtonLabel, publicButtonLabel;
  /// Its first entry stands for 2 players: index = limit - 2.
  engine::Ref<MenuSelector> maxPlayersSelector;

  /// Subscribes the selector's and the toggle's change events.
  void OnBuilt() override;
  /// The stored level (its picture and title, both cleared when it is no built-in level), the
  /// level lock, the privacy label and the player limit.
  void OnGotFocus() override;
  void OnLostFocus() override;
  void OnBack() override { BackClick(); }

  /// The level browser in hosting mode; its choice is stored and returns here.
  void SelectLevelClick();
  /// Opens or closes the drop-down and focuses the button of the stored privacy.
  void TogglePrivacyDropdown();
  void ClickPrivateButton();
  void ClickPublicButton();
  void LockGameLevelChanged(int value);
  /// Stores value + 2 as the player limit.
  void MaxPlayersChanged(int value);
  /// NetGame::friendly from the privacy, then hosting with {isPrivate, maxPlayers, levelIndex}.
  void StartLobby();
  /// Closes an open drop-down, else back to the multiplayer menu.
  void BackClick();

  bool DropdownShown() const;

 private:
  void SetPrivacy(bool isPrivate);
  void CloseDropdown();
  LevelPicture picture_;
};
