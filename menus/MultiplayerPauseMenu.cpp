/*
 * Shows the pause choices that fit the player's role, read from NetGame::isServer on focus, and
 * carries them out through the running game, the network or another menu. While the screen ticks
 * it passes its focused element to the player-action legend. The click handlers are gated by
 * MenuSystem::CanInvoke, and those that return to play finish with Resume.
 */
#include "menus/MultiplayerPauseMenu.h"

#include "character/MenuCameraEffects.h"
#include "core/LocalizationManager.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputDevice.h"
#include "menus/ConfirmMenus.h"
#include "menus/MenuGame.h"
#include "menus/MenuSystem.h"
#include "menus/OptionsMenu.h"
#include "menus/MultiplayerMenuOptions.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetTransport.h"

void MultiplayerPauseMenu::OnBuilt() {
  // A legend that is already assigned is kept; the search through the children only fills an empty
  // reference.
  if (!m_MenuOptions) m_MenuOptions = GetObject().GetComponentInChildren<MultiplayerMenuOptions>(true);
}

namespace {

Multiplayer::NetTransport* Transport() {
  return Multiplayer::NetGame::instance ? Multiplayer::NetGame::instance->transport : nullptr;
}

void Show(const engine::Ref<engine::Object>& o, bool on) {
  if (engine::Object* object = o.Get()) object->SetActive(on);
}

}  // namespace

void MultiplayerPauseMenu::OnGotFocus() {
  MenuTransition::OnGotFocus();
  const bool host = Multiplayer::NetGame::isServer;
  Multiplayer::NetTransport* transport = Transport();
  Show(restartButton, host);
  // Always the opposite of the restart button, so exactly one of the two is switched on.
  Show(spacerButton, !host);
  Show(inviteButton, host && transport && transport->CanSendInvite());
  // Tested last, so a missing label costs only its text: the buttons above are already set for the
  // role.
  if (!ExitText) {
    engine::Log::Warning("EXIT BUTTON reference not set in editor");
    return;
  }
  ExitText->SetText(ScriptLocalization::Get(host ? "MENU/PAUSE/EXIT TO LOBBY" : "MENU/PAUSE/EXIT TO MAIN MENU"));
}

void MultiplayerPauseMenu::OnLostFocus() {
  if (m_MenuOptions) m_MenuOptions->SetPlayerActionVisibility(false);
}

void MultiplayerPauseMenu::FrameTick() {
  MenuTransition::FrameTick();
  if (m_MenuOptions) {
    // Runs after the base tick and passes the focus even when it is null, which lets the legend
    // drop its highlight.
    m_MenuOptions->OnButtonUpdate(lastFocusedElement.Get());
    m_MenuOptions->OnUpdate();
  }
  if (!engine::Input::HasInstance()) return;
  if (engine::Input::Instance().ActiveDevice().GetControl(engine::InputControlType::Command).WasPressed()) Resume();
}

void MultiplayerPauseMenu::ApplyMenuEffects() { MenuCameraEffects::FadeInPauseMenu(); }

void MultiplayerPauseMenu::Resume() {
  // Without a running game there is nothing to resume, but the menus are still hidden.
  if (IMenuGame* game = MenuGame::Runner()) game->Resume();
  MenuSystem::HideMenus();
}

void MultiplayerPauseMenu::ResumeClick() {
  if (!MenuSystem::CanInvoke()) return;
  Resume();
}

void MultiplayerPauseMenu::InviteClick() {
  if (!MenuSystem::CanInvoke()) return;
  Multiplayer::NetTransport* transport = Transport();
  // Asked again at the press because the transport or its ability to invite may have changed since
  // the button was shown on focus.
  if (!transport || !transport->CanSendInvite()) return;
  transport->SendInvite();
}

void MultiplayerPauseMenu::LoadClick() {
  if (!MenuSystem::CanInvoke()) return;
  // Only the host restarts the checkpoint itself. A client just sends a request and resumes
  // without waiting for an answer.
  if (Multiplayer::NetGame::isServer) {
    if (IMenuGame* game = MenuGame::Runner()) game->RestartCheckpoint();
  } else if (Multiplayer::NetGame* net = Multiplayer::NetGame::instance) {
    net->SendRequestRespawn();
  }
  Resume();
}

void MultiplayerPauseMenu::RestartClick() {
  if (!MenuSystem::CanInvoke()) return;
  // Only the host sees the button; a client's press (a stale screen) changes nothing.
  if (!Multiplayer::NetGame::isServer) return;
  if (IMenuGame* game = MenuGame::Runner()) game->RestartLevel(true);
  Resume();
}

void MultiplayerPauseMenu::OptionsClick() {
  if (!MenuSystem::CanInvoke()) return;
  // Set before the transition so that the options screen finds it when it opens.
  OptionsMenu::returnToPause = true;
  TransitionForward<OptionsMenu>(0.3f, 0.3f);
}

void MultiplayerPauseMenu::ExitClick() {
  if (!MenuSystem::CanInvoke()) return;
  ConfirmMenu::MultiplayerExitGame();
}
