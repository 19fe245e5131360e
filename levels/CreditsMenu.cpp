/*
 * Carries out the choices of the pause page. The click handlers act only while
 * MenuSystem::CanInvoke() agrees; Resume called directly skips that test. An empty resume hook is
 * passed over and the menus still close.
 */
#include "levels/CreditsMenu.h"

#include "character/MenuCameraEffects.h"
#include "levels/CreditsHooks.h"
#include "menus/MenuSystem.h"
#include "menus/ScreenServices.h"

namespace FloppetAPI {

void CreditsMenu::ResumeClick() {
  if (MenuSystem::CanInvoke()) Resume();
}

void CreditsMenu::Resume() {
  if (CreditsHooks::resume) CreditsHooks::resume();
  MenuCameraEffects::FadeInCredits();
  MenuSystem::ExitMenus();
  FadeOutBack();
}

void CreditsMenu::ExitClick() {
  if (MenuSystem::CanInvoke() && ScreenServices::pauseLeave) ScreenServices::pauseLeave(false);
}

void CreditsMenu::ApplyMenuEffects() { MenuCameraEffects::FadeInPauseMenu(); }

}  // namespace FloppetAPI
