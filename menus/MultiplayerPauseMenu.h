#pragma once
// The pause screen of a networked level: resume and exit (to the lobby on the host, out of the
// game on a client, both through the multiplayer exit confirmation), the session's player list
// and the player-action legend, which it feeds the focused element every frame. The menu system
// opens it instead of the single-player pause screen in a networked game. Main thread only.
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "menus/MenuTransition.h"

class MultiplayerMenuOptions;

class MultiplayerPauseMenu : public MenuTransition {
 public:
  /// The exit button's label (host: "exit to lobby", client: "exit to main menu").
  engine::Ref<engine::Text> ExitText;
  /// The screen's player-action legend, found at build time.
  engine::Ref<MultiplayerMenuOptions> m_MenuOptions;

  void OnBuilt() override;
  void OnGotFocus() override;
  /// The legend is hidden.
  void OnLostFocus() override;
  /// The animation, the legend's update with the focused element, and the controller's command
  /// button resuming (without the action gate).
  void FrameTick() override;
  void OnBack() override { ResumeClick(); }
  void ApplyMenuEffects() override;

  /// Game resumed, menus hidden.
  void Resume();
  void ResumeClick();
  void ExitClick();
};
