/*
 * Runs the application's state machine and the work that goes with each change of state. Most
 * operations hold the state lock while they test the state, set a new one and call NetGame, Game,
 * the dialogs and the menus. A level launch runs as the LevelLaunch routine and ends in
 * LaunchCompleted, which calls the launcher's callback and then one deferred operation. Session
 * reports come in through the hooks set by InstallSessionHooks, and they are checked against the
 * state, so a late one is dropped or, for a lost connection during a load, deferred.
 */
#include "core/app/App.h"

#include "character/MenuCameraEffects.h"
#include "content/WorkshopRepository.h"
#include "core/Dependencies.h"
#include "core/FloppetAnalytics.h"
#include "core/VersionDisplay.h"
#include "core/app/CheatCodes.h"
#include "core/app/Game.h"
#include "core/app/GameSave.h"
#include "core/app/StartupExperience.h"
#include "core/save/Options.h"
#include "customization/CustomizationController.h"
#include "customization/RagdollTemplate.h"
#include "engine/core/Log.h"
#include "engine/core/StackTrace.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneFile.h"
#include "menus/Dialogs.h"
#include "menus/MenuSystem.h"
#include "menus/MultiplayerLobbyController.h"
#include "menus/MultiplayerLobbyMenu.h"
#include "menus/MultiplayerMenu.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetSessionHooks.h"
#include "multiplayer/NetStream.h"
#include "core/app/Shell.h"
#include "engine/physics/PhysicsWorld.h"

using Multiplayer::NetGame;

namespace {

// The lobby screen shows the session's current level again (the host changed it).
void RebindLobbyScreen() {
  MenuTransition* active = MenuSystem::instance ? MenuSystem::instance->activeMenu.Get() : nullptr;
  // The cast gives null for a null pointer or another kind of menu, so this does nothing unless
  // the lobby screen is the active one.
  if (auto* lobby = dynamic_cast<MultiplayerLobbyMenu*>(active)) lobby->RebindLevel();
}

// A session started from the menus continues on the lobby screen; one started from the command
// line over a running level leaves the level in play.
void ShowLobbyScreenFromMenus() {
  if (MenuSystem::state == MenuSystemState::MainMenu) MenuSystem::ShowMainMenu<MultiplayerLobbyMenu>(false);
}

// Built on first use, so it is ready whatever the order of static initialisation. It takes no lock
// itself; State, SetState and ResetStatics hold StateLock around it.
AppSate& StoredState() {
  static AppSate state = AppSate::Startup;
  return state;
}

// A menu is on screen in these states, so a launch fades it out first.
bool MenuOnScreen(AppSate s) {
  return s == AppSate::Menu || s == AppSate::ServerLobby || s == AppSate::ClientLobby || s == AppSate::ClientJoin;
}

void LoadEmptyScene(bool background) {
  if (background) engine::SceneFile::LoadSceneAsync(engine::SceneFile::kEmptyScene);
  else engine::SceneFile::LoadScene(engine::SceneFile::kEmptyScene);
}

std::string WrongStateMessage(int where) {
  return "Wrong state " + std::string(AppSateName(App::State())) + " (site=" + std::to_string(where) + ")\n" +
         engine::StackTrace::Current(1);
}

}  // namespace

App* App::instance = nullptr;

// Must stay recursive: operations hold it while they call State, SetState and one another, which
// lock it again on the same thread.
std::recursive_mutex& App::StateLock() {
  static std::recursive_mutex lock;
  return lock;
}

// Returns a copy that may be out of date once the lock is released, so code that tests and then
// changes the state must hold StateLock around both steps.
AppSate App::State() {
  std::lock_guard lock(StateLock());
  return StoredState();
}

void App::SetState(AppSate s) {
  if (NetGame::netlog) engine::Log::Info("[NETLOG] AppState set: " + std::string(AppSateName(s)));
  std::lock_guard lock(StateLock());
  StoredState() = s;
}

// Depends on the numeric values of AppSate: a state inserted or moved in that enum shifts these
// bounds and the ones in IsClient. Both ends count, so 9 is still hosting and 10 is already
// joined.
bool App::IsServer() {
  const auto s = static_cast<int32_t>(State());
  return s >= 5 && s <= 9;
}

bool App::IsClient() {
  const auto s = static_cast<int32_t>(State());
  return s >= 10 && s <= 15;
}

void App::AssertState(int where) { engine::Log::Error(WrongStateMessage(where)); }
void App::WarnState(int where) { engine::Log::Warning(WrongStateMessage(where)); }

