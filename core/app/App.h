#pragma once
// The one component that knows what the whole application is doing: starting up, in the menus,
// customising, loading or playing a level alone, hosting or joining. It owns the application
// state, guards every change with one re-entrant lock, does the scene work that belongs to a
// change and drives the menus the player sees at each step. Lives on the game root with Game
// and NetGame and survives scene loads with it.
//
// Every operation tests the state it expects and does nothing, silently, in any other state.
// Main thread only; the lock exists so that a caller on another thread would wait while a
// launch routine holds it across its waits.
#include <any>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "core/IDependency.h"
#include "core/app/AppSate.h"
#include "engine/scene/Component.h"

class App : public engine::Component, public IDependency {
 public:
  static constexpr const char* kStartupScene = "Startup";
  static constexpr const char* kCustomisationScene = "Customization";
  /// No level, and as a level hash: a level not ready for network play.
  static constexpr uint64_t kNoLevel = 0xDEAD;

  static App* instance;

  // --- state (static) ---
  /// The state lock: re-entrant, taken by every operation that changes the state.
  static std::recursive_mutex& StateLock();
  static AppSate State();
  /// Stores a state under the lock ("[NETLOG] AppState set: <name>" first while netlog is on).
  static void SetState(AppSate s);
  /// The state is 5..9 (hosting) / 10..15 (joined).
  static bool IsServer();
  static bool IsClient();
  /// Diagnostics: log "Wrong state {state} (site={where})\n" and the stack trace, as an error /
  /// a warning. Nothing calls them in ordinary operation.
  static void AssertState(int where);
  static void WarnState(int where);
  /// Back to Startup with no instance (tests and a restart within one process).
  static void ResetStatics();

  // --- the client side's level bookkeeping ---
  uint64_t loadingLevel = kNoLevel;
  uint64_t loadedLevel = kNoLevel;
  uint32_t loadedHash = static_cast<uint32_t>(kNoLevel);
  uint64_t serverLoadedLevel = kNoLevel;
  uint32_t serverLoadedHash = static_cast<uint32_t>(kNoLevel);
  /// One deferred transport callback, run after the current load completes (the last one wins).
  std::function<void()> queueAfterLevelLoad;

  // --- life cycle and start-up ---
  void OnBuilt() override;
  void OnDestroyed() override;
  /// Registry start, only in Startup: GameSave, then the services StartupExperienceUI, NetGame,
  /// WorkshopRepository, RagdollTemplate and Game, then App registers, starts the local game,
  /// loads the settings and reports the version.
  void Initialize() override;
  /// Only in Startup: skips to the menu with a launch invitation, else plays the title sequence.
  void BeginStartup();
  /// Only in Startup: the title sequence ended; enter the menu and show the main menu.
  void StartupFinished();
  /// Only in Startup: the developer shortcut past the title sequence.
  void BeginMenuDev();
  /// Only in Startup: a built-in level scene started on its own; launch it from checkpoint 0.
  void BeginLevel();
  /// Leaves a hosted or joined session.
  void OnAppQuit() override;

  // --- menu and single play ---
  void EnterMenu();
  void LaunchSinglePlayer(uint64_t level, int checkpoint);
  void LaunchCustomLevel(const std::string& path);
  void LaunchGame(uint64_t level, int checkpoint, std::function<void()> onComplete);
  void StartNextLevel(uint64_t level, int checkpoint);
  void PauseLeave(bool instantLeave);
  void ExitGame();
  void KillGame();
  /// The level could not be loaded: leave, unload, menu, failed-to-load dialog. No lock.
  void ServerFailedToLoad();
  /// Only while a host attempt runs (ServerHost): gives it up the way a failed attempt ends:
  /// back to the menu state and the main menu, the server stopped, the game state inactive.
  /// The hosting progress dialog's cancel.
  void CancelHost();

  // --- lobby ---
  /// The chosen lobby's title: kept in NetGame::instance->lobbyTitle (when there is a network
  /// game), where the lobby screens and the session read it.
  void SetLobbyTitle(const std::string& lobbyTitle);
  std::string GetLobbyTitle() const;
  /// Only in ServerLobby: the host switches the lobby's level (loaded, not started).
  void ChangeLobbyLevel(uint64_t level);

