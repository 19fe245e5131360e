/*
 * Building the page sets the slider's range and connects the three widgets to handlers that write
 * straight to Options. Each time the page gains focus the widgets are filled from Options again,
 * so they show the stored settings even if those changed elsewhere.
 */
#include "menus/KeyboardMouseMenu.h"

#include "character/MenuCameraEffects.h"
#include "core/save/Options.h"
#include "menus/ConfigureKeysMenu.h"
#include "menus/ControlsMenu.h"
#include "menus/MenuSelector.h"
#include "menus/MenuSlider.h"
#include "menus/MenuSystem.h"

void KeyboardMouseMenu::OnBuilt() {
  if (MenuSlider* s = sensitivitySlider.Get()) {
    // The range is set before subscribing, so a value moved by the new limits cannot reach
    // SensitivityChanged and be stored. The lower end stays above zero, so the slider cannot
    // switch mouse look off.
    s->SetMinValue(0.05f);
    s->SetMaxValue(1.0f);
  }
  // Subscribing belongs here rather than in OnGotFocus, where every return to the page would add
  // another handler.
  if (MenuSlider* s = sensitivitySlider.Get()) s->onValueChanged.Subscribe([this](float v) { SensitivityChanged(v); });
  if (MenuSelector* s = invertSelector.Get()) s->onValueChanged.Subscribe([this](int v) { InvertChanged(v); });
  if (MenuSelector* s = lookModeSelector.Get()) s->onValueChanged.Subscribe([this](int v) { LookModeChanged(v); });
}

void KeyboardMouseMenu::OnGotFocus() {
  MenuTransition::OnGotFocus();
  // Showing the stored value is not a change by the player, so the slider is set without calling
  // SensitivityChanged.
  if (MenuSlider* s = sensitivitySlider.Get()) s->SetValueWithoutNotify(Options::mouseSensitivity());
  if (MenuSelector* s = invertSelector.Get()) s->SelectIndex(Options::mouseInvert());
  if (MenuSelector* s = lookModeSelector.Get()) s->SelectIndex(Options::mouseLookMode());
}

void KeyboardMouseMenu::SensitivityChanged(float value) { Options::SetMouseSensitivity(value); }
void KeyboardMouseMenu::InvertChanged(int value) { Options::SetMouseInvert(value); }
void KeyboardMouseMenu::LookModeChanged(int value) { Options::SetMouseLookMode(value); }

void KeyboardMouseMenu::ConfigureClick() {
  if (!MenuSystem::CanInvoke()) return;
  TransitionForward<ConfigureKeysMenu>(0.3f, 0.3f);
}

void KeyboardMouseMenu::BackClick() {
  if (!MenuSystem::CanInvoke()) return;
  TransitionBack<ControlsMenu>(0.3f, 0.3f);
}

void KeyboardMouseMenu::ApplyMenuEffects() { MenuCameraEffects::FadeInPauseMenu(); }
