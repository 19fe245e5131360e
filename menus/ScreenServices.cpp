/*
 * Holds the table of functions through which menus reach the application, and fills it with
 * defaults. The defaults capture nothing and look up the application, menu system or engine at
 * each call, which lets them be installed before any of those exist. When the one they need is
 * missing, the call does nothing. ResetStatics writes every entry, both at start-up and when a
 * replaced entry has to be put back.
 */
#include "menus/ScreenServices.h"

#include "character/MenuCameraEffects.h"
#include "engine/scene/Engine.h"
#include "menus/CustomizationRootMenuMobile.h"
#include "menus/MenuGame.h"
#include "menus/MenuSystem.h"
#include "multiplayer/NetGame.h"

// These definitions have to stay above kDefaultsSet. Statics in one source file are initialised in
// order, so an entry defined below it would be constructed empty after the defaults were written,
// and calling an empty std::function throws.
std::function<bool()> ScreenServices::isAuthenticated;
std::function<bool()> ScreenServices::isAuthenticating;
std::function<void()> ScreenServices::retryAuthentication;
std::function<void()> ScreenServices::showAchievementsOverview;
std::function<std::vector<std::string>(int, int)> ScreenServices::tutorialShownItems;
std::function<bool()> ScreenServices::tutorialHasItems;
std::function<bool()> ScreenServices::videoHasItems;
std::function<void(uint64_t, int)> ScreenServices::launchSinglePlayer;
std::function<void(const std::string&)> ScreenServices::launchCustomLevel;
std::function<void(uint64_t)> ScreenServices::changeLobbyLevel;
std::function<void(bool)> ScreenServices::pauseLeave;
std::function<void()> ScreenServices::stopServer;
std::function<void()> ScreenServices::leaveLobby;
std::function<void()> ScreenServices::quit;
std::function<void(std::any)> ScreenServices::hostGame;
std::function<void(std::any)> ScreenServices::joinGame;
std::function<void(uint64_t)> ScreenServices::startGameServer;
std::function<void(MenuTransition&)> ScreenServices::enterCustomization;

namespace {
// Filled in before main runs, so the game gets the defaults without a call.
const bool kDefaultsSet = (ScreenServices::ResetStatics(), true);
}  // namespace

void ScreenServices::ResetStatics() {
  (void)kDefaultsSet;
  // The sign-in and log queries answer no by default, so callers can use them without testing for
  // an empty entry. PlayMenu's multiplayer button, for one, then opens the sign-in screen.
  isAuthenticated = [] { return false; };
  isAuthenticating = [] { return false; };
  retryAuthentication = [] {};
  showAchievementsOverview = [] {};
  tutorialShownItems = [](int, int) { return std::vector<std::string>{}; };
  tutorialHasItems = [] { return false; };
  videoHasItems = [] { return false; };
  launchSinglePlayer = [](uint64_t level, int checkpoint) {
    if (IMenuApp* app = MenuGame::Application()) app->LaunchSinglePlayer(level, checkpoint);
  };
  launchCustomLevel = [](const std::string& folder) {
    if (IMenuApp* app = MenuGame::Application()) app->LaunchCustomLevel(folder);
  };
  changeLobbyLevel = [](uint64_t level) {
    if (IMenuApp* app = MenuGame::Application()) app->ChangeLobbyLevel(level);
  };
  pauseLeave = [](bool instantLeave) {
    if (IMenuApp* app = MenuGame::Application()) app->PauseLeave(instantLeave);
  };
  stopServer = [] {
    if (IMenuApp* app = MenuGame::Application()) app->StopServer();
  };
  leaveLobby = [] {
    if (IMenuApp* app = MenuGame::Application()) app->LeaveLobby();
  };
  // std::any keeps the lobby types out of the header; the value is taken by copy and then moved on
  // to avoid a second copy.
  hostGame = [](std::any lobbyData) {
    if (IMenuApp* app = MenuGame::Application()) app->HostSession(std::move(lobbyData));
  };
  joinGame = [](std::any lobbyId) {
    if (IMenuApp* app = MenuGame::Application()) app->JoinGame(std::move(lobbyId));
  };
  startGameServer = [](uint64_t level) {
    if (IMenuApp* app = MenuGame::Application()) app->StartGameServer(level);
  };
  // Quitting asks the engine directly, so it works without an application.
  quit = [] {
    if (engine::Engine::HasInstance()) engine::Engine::Instance().RequestQuit();
  };
  // Three outcomes: without a menu system nothing happens, with a customisation root that screen
  // takes over, and otherwise the menu that was left is faded back in.
  enterCustomization = [](MenuTransition& from) {
    MenuSystem* menus = MenuSystem::instance;
    if (!menus) return;
    if (menus->GetMenu<CustomizationRootMenuMobile>()) {
      // The root comes in so slowly that it stays unseen: it finishes its own appearance once
      // the customisation scene has set itself up.
      menus->TransitionForward<CustomizationRootMenuMobile>(&from, 0, 10000);
      return;
    }
    MenuCameraEffects::FadeOut(0.5f);
    menus->FadeInBack(from, 0.3f);
  };
}
