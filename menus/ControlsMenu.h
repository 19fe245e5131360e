#pragma once
// The camera page of the keyboard-and-mouse branch of the options: the field of view and the
// smoothing of the player camera, each written at once (truncated to whole steps), and the ways
// to the keyboard-and-mouse and controller pages. Main thread only.
#include "engine/scene/Ref.h"
#include "menus/MenuTransition.h"

class MenuSlider;

class ControlsMenu : public MenuTransition {
 public:
  engine::Ref<MenuSlider> fovSlider, smoothSlider;

  /// Listens to the sliders; the scene's keyboard-and-mouse button is switched off.
  void OnBuilt() override;
  void OnGotFocus() override;
  void OnBack() override { BackClick(); }
  void ApplyMenuEffects() override;

  void FovChanged(float value);
  void SmoothChanged(float value);
  void MouseKeyboardClick();
  void ControllerClick();
  void BackClick();
};
