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
#include <string_view>

#include "core/AppSate.h"
#include "core/IDependency.h"
#include "engine/scene/Component.h"
#include "menus/MenuGame.h"
#include "menus/MultiplayerScreenHooks.h"

class App : public engine::Component, public IDependency, public IMenuApp {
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
  void LaunchSinglePlayer(uint64_t level, int checkpoint) override;
  void LaunchCustomLevel(const std::string& path) override;
  void LaunchGame(uint64_t level, int checkpoint, std::function<void()> onComplete);
  void StartNextLevel(uint64_t level, int checkpoint);
  void PauseLeave(bool instantLeave) override;
  void ExitGame();
  void KillGame();
  /// The level could not be loaded: leave, unload, menu, failed-to-load dialog. No lock.
  void ServerFailedToLoad();
  /// Only while a host attempt runs (ServerHost): gives it up the way a failed attempt ends:
  /// back to the menu state and the main menu, the server stopped, the game state inactive.
  /// The hosting progress dialog's cancel.
  void CancelHost() override;

  // --- lobby ---
  /// The chosen lobby's title: kept in NetGame::instance->lobbyTitle (when there is a network
  /// game), where the lobby screens and the session read it; a host also publishes it.
  void SetLobbyTitle(const std::string& lobbyTitle);
  std::string GetLobbyTitle() const;
  /// Hides the menus and starts the lobby routine: Server/ClientLoadLobby, the lobby scene
  /// (NetGame::lobbyLevel) loaded in the background, then Server/ClientLobby, the lobby screen,
  /// the joinable flag, `callback` and the queued operation. No lock of its own (the routine
  /// holds the state lock from its start to the lobby).
  void EnterLobby(bool asServer, std::function<void()> callback);
  /// Leaving a lobby: the joinable flag for `startingGame`, then the lobby scene's controller
  /// lets go of the camera.
  void ExitLobby(bool startingGame);
  /// Host only: whether the session takes players now, handed to the transport. Full and
  /// private: no; outside the lobby or starting a level: as the join-in-progress setting; in
  /// the lobby: yes (a full public lobby too; the session turns away a client it has no room
  /// for itself).
  bool UpdateJoinable(bool startingGame);
  void OnClientCountChanged() { UpdateJoinable(false); }
  /// Only in ServerLobby: the host switches the lobby's level (announced, not started).
  void ChangeLobbyLevel(uint64_t level) override;
  /// Only in ServerLobby: everybody loads and starts `level`; the host confirms it with its
  /// hash once loaded (LevelLoadedServer).
  void StartGameServer(uint64_t level) override;
  /// Only in ServerPlayLevel: the same for the next level, from `checkpoint`.
  void NextLevelServer(uint64_t level, int checkpoint);
  /// Only in ServerLoadLevel: the host's level is up. A usable hash: ServerPlayLevel and the
  /// clients are told the hash. 0 or 0xDEAD: the session ends with "LevelNotNetReady".
  void LevelLoadedServer(uint64_t level, uint32_t hash);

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

  // --- hosting and joining ---
  /// The lobby list screen, once the lobby screens exist; none: the main menu stands in for it.
  static inline std::function<void()>& showLobbyList = MultiplayerScreens::showLobbyList;
  /// Whether the lobby list screen is the active one (a lost connection then only goes back in
  /// the list), and that screen's back. None: the list is never active.
  static inline std::function<bool()>& lobbyListActive = MultiplayerScreens::lobbyListActive;
  static inline std::function<void()>& lobbyListBack = MultiplayerScreens::lobbyListBack;
  /// Opens the join-private-lobby screen, which searches for the lobby whose search token and
  /// password were handed to the transport and joins it. None: no such screen, the invitation
  /// only leaves what ran.
  static inline std::function<void()>& showJoinPrivateLobby = MultiplayerScreens::showJoinPrivateLobby;
  /// The multiplayer lobby screen, shown as the main screen once the lobby scene is up (when the
  /// session was started from the menus); and its
  /// level picture and title bound again after the lobby level changed. None: nothing shown.
  static inline std::function<void()>& showLobbyMenu = MultiplayerScreens::showLobbyMenu;
  /// The session is driven without the menus (hosted or joined from the command line): the
  /// lobby screen never comes up over its lobby.
  bool sessionWithoutMenus = false;
  static inline std::function<void()>& rebindLobbyLevel = MultiplayerScreens::rebindLobbyLevel;
  /// The multiplayer menu (the screen a left lobby returns to). None: the main menu.
  static inline std::function<void()>& showMultiplayerMenu = MultiplayerScreens::showMultiplayerMenu;
  /// Hands an invitation's search token and password to the transport for its next search.
  static inline std::function<void(const std::string& searchToken, const std::string& password)> setSearchTokenAndPassword;
  /// The search token of the lobby this game hosts (empty or none: it hosts nothing the
  /// transport can name). An invitation with it is this game's own: the lobby stays.
  static inline std::function<std::string()> hostedSearchToken;
  /// The note shown when this game is handed its own lobby's invitation.
  static constexpr const char* kOwnInvitationKey = "MULTIPLAYER/INVITE.OwnLobby";

