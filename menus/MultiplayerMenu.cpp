/*
 * Routes the player from the multiplayer entry to hosting, joining or back to the play menu, and
 * brings the player here again after a lobby ends. The click handlers act only when
 * MenuSystem::CanInvoke allows it; ShowAfterLeaving has no such gate.
 */
#include "menus/MultiplayerMenu.h"

#include "character/MenuCameraEffects.h"
#include "engine/core/Log.h"
#include "menus/MainMenu.h"
#include "menus/MenuSystem.h"
#include "menus/MultiplayerGameSettingsMenu.h"
#include "menus/MultiplayerSelectLobbyMenu.h"
#include "menus/PlayMenu.h"
#include "multiplayer/NetGame.h"

using Multiplayer::NetGame;

void MultiplayerMenu::HostClick() {
  if (!MenuSystem::CanInvoke()) return;
  TransitionForward<MultiplayerGameSettingsMenu>(0.3f, 0.3f);
}

void MultiplayerMenu::JoinClick() {
  if (!MenuSystem::CanInvoke()) return;
  // Cleared before the transition because the lobby list reads this flag on focus to choose its
  // texts.
  NetGame::friendly = false;
  Multiplayer::NetTransport* transport = NetGame::instance ? NetGame::instance->transport : nullptr;
  if (transport && transport->SupportsLobbyListings()) {
    TransitionForward<MultiplayerSelectLobbyMenu>(0.3f, 0.3f);
    return;
  }
  engine::Log::Error("Need UI to enter IP");
  TransitionForward<MainMenu>(0.3f, 0.3f);
}

void MultiplayerMenu::BackClick() {
  if (!MenuSystem::CanInvoke()) return;
  TransitionBack<PlayMenu>(0.3f, 0.3f);
}

void MultiplayerMenu::ApplyMenuEffects() { MenuCameraEffects::FadeInPauseMenu(); }

void MultiplayerMenu::ShowAfterLeaving() {
  MenuSystem* menus = MenuSystem::instance;
  MenuTransition* active = menus ? menus->activeMenu.Get() : nullptr;
  // A live screen of another kind can animate back to this one. With no active screen, an inactive
  // one, or this menu already active, ShowMainMenu is used instead.
  if (active && active->GetObject().ActiveInHierarchy() && !dynamic_cast<MultiplayerMenu*>(active)) {
    active->TransitionBack<MultiplayerMenu>(0.3f, 0.3f);
    return;
  }
  MenuSystem::ShowMainMenu<MultiplayerMenu>(false);
}