void App::ResetStatics() {
  std::lock_guard lock(StateLock());
  StoredState() = AppSate::Startup;
  instance = nullptr;
}

bool App::IsLoadingState(AppSate s) {
  return s == AppSate::LoadLevel || s == AppSate::ServerLoadLevel || s == AppSate::ClientLoadLevel ||
         s == AppSate::ClientLoadLobby || s == AppSate::ServerLoadLobby;
}

void App::OnBuilt() { instance = this; }

void App::OnDestroyed() {
  // An App that is no longer the registered instance must not clear the hooks, since they may
  // belong to the one that replaced it.
  if (instance != this) return;
  instance = nullptr;
  // The hooks reach this object.
  Multiplayer::NetSessionHooks::Clear();
}

void App::Initialize() {
  if (State() != AppSate::Startup) return;
  instance = this;
  GameSave::Initialize();
  // A level opened on its own (a level maker's run) starts the game without the start-up scene,
  // so there may be no title screen to start.
  if (engine::Engine::Instance().FindObjectOfType<StartupExperienceUI>()) Dependencies::Initialize<StartupExperienceUI>();
  Dependencies::Initialize<NetGame>();
  NetGame::RegisterCommands(Shell::Commands());
  InstallSessionHooks();
  Dependencies::Initialize<WorkshopRepository>();
  Dependencies::Initialize<RagdollTemplate>();
  Dependencies::Initialize<Game>();
  Dependencies::OnInitialized(this);
  // The pointer is used without a test, so NetGame has to be initialised further up.
  Dependencies::Get<NetGame>()->StartLocalGame();
  Options::Load();
  if (FloppetAnalytics::instance) FloppetAnalytics::instance->LogVersion(VersionDisplay::fullVersion());
}

void App::BeginStartup() {
  if (State() != AppSate::Startup) return;
  std::string invitation;
  if (NetGame::instance && NetGame::instance->transport) invitation = NetGame::instance->transport->FetchLaunchInvitation();
  auto* controller = StartupExperienceController::instance;
  if (!controller) return;
  if (!invitation.empty()) controller->SkipStartupExperience(invitation);
  else controller->PlayStartupExperience();
}

void App::StartupFinished() {
  std::lock_guard lock(StateLock());
  if (State() != AppSate::Startup) return;
  // Coming from Startup, EnterMenu loads no empty scene, so the scene on screen stays for the
  // menu.
  EnterMenu();
  MenuSystem::ShowMainMenu(true, false);
}

void App::BeginMenuDev() {
  std::lock_guard lock(StateLock());
  if (State() != AppSate::Startup) return;
  EnterMenu();
  if (StartupExperienceUI::instance) StartupExperienceUI::instance->GetObject().SetActive(false);
}

void App::BeginLevel() {
  std::lock_guard lock(StateLock());
  if (State() != AppSate::Startup) return;
  EnterMenu();
  if (StartupExperienceUI::instance) StartupExperienceUI::instance->GetObject().SetActive(false);
  // Still the number of the scene that was opened: EnterMenu resets it to -1 only when it comes
  // from a state other than Startup.
  const int64_t level = Game::instance ? Game::instance->currentLevelNumber : 0;
  LaunchSinglePlayer(static_cast<uint64_t>(level), 0);
}

void App::OnAppQuit() {
  std::lock_guard lock(StateLock());
  if (!NetGame::instance) return;
  if (IsServer()) NetGame::instance->StopServer();
  else if (IsClient()) NetGame::instance->LeaveGame();
}

void App::EnterMenu() {
  std::lock_guard lock(StateLock());
  const AppSate s = State();
  // Makes a second call harmless: the scene is not loaded again and the level number is not reset.
  if (s == AppSate::Menu) return;
  // Leaving a lobby (ExitLobby) comes with hosting and joining.
  const bool background = s == AppSate::Customize || s == AppSate::PlayLevel || s == AppSate::ClientLobby ||
                          s == AppSate::ServerLobby;
  // At start-up the current scene is kept. From any other state the level or lobby scene is
  // replaced by the empty one, and Game is told that no scene is loaded before the load begins.
  if (s != AppSate::Startup) {
    if (Game::instance) Game::instance->HasSceneLoaded = false;
    LoadEmptyScene(background);
    if (Game::instance) Game::instance->currentLevelNumber = -1;
  }
  if (Game::instance) Game::instance->state = GameState::Inactive;
  // Set last, so State() still names the state being left while the scene is replaced.
  SetState(AppSate::Menu);
}

