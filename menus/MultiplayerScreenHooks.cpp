#include "menus/MultiplayerScreenHooks.h"

#include "core/app/App.h"
#include "menus/MenuSystem.h"
#include "menus/MultiplayerJoinPrivateLobby.h"
#include "menus/MultiplayerLobbyMenu.h"
#include "menus/MultiplayerMenu.h"
#include "menus/MultiplayerSelectLobbyMenu.h"

namespace {

template <typename Screen>
Screen* ActiveScreen() {
  MenuTransition* active = MenuSystem::instance ? MenuSystem::instance->activeMenu.Get() : nullptr;
  return dynamic_cast<Screen*>(active);
}

}  // namespace

void InstallMultiplayerScreenHooks() {
  App::showLobbyMenu = [] { MenuSystem::ShowMainMenu<MultiplayerLobbyMenu>(false); };
  App::rebindLobbyLevel = [] {
    if (auto* lobby = ActiveScreen<MultiplayerLobbyMenu>()) lobby->RebindLevel();
  };
  App::showMultiplayerMenu = [] { MultiplayerMenu::ShowAfterLeaving(); };
  App::showLobbyList = [] { MultiplayerSelectLobbyMenu::Show(); };
  App::lobbyListActive = [] { return ActiveScreen<MultiplayerSelectLobbyMenu>() != nullptr; };
  App::lobbyListBack = [] {
    if (auto* list = ActiveScreen<MultiplayerSelectLobbyMenu>()) list->BackClick();
  };
  App::showJoinPrivateLobby = [] { MultiplayerJoinPrivateLobby::Show(); };
}

void ClearMultiplayerScreenHooks() {
  App::showLobbyMenu = nullptr;
  App::rebindLobbyLevel = nullptr;
  App::showMultiplayerMenu = nullptr;
  App::showLobbyList = nullptr;
  App::lobbyListActive = nullptr;
  App::lobbyListBack = nullptr;
  App::showJoinPrivateLobby = nullptr;
}
