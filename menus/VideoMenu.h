#pragma once
// The basic video page: the brightness, applied at once, and, where the display offers more than
// one mode, the resolution and full-screen choices, which wait for the apply button (shown only
// while there is something to apply). Leaving with changes not applied asks first
// (ConfirmDiscardVideoMenu); keeping them comes back to the page with the choices as they were.
// Main thread only.
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/scene/Ref.h"
#include "menus/MenuTransition.h"

class MenuButton;
class MenuSelector;
class MenuSlider;

class VideoMenu : public MenuTransition {
 public:
  engine::Ref<MenuSlider> brightnessSlider;
  engine::Ref<MenuSelector> resolutionSelector, fullscreenSelector;
  engine::Ref<MenuButton> applyButton;
  /// The sizes of the resolution selector's entries, in entry order.
  std::vector<engine::Vector2> resolutions;
  int currentResolutionIndex = -1;
  static inline bool hasUnappliedChanges = false;

  void OnBuilt() override;
  /// Pending choices stay; otherwise the stored brightness and the display's present mode.
  void OnGotFocus() override;
  void OnBack() override { BackClick(); }
  void ApplyMenuEffects() override;

  void BrightnessChanged(float value);
  void ResolutionChanged(int value);
  void FullscreenChanged(int value);
  void ShowApply();
  void HideApply();
  /// Draws at the chosen size and full-screen choice.
  void ApplyClick();
  void AdvancedClick();
  void BackClick();
};