void App::SetPlayLevelAfterFade() {
  MenuCameraEffects::FadeOut(1);
  SetState(AppSate::PlayLevel);
}

void App::LaunchSinglePlayer(uint64_t level, int checkpoint) {
  LaunchGame(level, checkpoint, [this] { SetPlayLevelAfterFade(); });
}

void App::LaunchCustomLevel(const std::string& path) {
  StartRoutine(LevelLaunch(path, 0, 0, [this] { SetPlayLevelAfterFade(); }));
}

void App::LaunchGame(uint64_t level, int checkpoint, std::function<void()> onComplete) {
  MenuSystem::HideMenus();
  CheatCodes::cheatMode = false;
  // Only a start at level 0, checkpoint 0 counts as a single run. Other launches leave the flag as
  // it is, and ExitGame clears it.
  if (level == 0 && checkpoint == 0 && Game::instance) Game::instance->singleRun = true;
  // Paired with ResumeDeltasAfterLoad in LaunchCompleted; the bit stays set for the whole load.
  SuspendDeltasForLoad();
  StartRoutine(LevelLaunch({}, level, checkpoint, std::move(onComplete)));
}

// The path and the callback are taken by value because the routine's frame must own them across
// the wait; a reference could refer to a caller's object that is already gone.
engine::Routine App::LevelLaunch(std::string levelPath, uint64_t level, int checkpoint, std::function<void()> onComplete) {
  // Held across the waits below and released when the routine ends or is destroyed with its
  // object: the lock lives in the routine's frame.
  std::unique_lock lock(StateLock());
  // Read before the state changes, because MenuOnScreen is false for the loading states set below.
  const bool ui = MenuOnScreen(State());
  if (ui) MenuSystem::FadeOutActive();
  if (IsServer() || IsClient()) {
    MenuCameraEffects::FadeToBlack(ui ? 0.2f : 0.02f);
    Dialogs::ShowLoadLevelProgress(level);
  }
  // The side is kept through the load: a hosting state leads to ServerLoadLevel, a joined one to
  // ClientLoadLevel, and Menu or PlayLevel to LoadLevel.
  if (IsServer()) SetState(AppSate::ServerLoadLevel);
  else if (IsClient()) SetState(AppSate::ClientLoadLevel);
  else SetState(AppSate::LoadLevel);
  // Drops an operation left over from before this launch. One queued during the wait or the load
  // below is kept for LaunchCompleted.
  queueAfterLevelLoad = nullptr;
  // The lock does not keep out other operations on the main thread during this wait, since it is
  // re-entrant there. The loading state set above is what tells them that a load is under way.
  if (ui) co_await engine::Seconds(0.2);
  Multiplayer::NetStream::DiscardPools();
  if (Game::instance) {
    // The lambda keeps its own copy of the callback, because this routine's frame may have ended
    // by the time the load completes.
    Game::instance->BeginLoadLevel(levelPath, level, checkpoint, [this, onComplete] { LaunchCompleted(onComplete); });
  }
}

void App::LaunchCompleted(const std::function<void()>& onComplete) {
  std::lock_guard lock(StateLock());
  MenuSystem::ExitMenus();
  Multiplayer::NetStream::DiscardPools();
  ResumeDeltasAfterLoad();
  // Has to run before the deferred operation. The callback moves the state from loading to
  // playing; a queued OnLostConnection that still found a loading state would only queue itself
  // again.
  if (onComplete) onComplete();
  if (queueAfterLevelLoad) {
    // The slot is emptied before the call, so the operation can queue another without it being
    // wiped afterwards. The explicit null is needed because a moved-from std::function has an
    // unspecified value.
    auto op = std::move(queueAfterLevelLoad);
    queueAfterLevelLoad = nullptr;
    if (NetGame::netlog) engine::Log::Info("[NETLOG] Executing queue");
    op();
  }
}

void App::SetLobbyTitle(const std::string& lobbyTitle) {
  if (NetGame::instance) NetGame::instance->lobbyTitle = lobbyTitle;
}

std::string App::GetLobbyTitle() const { return NetGame::instance ? NetGame::instance->lobbyTitle : std::string(); }

void App::ChangeLobbyLevel(uint64_t level) {
  std::lock_guard lock(StateLock());
  if (State() != AppSate::ServerLobby || !NetGame::instance) return;
  // The false means load without starting; StartGameServer passes true for the real start.
  NetGame::instance->ServerLoadLevel(level, false, 0);
  RebindLobbyScreen();
}

