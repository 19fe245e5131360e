#pragma once
// What the play screens ask of the rest of the game, gathered in one replaceable place: the
// phone sign-in (filled by the application with its sign-in adapter; unfilled, nobody is signed
// in and nothing signs in), the tutorial and video logs, and the application's launch, leave and
// quit operations (by default those of the application, MenuGame::Application()). Tests replace single entries and put them
// back with ResetStatics. Main thread only.
#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class MenuTransition;

class ScreenServices {
 public:
  /// Signed in to the phone platform's game services / a sign-in is running.
  static std::function<bool()> isAuthenticated;
  static std::function<bool()> isAuthenticating;
  /// Asks the platform to sign in again.
  static std::function<void()> retryAuthentication;
  /// The platform's own achievements screen.
  static std::function<void()> showAchievementsOverview;
  /// The tutorial texts met so far in (level, checkpoint), in the order met.
  static std::function<std::vector<std::string>(int level, int checkpoint)> tutorialShownItems;
  /// Whether the tutorial / video logs hold anything to show.
  static std::function<bool()> tutorialHasItems;
  static std::function<bool()> videoHasItems;
  /// App operations: a single-player level launch, leaving a level, stopping a hosted lobby,
  /// leaving a joined lobby, quitting the application.
  static std::function<void(uint64_t level, int checkpoint)> launchSinglePlayer;
  /// A user level's launch by its folder; a running lobby's switch to another level.
  static std::function<void(const std::string& folder)> launchCustomLevel;
  static std::function<void(uint64_t level)> changeLobbyLevel;
  static std::function<void(bool instantLeave)> pauseLeave;
  static std::function<void()> stopServer;
  static std::function<void()> leaveLobby;
  static std::function<void()> quit;
  /// Hosting with a lobby record (App::HostSession), joining a listed lobby by its handle
  /// (App::JoinGame) and starting the lobby's level for everyone (App::StartGameServer).
  static std::function<void(std::any lobbyData)> hostGame;
  static std::function<void(std::any lobbyId)> joinGame;
  static std::function<void(uint64_t level)> startGameServer;
  /// The main menu has faded out for customisation: the customisation screens take over from
  /// `from`. Until they exist the main menu comes back and the picture fades in again.
  static std::function<void(MenuTransition& from)> enterCustomization;

  /// Every entry back to its default.
  static void ResetStatics();
};
