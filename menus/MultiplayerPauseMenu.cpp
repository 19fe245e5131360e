#include "menus/MultiplayerPauseMenu.h"

#include "character/MenuCameraEffects.h"
#include "core/LocalizationManager.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputDevice.h"
#include "menus/ConfirmMenus.h"
#include "menus/MenuGame.h"
#include "menus/MenuSystem.h"
#include "menus/MultiplayerMenuOptions.h"
#include "multiplayer/NetGame.h"

void MultiplayerPauseMenu::OnBuilt() {
  if (!m_MenuOptions) m_MenuOptions = GetObject().GetComponentInChildren<MultiplayerMenuOptions>(true);
}

void MultiplayerPauseMenu::OnGotFocus() {
  MenuTransition::OnGotFocus();
  if (!ExitText) {
    engine::Log::Warning("EXIT BUTTON reference not set in editor");
    return;
  }
  ExitText->SetText(ScriptLocalization::Get(Multiplayer::NetGame::isServer ? "MENU/PAUSE/EXIT TO LOBBY" : "MENU/PAUSE/EXIT TO MAIN MENU"));
}

void MultiplayerPauseMenu::OnLostFocus() {
  if (m_MenuOptions) m_MenuOptions->SetPlayerActionVisibility(false);
}

void MultiplayerPauseMenu::FrameTick() {
  MenuTransition::FrameTick();
  if (m_MenuOptions) {
    m_MenuOptions->OnButtonUpdate(lastFocusedElement.Get());
    m_MenuOptions->OnUpdate();
  }
  if (!engine::Input::HasInstance()) return;
  if (engine::Input::Instance().ActiveDevice().GetControl(engine::InputControlType::Command).WasPressed()) Resume();
}

void MultiplayerPauseMenu::ApplyMenuEffects() { MenuCameraEffects::FadeInPauseMenu(); }

void MultiplayerPauseMenu::Resume() {
  if (IMenuGame* game = MenuGame::Runner()) game->Resume();
  MenuSystem::HideMenus();
}

void MultiplayerPauseMenu::ResumeClick() {
  if (!MenuSystem::CanInvoke()) return;
  Resume();
}

void MultiplayerPauseMenu::ExitClick() {
  if (!MenuSystem::CanInvoke()) return;
  ConfirmMenu::MultiplayerExitGame();
}