void App::StartNextLevel(uint64_t level, int checkpoint) {
  std::lock_guard lock(StateLock());
  if (State() == AppSate::PlayLevel) LaunchSinglePlayer(level, checkpoint);
  // The host's next level (NextLevelServer) comes with hosting.
}

void App::PauseLeave(bool instantLeave) {
  std::lock_guard lock(StateLock());
  const bool userLevel = Game::instance && Game::instance->workshopLevel != nullptr;
  // Unloads in whatever state the call comes. ExitGame sets no application state itself, so the
  // switch can still tell which kind of play is being left.
  ExitGame();
  switch (State()) {
    case AppSate::PlayLevel:
      EnterMenu();
      // The level-select screen for a user level comes with the menus.
      (void)userLevel;
      MenuSystem::ShowMainMenu(false, false);
      break;
    case AppSate::ServerPlayLevel:
      if (instantLeave) {
        EnterMenu();
        MenuSystem::ShowMainMenu(false, false);
        if (NetGame::instance) NetGame::instance->LeaveGame();
      }
      // Without instantLeave the host takes everybody back to the lobby (comes with hosting).
      break;
    case AppSate::ClientPlayLevel:
      // Goes first, so LeaveGame runs with the state already Menu and IsClient() false.
      EnterMenu();
      MenuSystem::ShowMainMenu(false, false);
      if (NetGame::instance) NetGame::instance->LeaveGame();
      break;
    default:
      break;
  }
}

// Ends the run and unloads the level but leaves the application state alone; a caller that wants
// the menu follows with EnterMenu.
void App::ExitGame() {
  if (!Game::instance) return;
  Game::instance->singleRun = false;
  Game::instance->UnloadLevel();
}

// Tests no state, so it works from wherever a failure happens. The session is left first, while
// the state still shows which side this was.
void App::KillGame() {
  if (NetGame::instance) NetGame::instance->LeaveGame();
  ExitGame();
  EnterMenu();
}

void App::ServerFailedToLoad() {
  KillGame();
  Dialogs::FailedToLoad([] { MenuSystem::ShowMainMenu(false, false); }, false);
}

void App::CancelHost() {
  std::lock_guard lock(StateLock());
  if (State() != AppSate::ServerHost) return;
  // Leaving ServerHost before the server stops means that a host failure reported during the stop
  // no longer matches the attempt, and EndFailedAttempt ignores it.
  EnterMenu();
  MenuSystem::ShowMainMenu(false, false);
  if (NetGame::instance) NetGame::instance->StopServer();
  if (Game::instance) Game::instance->state = GameState::Inactive;
}

void App::EnterCustomization(std::function<void()> controllerLoaded) {
  std::lock_guard lock(StateLock());
  SetState(AppSate::Customize);
  // Stored before the scene load is requested, so the callback is in place when that scene's
  // controller comes up.
  CustomizationController::onInitialized = std::move(controllerLoaded);
  engine::SceneFile::LoadSceneAsync(kCustomisationScene);
}

void App::LeaveCustomization() {
  std::lock_guard lock(StateLock());
  // The paint and webcam menus' teardown comes with those menus.
  EnterMenu();
  if (CustomizationController::instance) CustomizationController::Teardown();
}

void App::InstallSessionHooks() {
  using Multiplayer::NetSessionHooks;
  NetSessionHooks::onHostGameSuccess = [this] { OnHostGameSuccess(); };
  NetSessionHooks::onHostGameFail = [this](const std::string& error) { OnHostGameFail(error); };
  NetSessionHooks::onConnectFail = [this](const std::string& error) { OnConnectFail(error); };
  NetSessionHooks::onConnectFailVersion = [this](const std::string& version) { OnConnectFailVersion(version); };
  NetSessionHooks::onRequestLoadLevel = [this](uint64_t level, bool start, uint32_t hash) {
    OnRequestLoadLevel(level, start, hash);
  };
  NetSessionHooks::onLostConnection = [this](bool suppressMessage) { OnLostConnection(suppressMessage); };
  NetSessionHooks::isServerPlayingLevel = [] { return State() == AppSate::ServerPlayLevel; };
  NetSessionHooks::setAutoSimulation = [](bool on) { engine::PhysicsWorld::Get().SetAutoSimulation(on); };
}

