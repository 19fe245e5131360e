#include "menus/MenuSystem.h"

#include "core/app/App.h"
#include "character/MenuCameraEffects.h"

KeyboardState MenuSystem::keyboardState = KeyboardState::None;
MenuSystemState MenuSystem::state = MenuSystemState::Inactive;
std::vector<std::string> MenuSystem::calls;
bool MenuSystem::focusOnMouseOver = true;

void MenuSystem::ShowMainMenu(bool hideLogo, bool hideOldMenu) {
  App::SetState(AppSate::Menu);
  state = MenuSystemState::MainMenu;
  Record(std::string("ShowMainMenu(") + (hideLogo ? "true" : "false") + ", " + (hideOldMenu ? "true" : "false") + ")");
}

void MenuSystem::ShowPauseMenu() {
  state = MenuSystemState::PauseMenu;
  Record("ShowPauseMenu");
}

void MenuSystem::HideMenus() {
  MenuCameraEffects::FadeOut(0);
  ExitMenus();
  Record("HideMenus");
}

void MenuSystem::ExitMenus() {
  state = MenuSystemState::Inactive;
  Record("ExitMenus");
}

void MenuSystem::FadeOutActive() {
  state = MenuSystemState::Inactive;
  Record("FadeOutActive");
}

void MenuSystem::FocusOnMouseOver(bool enable) {
  focusOnMouseOver = enable;
  Record(std::string("FocusOnMouseOver(") + (enable ? "true" : "false") + ")");
}

void MenuSystem::ResetStatics() {
  keyboardState = KeyboardState::None;
  state = MenuSystemState::Inactive;
  calls.clear();
  focusOnMouseOver = true;
}
