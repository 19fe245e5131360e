#pragma once
// The touch HUD's own buttons: pause while a level is played, and the lobby's screens while a
// lobby is played, each shown only while no menu screen is up. A tap on pause opens the pause
// menu as Escape would; a tap on the lobby button brings the lobby's screens back. Main thread
// only.
#include "engine/scene/Ref.h"
#include "menus/MenuTransition.h"

namespace engine {
class Button;
}

class MobileHUD : public MenuTransition {
 public:
  engine::Ref<engine::Button> pauseButton, uiButton;

  /// Whether each button is to be shown now.
  static bool PauseWanted();
  static bool ShowUIWanted();

  void PauseClick();
  void ShowUIClick();

  void OnBuilt() override;
  void FrameTick() override;
  void ApplyMenuEffects() override;
};