void App::OnLostConnection(bool suppressMessage) {
  std::lock_guard lock(StateLock());
  if (IsLoadingState(State())) {
    if (NetGame::netlog) engine::Log::Info("[NETLOG] Queueing lostConnection");
    // Runs this whole method again after the load, with the same flag. There is one slot, so it
    // replaces an operation already waiting.
    QueueAfterLevelLoad([this, suppressMessage] { OnLostConnection(suppressMessage); });
    return;
  }
  if (NetGame::instance) NetGame::instance->LeaveGame();
  const AppSate s = State();
  // Only states with a level running or awaited need the unload; from a lobby or a join attempt
  // EnterMenu is enough.
  if (s == AppSate::PlayLevel || s == AppSate::ClientPlayLevel || s == AppSate::ServerPlayLevel ||
      s == AppSate::ClientWaitServerLoad)
    ExitGame();
  EnterMenu();
  NetGame::isNetStarting = false;
  if (suppressMessage) MenuSystem::ShowMainMenu(false, false);
  else Dialogs::ConnectionLost([] { MenuSystem::ShowMainMenu(false, false); }, false);  // kicked text when kicked
}

void App::SuspendDeltasForLoad() {
  // Sets a single bit, so other reasons for ignoring deltas in the same mask survive, and a
  // repeated call changes nothing.
  if (NetGame::instance) NetGame::instance->ignoreDeltasMask |= NetGame::kIgnoreDeltasLoading;
}

void App::ResumeDeltasAfterLoad() {
  if (NetGame::instance) NetGame::instance->ignoreDeltasMask &= ~NetGame::kIgnoreDeltasLoading;
  // On the host, the id held for the next level becomes the current one only here, once the load
  // is done.
  if (NetGame::isServer) NetGame::currentLevelInstanceID = NetGame::nextLevelInstanceID;
}

// ---------------------------------------------------------------- hosting and joining

namespace {

void BackToMainMenu() { MenuSystem::ShowMainMenu(false, false); }

// A session may start from the menu or over a level played alone, but not during a load, in a
// lobby or while another attempt runs.
bool CanStartSession(AppSate s) { return s == AppSate::Menu || s == AppSate::PlayLevel; }

}  // namespace

void App::HostSession(std::any sessionArgs) {
  std::lock_guard lock(StateLock());
  if (!CanStartSession(State()) || !NetGame::instance) return;
  // Set before HostGame, because OnHostGameSuccess and OnHostGameFail ignore reports outside
  // ServerHost, even one made from inside that call.
  SetState(AppSate::ServerHost);
  Dialogs::ShowHostServerProgress();
  NetGame::instance->HostGame(std::move(sessionArgs));
}

bool App::BeginJoin() {
  std::lock_guard lock(StateLock());
  if (!CanStartSession(State()) || !NetGame::instance) return false;
  // Set before the caller starts to connect, so that the connect reports, which are accepted only
  // in ClientJoin, find the right state.
  SetState(AppSate::ClientJoin);
  Dialogs::ShowJoinGameProgress(nullptr);
  return true;
}

void App::OnHostGameSuccess() {
  std::lock_guard lock(StateLock());
  if (State() != AppSate::ServerHost) return;
  Dialogs::ShowLoadLevelProgress(kNoLevel);
  SetState(AppSate::ServerLoadLobby);
  SetState(AppSate::ServerLobby);
  Dialogs::HideProgress(nullptr, 2);
  engine::Log::Info("[APP] Hosting a session");
  ShowLobbyScreenFromMenus();
}

// Takes no lock of its own; the three failure handlers that call it already hold it. False means
// either that the report was late or that "!" has been dealt with, and the caller stops in both
// cases. After true the state is already Menu.
bool App::EndFailedAttempt(AppSate attempt, const std::string& error) {
  if (State() != attempt) return false;
  Dialogs::HideProgress(nullptr, 2);
  EnterMenu();
  if (error != "!") return true;
  MenuSystem::ShowMainMenu(false, true);  // "!": nothing to tell
  return false;
}

void App::OnHostGameFail(const std::string& error) {
  std::lock_guard lock(StateLock());
  if (!EndFailedAttempt(AppSate::ServerHost, error)) return;
  engine::Log::Error("OnHostGameFail Error = " + (error.empty() ? std::string("null") : error));
  Dialogs::CreateServerFailed(error, BackToMainMenu, true);
}

