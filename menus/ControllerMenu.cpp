/*
 * Ties the controls of the controller page to Options. OnBuilt sets the slider ranges and
 * subscribes one handler per control, and each handler passes its value straight to Options, so
 * there is no apply step. OnGotFocus goes the other way and fills the controls from Options. Each
 * control may be missing and is then skipped.
 */
#include "menus/ControllerMenu.h"

#include "character/MenuCameraEffects.h"
#include "core/save/Options.h"
#include "menus/MenuSelector.h"
#include "menus/MenuSlider.h"
#include "menus/MenuSystem.h"
#include "menus/OptionsMenu.h"

void ControllerMenu::OnBuilt() {
  // The ranges are set before the handlers subscribe, so nothing a slider might report while its
  // limits change reaches Options.
  for (MenuSlider* s : {hSensitivity.Get(), vSensitivity.Get()})
    if (s) {
      s->SetMinValue(0.1f);
      s->SetMaxValue(2.0f);
    }
  if (MenuSelector* s = layoutSelector.Get()) s->onValueChanged.Subscribe([this](int v) { LayoutChanged(v); });
  if (MenuSelector* s = invertSelector.Get()) s->onValueChanged.Subscribe([this](int v) { InvertChanged(v); });
  if (MenuSlider* s = hSensitivity.Get()) s->onValueChanged.Subscribe([this](float v) { HSensitivityChanged(v); });
  if (MenuSlider* s = vSensitivity.Get()) s->onValueChanged.Subscribe([this](float v) { VSensitivityChanged(v); });
  if (MenuSelector* s = lookModeSelector.Get()) s->onValueChanged.Subscribe([this](int v) { LookModeChanged(v); });
}

void ControllerMenu::OnGotFocus() {
  MenuTransition::OnGotFocus();
  if (MenuSelector* s = layoutSelector.Get()) s->SelectIndex(Options::controllerLayout());
  if (MenuSelector* s = invertSelector.Get()) s->SelectIndex(Options::controllerInvert());
  // Shown without notifying: the page's own filling is not the player's change.
  if (MenuSlider* s = hSensitivity.Get()) s->SetValueWithoutNotify(Options::controllerHSensitivity());
  if (MenuSlider* s = vSensitivity.Get()) s->SetValueWithoutNotify(Options::controllerVSensitivity());
  if (MenuSelector* s = lookModeSelector.Get()) s->SelectIndex(Options::controllerLookMode());
  // Called directly, so the right picture shows even if selecting the layout index raised no
  // change.
  RebindControllerImage();
}

void ControllerMenu::RebindControllerImage() {
  // Without a selector the index is -1, which matches no picture, so all are hidden. With index 2
  // and four pictures, only the third stays active; an index past the end hides them all.
  const int shown = layoutSelector ? layoutSelector->selectedIndex : -1;
  for (size_t i = 0; i < layoutImages.size(); ++i)
    if (engine::Object* o = layoutImages[i].Get()) o->SetActive(static_cast<int>(i) == shown);
}

// The picture is picked from the selector's selectedIndex, not from value, so the selector must
// have updated its index before it notifies.
void ControllerMenu::LayoutChanged(int value) {
  Options::SetControllerLayout(value);
  RebindControllerImage();
}

void ControllerMenu::InvertChanged(int value) { Options::SetControllerInvert(value); }
void ControllerMenu::HSensitivityChanged(float value) { Options::SetControllerHSensitivity(value); }
void ControllerMenu::VSensitivityChanged(float value) { Options::SetControllerVSensitivity(value); }
void ControllerMenu::LookModeChanged(int value) { Options::SetControllerLookMode(value); }

void ControllerMenu::BackClick() {
  if (!MenuSystem::CanInvoke()) return;
  TransitionBack<OptionsMenu>(0.3f, 0.3f);
}

void ControllerMenu::ApplyMenuEffects() { MenuCameraEffects::FadeInPauseMenu(); }
