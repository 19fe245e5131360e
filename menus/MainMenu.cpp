/*
 * Runs the main menu screen: what it shows on gaining focus, where its buttons lead, and the end
 * of the start-up overlay. The logo follows one rule, WantedLogo, which OnGotFocus applies and
 * FrameTick enforces. Leaving the screen by any fade that calls OnLostFocus removes the overlay,
 * and so does the customisation routine. That routine shares the transitioning flag with the click
 * handlers.
 */
#include "menus/MainMenu.h"

#include "character/MenuCameraEffects.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "menus/ConfirmMenus.h"
#include "menus/ExtrasMenu.h"
#include "menus/MenuCharacterInteraction.h"
#include "menus/MenuGame.h"
#include "menus/MenuSystem.h"
#include "menus/OptionsMenu.h"
#include "menus/PlayMenu.h"
#include "menus/ScreenServices.h"

bool MainMenu::WantedLogo() const {
  engine::Object* overlay = MenuGame::StartupOverlay();
  return !(overlay && overlay->ActiveInHierarchy());
}

void MainMenu::OnGotFocus() {
  MenuTransition::OnGotFocus();
  // Clears a flag left set if an earlier customisation routine did not reach its end.
  transitioning = false;
  if (engine::Object* l = logo.Get()) l->SetActive(WantedLogo());
  if (engine::Object* e = extrasButton.Get())
    e->SetActive(ScreenServices::tutorialHasItems() || ScreenServices::videoHasItems());
  if (engine::Object* w = workshopButton.Get()) w->SetActive(false);
  if (engine::Object* exit = GetObject().Find(kExitButtonPath)) exit->SetActive(false);
  if (ButtonGroup* buttons = menuButtons.Get()) buttons->RebuildLinks(true);
}

void MainMenu::RemoveStartupOverlay() {
  if (engine::Object* l = logo.Get()) l->SetActive(true);
  if (engine::Object* overlay = MenuGame::StartupOverlay()) {
    engine::Object& o = *overlay;
    // Deactivated before it is destroyed, so WantedLogo gives true at once, whenever the lookup
    // stops returning the object.
    o.SetActive(false);
    engine::Engine::Instance().Destroy(o);
  }
}

void MainMenu::OnLostFocus() {
  MenuTransition::OnLostFocus();
  RemoveStartupOverlay();
}

void MainMenu::FrameTick() {
  if (engine::Object* l = logo.Get()) {
    const bool wanted = WantedLogo();
    if (l->ActiveSelf() != wanted) {
      engine::Log::Error("MainMenu: Emergency fixup of logo visibility");
      l->SetActive(wanted);
    }
  }
  MenuTransition::FrameTick();
}

void MainMenu::PhysicsTick() { MenuCharacterInteraction::CheckForInputAndApplyForce(); }

void MainMenu::OnBack() { ConfirmMenu::MainMenuExitGame(); }

void MainMenu::PlayClick() {
  if (!MenuSystem::CanInvoke()) return;
  TransitionForward<PlayMenu>(0.3f, 0.3f);
}

void MainMenu::ExtrasClick() {
  if (!MenuSystem::CanInvoke() || transitioning) return;
  TransitionForward<ExtrasMenu>(0.3f, 0.3f);
}

void MainMenu::OptionsClick() {
  if (!MenuSystem::CanInvoke() || transitioning) return;
  OptionsMenu::returnToPause = false;
  TransitionForward<OptionsMenu>(0.3f, 0.3f);
}

void MainMenu::CustomizeClick() {
  if (!MenuSystem::CanInvoke() || transitioning) return;
  // Set before the routine starts, so a second click cannot start another one.
  transitioning = true;
  StartRoutine(CustomizeTransition());
}

void MainMenu::ExitClick() { (void)MenuSystem::CanInvoke(); }

engine::Routine MainMenu::CustomizeTransition() {
  RemoveStartupOverlay();
  // The screen is moved only while it is the active one. The negative target sends it the same way
  // as a forward fade-out.
  if (MenuSystem::instance && MenuSystem::instance->activeMenu.Get() == this) {
    MenuSystem::FocusOnMouseOver(false);
    // Short of -1, so that the screen is not deactivated when it settles.
    Transition(-0.99f, 0.3f);
  }
  MenuCameraEffects::FadeToBlack(0.5f);
  co_await engine::NextFrame();
  // Matches the half second given to FadeToBlack, so the hand-over comes after the fade's time has
  // passed, with a frame's wait on either side.
  co_await engine::Seconds(0.5f);
  co_await engine::NextFrame();
  transitioning = false;
  ScreenServices::enterCustomization(*this);
}

void MainMenu::ApplyMenuEffects() { MenuCameraEffects::FadeInMainMenu(); }
