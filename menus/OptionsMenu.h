#pragma once
// The options hub: the effects, music and voice switches, the way to the audio page and back.
// Each switch writes its setting the moment it changes; leaving the hub asks the save system to
// save (which writes only when something changed). Reached from the main menu; returnToPause
// says whether Back goes to a pause menu instead. Main thread only.
#include "engine/scene/Ref.h"
#include "menus/MenuTransition.h"

class MenuToggle;

class OptionsMenu : public MenuTransition {
 public:
  engine::Ref<MenuToggle> fxSelector, musicSelector, voiceSelector;
  /// True when the hub was opened from a pause menu; kept until the next opening.
  static inline bool returnToPause = false;

  /// Listens to the switches.
  void OnBuilt() override;
  /// The switches show the stored settings (without raising a change).
  void OnGotFocus() override;
  void OnBack() override { BackClick(); }
  void ApplyMenuEffects() override;

  void FXChanged(int value);
  void MusicChanged(int value);
  void VoiceChanged(int value);
  void AudioClick();
  /// To the pause menu it came from (the multiplayer one in a network game), else the main
  /// menu; then the save.
  void BackClick();
};
