#pragma once
// The keyboard-and-mouse page: the mouse sensitivity (kept as the slider's value), inverted
// look and look mode, each stored at once, and the way to the key bindings. Main thread only.
#include "engine/scene/Ref.h"
#include "menus/MenuTransition.h"

class MenuSelector;
class MenuSlider;

class KeyboardMouseMenu : public MenuTransition {
 public:
  engine::Ref<MenuSlider> sensitivitySlider;
  engine::Ref<MenuSelector> invertSelector, lookModeSelector;

  void OnBuilt() override;
  void OnGotFocus() override;
  void OnBack() override { BackClick(); }
  void ApplyMenuEffects() override;

  void SensitivityChanged(float value);
  void InvertChanged(int value);
  void LookModeChanged(int value);
  void ConfigureClick();
  void BackClick();
};
