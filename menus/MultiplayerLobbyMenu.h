#pragma once
// The lobby screen, over the lobby scene: the lobby's title (private or public host, or a
// client), the chosen level's picture and title, and the host's level choice, settings, start,
// invite, leave and hide. A client sees the level but cannot change or start it. App rebinds
// the level when the host changes it. Main thread only.
#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menus/LevelPicture.h"
#include "menus/MenuTransition.h"

class MultiplayerLobbyMenu : public MenuTransition {
 public:
  /// Shown when the lobby's level is no level this device knows.
  static constexpr const char* kMissingLevelName = "MISSING";

  engine::Ref<engine::RawImage> levelThumbnail;
  engine::Ref<engine::Text> levelName, titleText, settingsText;
  engine::Ref<engine::Button> joinButton, inviteButton, startGameButton, selectLevelButton, otherSelectLevelButton,
      leaveButton;
  engine::Ref<engine::Button> settingsButton;

  /// Title, the buttons this device may use, the level, and the focus: start on the host, else
  /// invite (when invites are possible) or leave.
  void OnGotFocus() override;
  /// Forgets the level shown.
  void OnLostFocus() override;
  /// The base step, then the controller's command button hides the screen.
  void FrameTick() override;
  void OnBack() override { HideUIClick(); }
  /// Return says hello: it opens the chat line and never starts the level, which takes the
  /// Start button itself (a click, or Space or the pad while it has the focus).
  bool ReturnOpensChat() const override { return true; }
  void ApplyMenuEffects() override;

  /// Shows the level NetGame::currentLevel names. An unknown level shows "MISSING" and falls
  /// back to level 0 once (the host tells the clients); when level 0 is unknown too the name
  /// stays "MISSING". Safe to call again from inside the fallback (App's level change does).
  void RebindLevel();
  void RebindSettings() {}
  /// The level browser in lobby mode (host only: the button is disabled on a client).
  void SelectLevelClick();
  void StartGameClick();
  void SettingsClick();
  void InviteClick();
  /// Leaves or stops the lobby, asking first when others would be affected.
  void LeaveClick();
  void HideUIClick();

  /// The level shown, while the screen has focus.
  const std::shared_ptr<WorkshopLevelMetadata>& Level() const { return picture_.Level(); }

 private:
  /// Shows the level `id` names; false (and "MISSING") when there is none.
  bool BindLevel(uint64_t id);
  LevelPicture picture_;
  bool fallingBack_ = false;
};
