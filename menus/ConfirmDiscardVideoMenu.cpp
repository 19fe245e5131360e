/*
 * Settles what happens to video changes that were not applied. Confirming clears the pending flag
 * of both video pages and fades to the page in confirmTarget; going back leaves the flags alone
 * and fades to the page in backTarget. Both targets are static and keep their last value, so they
 * must be set before this screen opens.
 */
#include "menus/ConfirmDiscardVideoMenu.h"

#include "character/MenuCameraEffects.h"
#include "menus/AdvancedVideoMenu.h"
#include "menus/MenuSystem.h"
#include "menus/OptionsMenu.h"
#include "menus/VideoMenu.h"

void ConfirmDiscardVideoMenu::ConfirmClick() {
  if (!MenuSystem::CanInvoke()) return;
  VideoMenu::hasUnappliedChanges = false;
  AdvancedVideoMenu::hasUnappliedChanges = false;
  // Forward even when heading back up: the target's focus then shows the stored settings.
  switch (confirmTarget) {
    case ConfirmDiscardNavigationTarget::Options: TransitionForward<OptionsMenu>(0.3f, 0.3f); break;
    case ConfirmDiscardNavigationTarget::Video: TransitionForward<VideoMenu>(0.3f, 0.3f); break;
    case ConfirmDiscardNavigationTarget::AdvancedVideo: TransitionForward<AdvancedVideoMenu>(0.3f, 0.3f); break;
  }
}

void ConfirmDiscardVideoMenu::BackClick() {
  if (!MenuSystem::CanInvoke()) return;
  // Anything other than Video, Options included, leads back to AdvancedVideoMenu.
  if (backTarget == ConfirmDiscardNavigationTarget::Video) TransitionBack<VideoMenu>(0.3f, 0.3f);
  else TransitionBack<AdvancedVideoMenu>(0.3f, 0.3f);
}

void ConfirmDiscardVideoMenu::ApplyMenuEffects() { MenuCameraEffects::FadeInPauseMenu(); }
