/*
 * Fills the MultiplayerScreens hooks with small functions that open, query or update the
 * multiplayer screens, and empties them again. The functions capture nothing and find the active
 * screen at the time of the call, so they hold no pointer to a screen that might be destroyed.
 */
#include "menus/MultiplayerScreenHooks.h"

#include "menus/MenuSystem.h"
#include "menus/MultiplayerJoinPrivateLobby.h"
#include "menus/MultiplayerLobbyMenu.h"
#include "menus/MultiplayerMenu.h"
#include "menus/MultiplayerSelectLobbyMenu.h"

namespace {

template <typename Screen>
Screen* ActiveScreen() {
  // Null when there is no menu system, no active menu, or an active menu of another type; the cast
  // passes a null pointer through.
  MenuTransition* active = MenuSystem::instance ? MenuSystem::instance->activeMenu.Get() : nullptr;
  return dynamic_cast<Screen*>(active);
}

}  // namespace

void InstallMultiplayerScreenHooks() {
  MultiplayerScreens::showLobbyMenu = [] { MenuSystem::ShowMainMenu<MultiplayerLobbyMenu>(false); };
  MultiplayerScreens::rebindLobbyLevel = [] {
    // Does nothing unless the lobby screen is active; on its next focus that screen binds the
    // current level anyway.
    if (auto* lobby = ActiveScreen<MultiplayerLobbyMenu>()) lobby->RebindLevel();
  };
  MultiplayerScreens::showMultiplayerMenu = [] { MultiplayerMenu::ShowAfterLeaving(); };
  MultiplayerScreens::showLobbyList = [] { MultiplayerSelectLobbyMenu::Show(); };
  MultiplayerScreens::lobbyListActive = [] { return ActiveScreen<MultiplayerSelectLobbyMenu>() != nullptr; };
  MultiplayerScreens::lobbyListBack = [] {
    if (auto* list = ActiveScreen<MultiplayerSelectLobbyMenu>()) list->BackClick();
  };
  MultiplayerScreens::showJoinPrivateLobby = [] { MultiplayerJoinPrivateLobby::Show(); };
}

void ClearMultiplayerScreenHooks() {
  // Assigning nullptr empties the std::function, so a caller can test the hook before calling it.
  MultiplayerScreens::showLobbyMenu = nullptr;
  MultiplayerScreens::rebindLobbyLevel = nullptr;
  MultiplayerScreens::showMultiplayerMenu = nullptr;
  MultiplayerScreens::showLobbyList = nullptr;
  MultiplayerScreens::lobbyListActive = nullptr;
  MultiplayerScreens::lobbyListBack = nullptr;
  MultiplayerScreens::showJoinPrivateLobby = nullptr;
}
