/*
 * Runs the way into and out of the customisation scene and opens the edit, save and load screens
 * from there. When no controller exists, OnGotFocus calls enterScene, whose callback initialises
 * the controller, sets up the view and starts CompleteTransitionIn; otherwise the view is set up
 * at once. BackClick starts StallFreeBack, which leaves the scene and ends in the main menu. Both
 * routes hold goingBack while they wait, and the click handlers check it.
 */
#include "menus/CustomizationRootMenuMobile.h"

#include "character/MenuCameraEffects.h"
#include "core/save/Options.h"
#include "customization/CustomizationCameraController.h"
#include "customization/CustomizationController.h"
#include "menus/ButtonGroup.h"
#include "menus/CustomizationEditMenu.h"
#include "menus/CustomizationPresetMenu.h"
#include "menus/MainMenu.h"
#include "menus/MenuSystem.h"

// A true result also means that the controller exists, which is why the click handlers use the
// instance afterwards without testing it.
bool CustomizationRootMenuMobile::CanAct() const {
  CustomizationController* c = CustomizationController::instance;
  return !goingBack && c && c->activeCustomization();
}

void CustomizationRootMenuMobile::OnGotFocus() {
  MenuTransition::OnGotFocus();
  goingBack = false;
  if (menuButtons) menuButtons->RebuildLinks(false);
  Options::SetRotate(1);
  if (CustomizationController::instance) {
    SetupView();
    return;
  }
  // Set before the hook runs, so that clicks are refused during the load; CompleteTransitionIn
  // clears it.
  goingBack = true;
  if (enterScene) enterScene([this] { CustomizationControllerLoaded(); });
}

void CustomizationRootMenuMobile::SetupView() {
  CustomizationController* c = CustomizationController::instance;
  if (!c) return;
  c->ShowBoth();
  if (CustomizationCameraController* cam = c->cameraController.Get()) {
    cam->FocusCharacterRight();
    cam->ClearIgnoreRects();
    if (menuButtons)
      if (auto* r = menuButtons->GetObject().GetComponent<engine::RectTransform>()) cam->AddIgnoreRectTransform(*r);
  }
}

void CustomizationRootMenuMobile::CustomizationControllerLoaded() {
  if (CustomizationController* c = CustomizationController::instance) c->Initialize();
  SetupView();
  StartRoutine(CompleteTransitionIn());
}

engine::Routine CustomizationRootMenuMobile::CompleteTransitionIn() {
  co_await engine::Frames(3);
  MenuCameraEffects::FadeFromBlack(0.25f);
  // Clicks stay refused for this part of the fade. The wait is in unscaled time, so a paused game
  // clock does not prolong it.
  co_await engine::SecondsUnscaled(0.15);
  goingBack = false;
  Transition(0, 0.3f);
}

void CustomizationRootMenuMobile::ApplyMenuEffects() {
  if (CustomizationController::instance) MenuCameraEffects::FadeInMainMenu();
}

void CustomizationRootMenuMobile::EditClick() {
  if (!MenuSystem::CanInvoke() || !CanAct()) return;
  TransitionForward<CustomizationEditMenu>(0.3f, 0.3f);
  CustomizationController::instance->ShowActive();
}

void CustomizationRootMenuMobile::SaveClick() {
  if (!MenuSystem::CanInvoke() || !CanAct()) return;
  CustomizationPresetMenu::mode = CustomizationPresetMenuMode::Save;
  CustomizationController::instance->ShowActive();
  TransitionForward<CustomizationPresetMenu>(0.3f, 0.3f);
}

void CustomizationRootMenuMobile::LoadClick() {
  if (!MenuSystem::CanInvoke() || !CanAct()) return;
  CustomizationPresetMenu::mode = CustomizationPresetMenuMode::Load;
  TransitionForward<CustomizationPresetMenu>(0.3f, 0.3f);
}

void CustomizationRootMenuMobile::BackClick() {
  if (!MenuSystem::CanInvoke() || goingBack) return;
  goingBack = true;
  StartRoutine(StallFreeBack());
}

engine::Routine CustomizationRootMenuMobile::StallFreeBack() {
  if (MenuSystem::instance && MenuSystem::instance->activeMenu.Get() == this) {
    MenuSystem::FocusOnMouseOver(false);
    Transition(0.9999f, 0);
  }
  MenuCameraEffects::FadeToBlack(0.1f);
  co_await engine::NextFrame();
  // Matches the 0.1 s fade, so that the scene is left only once the picture is black.
  co_await engine::SecondsUnscaled(0.1);
  co_await engine::NextFrame();
  if (leaveScene) leaveScene();
  // A controller that outlives the hook is torn down here; otherwise the next focus would find it
  // and skip entering the scene.
  if (CustomizationController::instance) CustomizationController::Teardown();
  // An unset hook counts as loaded, so the wait ends at once.
  co_await engine::Until([] { return !sceneLoaded || sceneLoaded(); });
  co_await engine::Frames(3);
  goingBack = false;
  if (MenuSystem::instance) MenuSystem::instance->TransitionBack<MainMenu>(this, 0, 0.3f);
}
