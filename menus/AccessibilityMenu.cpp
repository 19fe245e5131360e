/*
 * Connects the switches of the page to the stored options. OnBuilt subscribes one handler per
 * switch, and each handler passes the new value straight to Options. OnGotFocus runs the other way
 * and copies the stored values into the switches. The two joystick switches depend on each other,
 * so both OnGotFocus and SwitchFloatingJoystick set whether the hidden one can be used.
 */
#include "menus/AccessibilityMenu.h"

#include "core/save/Options.h"
#include "menus/MenuSystem.h"
#include "menus/MenuToggle.h"
#include "menus/OptionsMenu.h"

void AccessibilityMenu::OnBuilt() {
  // Takes a member function pointer so that one lambda serves every switch; a switch that is not
  // set in the layout is skipped.
  auto listen = [this](MenuToggle* t, void (AccessibilityMenu::*handler)(int)) {
    if (t) t->onValueChanged.Subscribe([this, handler](int v) { (this->*handler)(v); });
  };
  listen(TapScreenToRelease.Get(), &AccessibilityMenu::SwitchTapScreenToRelease);
  listen(FloatingJoystick.Get(), &AccessibilityMenu::SwitchFloatingJoystick);
  listen(HiddenJoystick.Get(), &AccessibilityMenu::SwitchHiddenJoystick);
  listen(AlternateControls.Get(), &AccessibilityMenu::SwitchControls);
  listen(InvertXAxis.Get(), &AccessibilityMenu::InvertX);
  listen(InvertYAxis.Get(), &AccessibilityMenu::InvertY);
  listen(EnableCheatsToggle.Get(), &AccessibilityMenu::EnableCheats);
}

void AccessibilityMenu::OnGotFocus() {
  MenuTransition::OnGotFocus();
  auto show = [](MenuToggle* t, int value) {
    if (t) t->SelectIndex(value);
  };
  show(TapScreenToRelease.Get(), Options::TapScreenToReleaseArms());
  show(FloatingJoystick.Get(), Options::FloatingJoystick());
  show(HiddenJoystick.Get(), Options::HiddenJoystick());
  show(AlternateControls.Get(), Options::ControlScheme());
  show(InvertXAxis.Get(), Options::InvertX());
  show(InvertYAxis.Get(), Options::InvertY());
  show(EnableCheatsToggle.Get(), Options::CheatsEnabled);
  // The cheat switch still gets its value above, but its object is switched off at every focus.
  if (MenuToggle* t = EnableCheatsToggle.Get()) t->GetObject().SetActive(false);
  if (MenuToggle* t = HiddenJoystick.Get()) t->SetInteractable(Options::FloatingJoystick() != 0);
}

void AccessibilityMenu::SwitchTapScreenToRelease(int value) { Options::SetTapScreenToReleaseArms(value); }

void AccessibilityMenu::SwitchFloatingJoystick(int value) {
  Options::SetFloatingJoystick(value);
  MenuToggle* hidden = HiddenJoystick.Get();
  if (!hidden) return;
  hidden->SetInteractable(value != 0);
  // A hidden joystick needs a floating one, so a leftover choice is reset both on the switch and
  // in the stored options. With hidden at 1, a floating value of 0 leaves both at 0.
  if (value == 0 && hidden->selectedIndex != 0) {
    hidden->SelectIndex(0);
    Options::SetHiddenJoystick(0);
  }
}

void AccessibilityMenu::SwitchHiddenJoystick(int value) { Options::SetHiddenJoystick(value); }
void AccessibilityMenu::SwitchControls(int value) { Options::SetControlScheme(value); }
void AccessibilityMenu::InvertX(int value) { Options::SetInvertX(value); }
void AccessibilityMenu::InvertY(int value) { Options::SetInvertY(value); }
void AccessibilityMenu::EnableCheats(int value) { Options::CheatsEnabled = value; }
void AccessibilityMenu::SwitchJumpToReleaseArms(int value) { Options::SetJumpToReleaseArms(value); }

void AccessibilityMenu::BackClick() {
  if (!MenuSystem::CanInvoke()) return;
  TransitionBack<OptionsMenu>(0.3f, 0.3f);
}
