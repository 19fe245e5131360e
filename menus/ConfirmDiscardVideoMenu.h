#pragma once
// Asked when the player leaves a video page with changes not applied: confirming drops them and
// goes on (forward) to where the player was heading, whose page then shows the stored settings;
// Back returns to the page with the changes still pending. Main thread only.
#include "menus/MenuTransition.h"

enum class ConfirmDiscardNavigationTarget { Options = 0, Video = 1, AdvancedVideo = 2 };

class ConfirmDiscardVideoMenu : public MenuTransition {
 public:
  static inline ConfirmDiscardNavigationTarget confirmTarget = ConfirmDiscardNavigationTarget::Options;
  static inline ConfirmDiscardNavigationTarget backTarget = ConfirmDiscardNavigationTarget::Video;

  void OnBack() override { BackClick(); }
  void ApplyMenuEffects() override;
  void ConfirmClick();
  void BackClick();
};
