#pragma once
// The advanced video page: a quality preset and eleven detail settings. A preset fills the
// controls; touching a control makes the preset custom. Nothing is stored until the apply
// button, which writes the twelve settings in order and applies them; leaving with changes not
// applied asks first (ConfirmDiscardVideoMenu). Main thread only.
#include "engine/scene/Ref.h"
#include "menus/MenuTransition.h"

class MenuButton;
class MenuSelector;
class MenuSlider;
struct OptionsVideoPreset;

class AdvancedVideoMenu : public MenuTransition {
 public:
  engine::Ref<MenuSelector> presetSelector;
  engine::Ref<MenuSlider> cloudSlider, shadowSlider, textureSlider;
  engine::Ref<MenuSelector> ambientSelector, antialiasingSelector, vsyncSelector, hdrSelector, bloomSelector,
      depthSelector, chromaSelector, exposureSelector;
  engine::Ref<MenuButton> applyButton;
  static inline bool hasUnappliedChanges = false;

  void OnBuilt() override;
  /// Pending choices stay; otherwise the stored settings are shown and the apply button hidden.
  void OnGotFocus() override;
  void OnBack() override { BackClick(); }
  void ApplyMenuEffects() override;

  /// What the controls show now, as a settings record.
  OptionsVideoPreset Shown() const;

  void PresetChanged(int value);
  void CloudChanged(float value);
  void ShadowChanged(float value);
  void TextureChanged(float value);
  void AmbientChanged(int value);
  void AntialiasingChanged(int value);
  void VsyncChanged(int value);
  /// The HDR, bloom, depth-of-field, chromatic-aberration and exposure selectors.
  void OptionChanged(int value);
  void ShowApply();
  void HideApply();
  void ApplyClick();
  void BackClick();

 private:
  void Show(const OptionsVideoPreset& values);
  /// A control the player moved: the preset becomes custom and there is something to apply.
  void Touched();
};