void App::OnConnectFail(const std::string& error) {
  std::lock_guard lock(StateLock());
  if (!EndFailedAttempt(AppSate::ClientJoin, error)) return;
  if (error == "&") {
    if (showLobbyList) showLobbyList();
    else MenuSystem::ShowMainMenu(false, true);
    return;
  }
  engine::Log::Error(error);
  Dialogs::ConnectionFailed(error, BackToMainMenu, true);
}

void App::OnConnectFailVersion(const std::string& serverVersion) {
  std::lock_guard lock(StateLock());
  if (!EndFailedAttempt(AppSate::ClientJoin, {})) return;
  engine::Log::Error(serverVersion);
  Dialogs::ConnectionFailedVersion(serverVersion, BackToMainMenu, true);
}

void App::OnRequestLoadLevel(uint64_t level, bool start, uint32_t) {
  std::lock_guard lock(StateLock());
  // For a join, the first request with start false leads to ClientLobby, and a second one only
  // refreshes the lobby screen. A request with start true changes no state and reaches the trace
  // at the end.
  if (State() == AppSate::ClientJoin && !start) {
    SetState(AppSate::ClientLoadLobby);
    SetState(AppSate::ClientLobby);
    Dialogs::HideProgress(nullptr, 2);
    engine::Log::Info("[APP] Joined a session");
    ShowLobbyScreenFromMenus();
    return;
  }
  if (State() == AppSate::ClientLobby && !start) {
    RebindLobbyScreen();
    return;
  }
  NetGame::Trace("Level load " + std::to_string(level) + " asked in " + std::string(AppSateName(State())));
}

void App::StopServer() {
  std::lock_guard lock(StateLock());
  // Remembered now, because EnterMenu will have set Menu by the time the last line needs the
  // answer.
  const bool inLobby = State() == AppSate::ServerLobby;
  if (inLobby) MultiplayerLobbyController::Teardown();
  if (NetGame::instance) NetGame::instance->StopServer();
  EnterMenu();
  if (inLobby) MultiplayerMenu::ShowAfterLeaving();
}

void App::LeaveLobby() {
  std::lock_guard lock(StateLock());
  // Read early for the same reason as in StopServer: EnterMenu overwrites the state.
  const bool inLobby = State() == AppSate::ClientLobby;
  if (inLobby) MultiplayerLobbyController::Teardown();
  if (NetGame::instance) NetGame::instance->LeaveGame();
  EnterMenu();
  if (inLobby) MultiplayerMenu::ShowAfterLeaving();
}

void App::JoinGame(std::any lobbyId) {
  std::lock_guard lock(StateLock());
  if (!BeginJoin()) return;
  // Needs no null test, since BeginJoin returns false when there is no NetGame.
  NetGame::instance->JoinGame(std::move(lobbyId));
}

void App::StartGameServer(uint64_t level) {
  std::lock_guard lock(StateLock());
  if (State() != AppSate::ServerLobby || !NetGame::instance) return;
  MultiplayerLobbyController::Teardown();
  // The session is told before the host begins its own load. The host then goes from ServerLobby
  // through ServerLoadLevel to ServerPlayLevel, which the callback sets in LaunchCompleted.
  NetGame::instance->ServerLoadLevel(level, true, 0);
  LaunchGame(level, 0, [] { SetState(AppSate::ServerPlayLevel); });
}

void App::OnUnexpectedShutdown(bool ordinaryReason) {
  std::lock_guard lock(StateLock());
  // One snapshot decides the whole method, since StopServer, LeaveLobby and EnterMenu change the
  // state on the way.
  const AppSate s = State();
  engine::Log::Error("[SKIFF] NetGame was still active after unexpected Skiff shutdown (app state: " +
                     std::string(AppSateName(s)) + ")");
  Dialogs::HideProgress(nullptr, 0);
  // LoadLevel is left out because it is a load for single play; it goes to the last branch below.
  if (IsLoadingState(s) && s != AppSate::LoadLevel) {
    engine::Log::Info("[SKIFF] Shutdown during lobby / level load");
    // With an ordinary reason the load is left to go on. Otherwise a state such as ClientLoadLevel
    // matches neither lobby below, so the session is destroyed and the menu entered.
    if (ordinaryReason) return;
  }
  if (s == AppSate::ServerLobby) {
    StopServer();
  } else if (s == AppSate::ClientLobby) {
    LeaveLobby();
  } else {
    if (NetGame::instance) NetGame::instance->DestroyEverything();
    EnterMenu();
  }
  NetGame::isNetStarting = false;
  Dialogs::NetworkingConnectionLost(BackToMainMenu, false);
}
