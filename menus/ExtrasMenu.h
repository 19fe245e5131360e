#pragma once
// The extras screen: the achievements (the platform's own screen, through the sign-in screen
// when not signed in), the tutorial and video logs and the way back. Main thread only.
#include "menus/MenuTransition.h"

class ExtrasMenu : public MenuTransition {
 public:
  engine::Ref<engine::Selectable> AchievementsButton, logButton, videoButton, backButton;

  /// The video-log button only with videos to show; the buttons ring vertically.
  void OnGotFocus() override;
  void OnBack() override { BackClick(); }
  /// The camera effects behind this screen.
  void ApplyMenuEffects() override;
  /// No action gate: signed in, the platform's achievements screen; otherwise the sign-in
  /// screen, whose success comes back here and then opens it.
  void AchievementsClick();
  void TextLogClick();
  void VideoLogClick();
  void BackClick();
};
