#pragma once
// The pause screen of a networked level: resume, last checkpoint (the host restarts at it, a
// client asks the host to put its players back there), restart level and invite (host only) and
// exit (to the lobby on the host, out of the game on a client, both through the multiplayer exit
// confirmation), the session's player list and the player-action legend, which it feeds the
// focused element every frame. The menu system opens it instead of the single-player pause
// screen in a networked game. Main thread only.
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
  /// The last-checkpoint button (shown to everyone; the screen never changes it).
  engine::Ref<engine::Object> checkpointButton;
  /// Shown on the host only; the spacer takes the restart button's place on a client.
  engine::Ref<engine::Object> restartButton, spacerButton;
  /// Shown on the host only, and only when the transport can send invitations.
  engine::Ref<engine::Object> inviteButton;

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
  /// The transport's invitation (the share sheet).
  void InviteClick();
  /// Back to the last checkpoint: the host restarts there, a client asks the host to respawn its
  /// players (the host does so while the level runs); then the game resumes.
  void LoadClick();
  /// The host restarts the level from its start, resetting it; then the game resumes.
  void RestartClick();
  /// The options hub, whose Back returns here.
  void OptionsClick();
  void ExitClick();
};