  /// Only in Menu: state ServerHost, the hosting progress, NetGame::HostGame. A second call
  /// while the attempt runs is ignored.
  void HostGame(std::any sessionArgs);
  /// The name the hosting screens use for HostGame.
  void HostSession(std::any sessionArgs) override { HostGame(std::move(sessionArgs)); }
  /// Only in Menu: state ClientJoin, the client's level bookkeeping cleared, the queue emptied,
  /// the connecting progress (cancel: CancelConnect). True when the caller may go on to find and
  /// join the session (the lobby list, a private search, the command line).
  bool BeginJoin();
  /// Only in Menu: BeginJoin, then NetGame::JoinGame(server) (a lobby entry).
  void JoinGame(std::any server) override;
  /// Only in ClientJoin: gives the attempt up and shows the main menu.
  void CancelConnect();
  void CancelConnectPhase2() { CancelConnect(); }
  /// Only in ServerHost: the session is up: the loading progress, then the lobby.
  void OnHostGameSuccess();
  /// Only in ServerHost: back to Menu; "!" the main menu silently, anything else logged as
  /// "OnHostGameFail Error = <error or null>" and the server-failed dialog.
  void OnHostGameFail(const std::string& error);
  /// Only in ClientJoin: back to Menu; "!" the main menu silently, "&" the lobby list, anything
  /// else logged and shown in the connection-failed dialog ("MULTIPLAYER/" + key, or the key).
  void OnConnectFail(const std::string& error);
  /// Only in ClientJoin: back to Menu, the version dialog with the host's version text.
  void OnConnectFailVersion(const std::string& serverVersion);
  /// The host's load-level message (level, start, hash): the lobby (start false), a level to
  /// load (start, hash 0) or the host's confirmation of it (start, its hash). Queued while this
  /// client loads.
  void OnRequestLoadLevel(uint64_t level, bool start, uint32_t hash);
  /// The client's level check: false while the host has not confirmed the loaded level; else
  /// ClientPlayLevel on equal hashes, or the session is left with "IncompatibleLevel" (or
  /// "LevelNotNetReady" when the host's level has no hash), and true.
  bool LevelLoadedClient();
  /// Only in ServerLobby: ends the hosted session for the menu.
  void StopServer() override;
  /// Only in ClientLobby: leaves the joined session for the multiplayer menu.
  void LeaveLobby() override;
  /// An invitation: a (search token, password) pair of a link, or the transport's launch
  /// invitation. Leaves what runs; a pair whose parts are not letters and digits (the token
  /// 1 to 64 of them, the password at most 64) is refused and logged without its text; a good
  /// pair goes to the transport and the join-private-lobby screen. Queued while a scene loads.
  /// A host handed its own lobby's invitation (the same search token) keeps what runs and says
  /// so in a notice.
  void AcceptInvite(std::any server);
  /// The pair is an invitation to the lobby this game hosts.
  bool IsOwnInvitation(const std::any& server) const;
  /// The session middleware shut down without being asked (the lobby service went away, ...),
  /// after the transport reported to a waiting host or join. By state: a load logs "[SKIFF]
  /// Shutdown during lobby / level load" and, for the ordinary reason, does nothing more;
  /// ServerLobby stops the server, ClientLobby leaves it, any other state tears the session
  /// down to the menu; each of those then shows the network-services dialog.
  void OnUnexpectedShutdown(bool ordinaryReason);

  /// The console command "startlevel <number>": on a host in the lobby, everybody starts that
  /// built-in level (StartGameServer); while the host plays, everybody moves on to it
  /// (NextLevelServer). Anywhere else, or for a number that names no level, it only says so.
  void StartLevelCommand(const std::string& argument);

  /// A text a peer sent (an error code, a version), made fit for a dialog or the log: valid
  /// UTF-8, no control characters, at most kMaxPeerText code points (then "...").
  static std::string PeerText(std::string_view text);
  static constexpr size_t kMaxPeerText = 64;

 private:
  /// A host or join attempt failed: only in `attempt`, back to Menu; "!" then shows the main
  /// menu. True when the caller goes on to tell the player why.
  bool EndFailedAttempt(AppSate attempt, const std::string& error);
  engine::Routine LevelLaunch(std::string levelPath, uint64_t level, int checkpoint, std::function<void()> onComplete);
  engine::Routine LobbyRoutine(bool asServer, bool fromMenus, std::function<void()> callback);
  void RunQueued();
  void LaunchCompleted(const std::function<void()>& onComplete);
  void SetPlayLevelAfterFade();
};
