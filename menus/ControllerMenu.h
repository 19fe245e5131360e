#pragma once
// The game-controller page of the options: the layout (with its picture) and the inverted look
// write their settings at once and rebuild the controller bindings; the sensitivity and
// look-mode controls are shown but steer nothing (the settings read fixed values, so the page
// shows them at 1 every time it opens). Main thread only.
#include <vector>

#include "engine/scene/Ref.h"
#include "menus/MenuTransition.h"

class MenuSelector;
class MenuSlider;

class ControllerMenu : public MenuTransition {
 public:
  engine::Ref<MenuSelector> layoutSelector, invertSelector;
  engine::Ref<MenuSlider> hSensitivity, vSensitivity;
  engine::Ref<MenuSelector> lookModeSelector;
  /// One picture per controller layout, in layout order.
  std::vector<engine::Ref<engine::Object>> layoutImages;

  void OnBuilt() override;
  void OnGotFocus() override;
  void OnBack() override { BackClick(); }
  void ApplyMenuEffects() override;

  /// Shows exactly the picture of the layout the selector shows.
  void RebindControllerImage();
  void LayoutChanged(int value);
  void InvertChanged(int value);
  void HSensitivityChanged(float value);
  void VSensitivityChanged(float value);
  void LookModeChanged(int value);
  void BackClick();
};
