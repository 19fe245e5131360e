/*
 * Leaves the player's answer in a static flag of CustomizationPresetMenu and goes back there
 * either way; nothing is deleted here.
 */
#include "menus/CustomizationConfirmDeleteMenu.h"

#include "customization/CustomizationCameraController.h"
#include "customization/CustomizationController.h"
#include "menus/CustomizationPresetMenu.h"
#include "menus/MenuSystem.h"

void CustomizationConfirmDeleteMenu::OnGotFocus() {
  MenuTransition::OnGotFocus();
  if (CustomizationController* c = CustomizationController::instance)
    if (CustomizationCameraController* cam = c->cameraController.Get()) cam->FocusCharacter();
}

void CustomizationConfirmDeleteMenu::ConfirmClick() {
  if (!MenuSystem::CanInvoke()) return;
  // Raised before the transition, because the preset screen reads it in OnGotFocus and deletes its
  // selected preset there.
  CustomizationPresetMenu::deleteSelectedOnLoad = true;
  TransitionBack<CustomizationPresetMenu>(0.3f, 0.3f);
}

void CustomizationConfirmDeleteMenu::BackClick() {
  if (!MenuSystem::CanInvoke()) return;
  // Makes the preset screen keep its entries and its selection for the next focus.
  CustomizationPresetMenu::dontReload = true;
  TransitionBack<CustomizationPresetMenu>(0.3f, 0.3f);
}
