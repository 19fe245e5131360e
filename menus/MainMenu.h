#pragma once
// The main menu: the road into play (the play menu), the extras, the options, character customisation and,
// with Back, the quit confirmation. The figure behind it can be poked. Main thread only.
#include "engine/scene/Routine.h"
#include "menus/ButtonGroup.h"
#include "menus/MenuTransition.h"

class MainMenu : public MenuTransition {
 public:
  /// The main menu's own title logo.
  engine::Ref<engine::Object> logo;
  engine::Ref<ButtonGroup> menuButtons;
  engine::Ref<engine::Object> extrasButton, workshopButton;
  /// True while the customisation transition runs; the workshop, multiplayer, options,
  /// customise and extras actions are refused meanwhile.
  bool transitioning = false;

  /// Path of the exit button, hidden on this platform.
  static constexpr const char* kExitButtonPath = "MenuPanel/Buttons/ExitButton";

  /// Logo (hidden while the start-up title is up), extras button (only with a log to show),
  /// workshop and exit buttons hidden, button navigation re-linked.
  void OnGotFocus() override;
  /// The start-up title overlay goes for good; the logo shows.
  void OnLostFocus() override;
  /// Repairs (and logs) a logo visibility that drifted from its rule, then the animation.
  void FrameTick() override;
  void PhysicsTick() override;
  /// The quit confirmation, without the action gate.
  void OnBack() override;
  /// The camera effects behind this screen.
  void ApplyMenuEffects() override;

  void PlayClick();
  void ExtrasClick();
  /// The options hub, whose Back returns here.
  void OptionsClick();
  /// Hides the menu and fades to black, then hands over to the customisation screens.
  void CustomizeClick();
  /// The exit button is hidden; asks the gate and does nothing else.
  void ExitClick();

 private:
  bool WantedLogo() const;
  void RemoveStartupOverlay();
  engine::Routine CustomizeTransition();
};
