/*
 * Connects two camera sliders with Options and leads on to the input pages. OnBuilt fixes the
 * sliders' range and subscribes the handlers that store each change; OnGotFocus loads the stored
 * values back into the sliders.
 */
#include "menus/ControlsMenu.h"

#include "character/MenuCameraEffects.h"
#include "core/save/Options.h"
#include "engine/scene/Object.h"
#include "menus/ControllerMenu.h"
#include "menus/KeyboardMouseMenu.h"
#include "menus/MenuSlider.h"
#include "menus/MenuSystem.h"
#include "menus/OptionsMenu.h"

namespace {

// Searches depth first below root, without testing root itself, and returns the first match. An
// inactive child is skipped with everything under it, so a hidden object of the same name is not
// found.
engine::Object* FindActive(engine::Object& root, std::string_view name) {
  for (engine::Object* c : root.Children()) {
    if (!c->ActiveSelf()) continue;
    if (c->Name() == name) return c;
    if (engine::Object* found = FindActive(*c, name)) return found;
  }
  return nullptr;
}

}  // namespace

void ControlsMenu::OnBuilt() {
  // Keyboard and mouse have no page of their own yet: the page's button to them is put away.
  if (engine::Object* o = FindActive(GetObject(), "KeyboardMouseButton")) o->SetActive(false);
  // Both settings count in twentieths (the camera takes value / 20).
  for (MenuSlider* s : {fovSlider.Get(), smoothSlider.Get()})
    if (s) {
      // Whole steps from 0 to 20: a setting of 15 stands for 15 / 20 = 0.75. The range is in place
      // before the handlers subscribe, so setting it up stores nothing.
      s->SetWholeNumbers(true);
      s->SetMinValue(0);
      s->SetMaxValue(20);
    }
  if (MenuSlider* s = fovSlider.Get()) s->onValueChanged.Subscribe([this](float v) { FovChanged(v); });
  if (MenuSlider* s = smoothSlider.Get()) s->onValueChanged.Subscribe([this](float v) { SmoothChanged(v); });
}

void ControlsMenu::OnGotFocus() {
  MenuTransition::OnGotFocus();
  // Filled without notifying, so opening the page does not write the settings back.
  if (MenuSlider* s = fovSlider.Get()) s->SetValueWithoutNotify(static_cast<float>(Options::cameraFov()));
  if (MenuSlider* s = smoothSlider.Get()) s->SetValueWithoutNotify(static_cast<float>(Options::cameraSmoothing()));
}

// With whole numbers switched on the cast loses nothing; a fractional 7.9 would be stored as 7.
void ControlsMenu::FovChanged(float value) { Options::SetCameraFov(static_cast<int>(value)); }
void ControlsMenu::SmoothChanged(float value) { Options::SetCameraSmoothing(static_cast<int>(value)); }

void ControlsMenu::MouseKeyboardClick() {
  if (!MenuSystem::CanInvoke()) return;
  TransitionForward<KeyboardMouseMenu>(0.3f, 0.3f);
}

void ControlsMenu::ControllerClick() {
  if (!MenuSystem::CanInvoke()) return;
  TransitionForward<ControllerMenu>(0.3f, 0.3f);
}

void ControlsMenu::BackClick() {
  if (!MenuSystem::CanInvoke()) return;
  TransitionBack<OptionsMenu>(0.3f, 0.3f);
}

void ControlsMenu::ApplyMenuEffects() { MenuCameraEffects::FadeInPauseMenu(); }
