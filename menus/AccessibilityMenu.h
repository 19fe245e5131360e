#pragma once
// The accessibility page of the options: the touch controls' switches (tap the screen to
// release the arms, floating and hidden joystick, the alternate scheme, inverted axes) and the
// hidden cheat switch. Each writes its setting at once. A hidden joystick exists only with a
// floating one: its switch is usable only while the floating joystick is on, and switching the
// floating joystick off switches the hidden one off too. Main thread only.
#include "engine/scene/Ref.h"
#include "menus/MenuTransition.h"

class MenuSlider;
class MenuToggle;

class AccessibilityMenu : public MenuTransition {
 public:
  engine::Ref<MenuToggle> TapScreenToRelease, FloatingJoystick, HiddenJoystick, AlternateControls, InvertXAxis,
      InvertYAxis, EnableCheatsToggle;
  /// Kept for the page's layout; they steer nothing.
  engine::Ref<MenuSlider> LeftJoystickSlider, RightJoystickSlider;

  /// Listens to the switches.
  void OnBuilt() override;
  /// The switches show the stored settings; the cheat switch is hidden; the hidden-joystick
  /// switch is usable only while the floating joystick is on.
  void OnGotFocus() override;
  void OnBack() override { BackClick(); }

  void SwitchTapScreenToRelease(int value);
  void SwitchFloatingJoystick(int value);
  void SwitchHiddenJoystick(int value);
  void SwitchControls(int value);
  void InvertX(int value);
  void InvertY(int value);
  void EnableCheats(int value);
  void SwitchJumpToReleaseArms(int value);
  /// Placing the sticks by hand is not offered: does nothing.
  void RepositionClick() {}
  void BackClick();
};
