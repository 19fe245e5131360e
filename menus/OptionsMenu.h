#pragma once
// The options hub: the effects, music, voice, subtitles and shuffle switches and the ways to the
// audio, video, controls, accessibility, language and cloud-retrieval pages. Each switch writes
// its setting the moment it changes; leaving the hub asks the save system to save (which writes
// only when something changed). Reached from the main menu and the pause menus; returnToPause
// says whether Back goes to a pause menu. Main thread only.
#include "engine/scene/Ref.h"
#include "menus/MenuTransition.h"

class MenuToggle;

class OptionsMenu : public MenuTransition {
 public:
  engine::Ref<MenuToggle> fxSelector, musicSelector, voiceSelector, subtitlesSelector, shuffleSelector;
  /// The way to the cloud retrieval: offered only from the main menu (a running level would
  /// lose its state to a recovered save).
  engine::Ref<engine::Object> retrieveButton;
  /// True when the hub was opened from a pause menu; kept until the next opening.
  static inline bool returnToPause = false;

  /// Listens to the switches.
  void OnBuilt() override;
  /// The switches show the stored settings (without raising a change); the retrieve button
  /// shows only over the main menu.
  void OnGotFocus() override;
  void OnBack() override { BackClick(); }
  void ApplyMenuEffects() override;

  void FXChanged(int value);
  void MusicChanged(int value);
  void VoiceChanged(int value);
  void SubtitlesChanged(int value);
  void ShuffleChanged(int value);
  void AudioClick();
  void VideoClick();
  void ControlsClick();
  void AccessibilityClick();
  void LanguageClick();
  void RetrieveClick();
  /// To the pause menu it came from (the multiplayer one in a network game), else the main
  /// menu; then the save.
  void BackClick();
};
