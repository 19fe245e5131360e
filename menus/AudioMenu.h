#pragma once
// The audio page of the options: the master level (0..20) and the effects, music and voice
// switches as sliders (0 or 1), and the subtitles and shuffle choices. A slider writes its
// setting, its value truncated toward zero, the moment it moves. Main thread only.
#include "engine/scene/Ref.h"
#include "menus/MenuTransition.h"

class MenuSelector;
class MenuSlider;

class AudioMenu : public MenuTransition {
 public:
  engine::Ref<MenuSlider> masterSlider, fxSlider, musicSlider, voiceSlider;
  engine::Ref<MenuSelector> subtitlesSelector, shuffleSelector;

  /// Gives the sliders their ranges (whole steps) and listens to them.
  void OnBuilt() override;
  /// The sliders show the stored settings (without raising a change).
  void OnGotFocus() override;
  void OnBack() override { BackClick(); }
  void ApplyMenuEffects() override;

  void MasterChanged(float value);
  void FXChanged(float value);
  void MusicChanged(float value);
  void VoiceChanged(float value);
  void SubtitlesChanged(int value);
  void ShuffleChanged(int value);
  void BackClick();
};