  // --- customisation ---
  void EnterCustomization(std::function<void()> controllerLoaded);
  void LeaveCustomization();

  // --- network hooks ---
  /// The session game's reports this application handles (a lost connection or a kick, the
  /// respawn gate, the physics switch of a client).
  void InstallSessionHooks();
  /// Leaves the session and any running level for the main menu; queued while a load runs.
  void OnLostConnection(bool suppressMessage);
  void SuspendDeltasForLoad();
  void ResumeDeltasAfterLoad();
  /// Stores `op` as the one deferred operation (a transport callback arriving during a load).
  void QueueAfterLevelLoad(std::function<void()> op) { queueAfterLevelLoad = std::move(op); }
  /// A scene load is under way (LoadLevel, ServerLoadLevel, ClientLoadLevel or a lobby load).
  static bool IsLoadingState(AppSate s);

  // --- hosting and joining (the session game's reports) ---
  /// The lobby list screen, once the lobby screens exist; none: the main menu stands in for it.
  static inline std::function<void()> showLobbyList;
  /// Only in Menu or PlayLevel: state ServerHost, the hosting progress, NetGame::HostGame.
  /// (The hosting screens call this; so does a host started from the command line.)
  void HostSession(std::any sessionArgs);
  /// Only in Menu or PlayLevel: state ClientJoin and the connecting progress; true when the
  /// caller may go on to find and join the session.
  bool BeginJoin();
  /// Only in ServerHost: the session is up. The lobby: ServerLoadLobby, then ServerLobby (the
  /// lobby scene itself comes with the lobby screens; the scene loaded now stays).
  void OnHostGameSuccess();
  /// Only in ServerHost: back to Menu; "!" the main menu silently, anything else logged as
  /// "OnHostGameFail Error = <error or null>" and the server-failed dialog.
  void OnHostGameFail(const std::string& error);
  /// Only in ClientJoin: back to Menu; "!" the main menu silently, "&" the lobby list, anything
  /// else logged and shown in the connection-failed dialog ("MULTIPLAYER/" + key, or the key).
  void OnConnectFail(const std::string& error);
  /// Only in ClientJoin: back to Menu, the version dialog with the host's version text.
  void OnConnectFailVersion(const std::string& serverVersion);
  /// The host asked this client to load a level or the lobby. In ClientJoin the first lobby
  /// announcement completes the join (ClientLobby); level loads come with the joining screens.
  void OnRequestLoadLevel(uint64_t level, bool start, uint32_t hash);
  /// Stops the hosted session and returns to the menu state and the multiplayer menu.
  void StopServer();
  /// Leaves the joined session and returns to the menu state and the multiplayer menu.
  void LeaveLobby();
  /// A listed lobby chosen in the menus: BeginJoin, then the session game joins `lobbyId` (a
  /// listed entry's lobbyId()). Nothing outside the states BeginJoin accepts.
  void JoinGame(std::any lobbyId);
  /// Only in ServerLobby: the clients are told to load `level` and start it, and the host
  /// launches it (state ServerPlayLevel once it has loaded).
  void StartGameServer(uint64_t level);
  /// The session middleware shut down without being asked (the lobby service went away, ...),
  /// after the transport reported to a waiting host or join. By state: a load logs "[SKIFF]
  /// Shutdown during lobby / level load" and, for the ordinary reason, does nothing more;
  /// ServerLobby stops the server, ClientLobby leaves it, any other state tears the session
  /// down to the menu; each of those then shows the network-services dialog.
  void OnUnexpectedShutdown(bool ordinaryReason);

 private:
  /// A host or join attempt failed: only in `attempt`, back to Menu; "!" then shows the main
  /// menu. True when the caller goes on to tell the player why.
  bool EndFailedAttempt(AppSate attempt, const std::string& error);
  engine::Routine LevelLaunch(std::string levelPath, uint64_t level, int checkpoint, std::function<void()> onComplete);
  void LaunchCompleted(const std::function<void()>& onComplete);
  void SetPlayLevelAfterFade();
};
