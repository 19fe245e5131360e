/*
 * Moves the game between start-up, menu, levels, lobbies and customization, steered by one shared
 * state under a recursive lock. Initialize brings the services up and installs the callbacks
 * through which the console, the customization menu and the network session reach this object. A
 * launch enters a loading state in LevelLaunch and gives Game a completion callback;
 * LaunchCompleted then runs the launcher's own callback, which for local play sets the playing
 * state, and after it an operation queued during the load. The ways out of a level unload it
 * through ExitGame and go on to the menu or the lobby.
 */
#include "game/App.h"

#include <optional>

#include "audio/Listener.h"
#include "character/MenuCameraEffects.h"
#include "content/WorkshopRepository.h"
#include "core/Dependencies.h"
#include "core/FloppetAnalytics.h"
#include "core/VersionDisplay.h"
#include "core/save/GameSave.h"
#include "core/save/Options.h"
#include "customization/CustomizationController.h"
#include "customization/RagdollTemplate.h"
#include "engine/core/Log.h"
#include "engine/core/StackTrace.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneFile.h"
#include "game/CheatCodes.h"
#include "game/Game.h"
#include "game/Shell.h"
#include "game/StartupExperience.h"
#include "menus/CustomizationRootMenuMobile.h"
#include "menus/Dialogs.h"
#include "menus/MenuSystem.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetSessionHooks.h"
#include "multiplayer/NetStream.h"

using Multiplayer::NetGame;

namespace {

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

// Lock, state and role live in AppStatus rather than in the object, so they can be read while no
// App exists.
std::recursive_mutex& App::StateLock() { return AppStatus::Lock(); }
AppSate App::State() { return AppStatus::State(); }
void App::SetState(AppSate s) { AppStatus::Set(s, NetGame::netlog); }
bool App::IsServer() { return AppStatus::IsServer(); }
bool App::IsClient() { return AppStatus::IsClient(); }

void App::AssertState(int where) { engine::Log::Error(WrongStateMessage(where)); }
void App::WarnState(int where) { engine::Log::Warning(WrongStateMessage(where)); }

// Startup is the state that Initialize and the Begin functions insist on, so a fresh App can run
// them again.
void App::ResetStatics() {
  AppStatus::Set(AppSate::Startup, false);
  instance = nullptr;
}

bool App::IsLoadingState(AppSate s) {
  return s == AppSate::LoadLevel || s == AppSate::ServerLoadLevel || s == AppSate::ClientLoadLevel ||
         s == AppSate::ClientLoadLobby || s == AppSate::ServerLoadLobby;
}

void App::OnBuilt() { instance = this; }

void App::OnDestroyed() {
  // Another App may have registered itself since; its instance and hooks must stay.
  if (instance != this) return;
  instance = nullptr;
  // The hooks reach this object.
  Multiplayer::NetSessionHooks::Clear();
}

// The order matters: NetGame has to exist before its commands are registered and before
// StartLocalGame is called on it. Once the state has left Startup, a further call does nothing.
void App::Initialize() {
  if (State() != AppSate::Startup) return;
  instance = this;
  GameSave::Initialize();
  // A level opened on its own (a level maker's run) starts the game without the start-up scene,
  // so there may be no title screen to start.
  if (engine::Engine::Instance().FindObjectOfType<StartupExperienceUI>()) Dependencies::Initialize<StartupExperienceUI>();
  Dependencies::Initialize<NetGame>();
  NetGame::RegisterCommands(Shell::Commands());
  // The command looks the instance up when it runs instead of capturing this, so it does nothing
  // after the App is gone. A missing argument arrives as an empty string.
  Shell::RegisterCommand(
      "startlevel",
      [](const std::optional<std::string>& arg) {
        if (App::instance) App::instance->StartLevelCommand(arg.value_or(""));
      },
      "startlevel <number>\r\nHost: start level <number> for everybody, from the lobby or a level");
  InstallSessionHooks();
  CustomizationRootMenuMobile::enterScene = [](std::function<void()> loaded) {
    if (App::instance) App::instance->EnterCustomization(std::move(loaded));
  };
  CustomizationRootMenuMobile::leaveScene = [] {
    if (App::instance) App::instance->LeaveCustomization();
  };
  // Counts as loaded when there is no Game to ask.
  CustomizationRootMenuMobile::sceneLoaded = [] { return !Game::instance || Game::instance->HasSceneLoaded; };
  // A null object ends the override and gives the listener back its own transform.
  CustomizationController::pinListener = [](engine::Object* pinTo) {
    if (Listener* listener = Listener::instance.Get()) {
      if (pinTo) listener->OverrideTransform(*pinTo);
      else listener->EndTransfromOverride();
    }
  };
  Dependencies::Initialize<WorkshopRepository>();
  Dependencies::Initialize<RagdollTemplate>();
  Dependencies::Initialize<Game>();
  Dependencies::OnInitialized(this);
  Dependencies::Get<NetGame>()->StartLocalGame();
  Options::Load();
  if (FloppetAnalytics::instance) FloppetAnalytics::instance->LogVersion(VersionDisplay::fullVersion());
}

// An invitation that launched the game is passed to the controller in place of the intro. Without
// a NetGame or a transport the string stays empty and the intro plays.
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
  // EnterMenu leaves Startup, so a second call stops here.
  if (State() != AppSate::Startup) return;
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
  // Passing through the menu state makes the launch below take the same route as one chosen from a
  // menu, including its 0.2 second fade.
  EnterMenu();
  if (StartupExperienceUI::instance) StartupExperienceUI::instance->GetObject().SetActive(false);
  const int64_t level = Game::instance ? Game::instance->currentLevelNumber : 0;
  LaunchSinglePlayer(static_cast<uint64_t>(level), 0);
}

void App::OnAppQuit() {
  std::lock_guard lock(StateLock());
  if (!NetGame::instance) return;
  if (IsServer()) NetGame::instance->StopServer();
  else if (IsClient()) NetGame::instance->LeaveGame();
}

// Does nothing when already in the menu. The state is changed last, so ExitLobby and the scene
// load still run under the old one.
void App::EnterMenu() {
  std::lock_guard lock(StateLock());
  const AppSate s = State();
  if (s == AppSate::Menu) return;
  if (s == AppSate::ClientLobby || s == AppSate::ServerLobby) ExitLobby(false);
  // Leaving customization, a local level or a lobby loads the empty scene asynchronously; from
  // other states, such as ClientPlayLevel, the load is synchronous.
  const bool background = s == AppSate::Customize || s == AppSate::PlayLevel || s == AppSate::ClientLobby ||
                          s == AppSate::ServerLobby;
  // At start-up there is no level to replace, so the current scene and level number are left
  // alone.
  if (s != AppSate::Startup) {
    if (Game::instance) Game::instance->HasSceneLoaded = false;
    LoadEmptyScene(background);
    if (Game::instance) Game::instance->currentLevelNumber = -1;
  }
  if (Game::instance) Game::instance->state = GameState::Inactive;
  SetState(AppSate::Menu);
}

void App::SetPlayLevelAfterFade() {
  MenuCameraEffects::FadeOut(1);
  SetState(AppSate::PlayLevel);
}

void App::LaunchSinglePlayer(uint64_t level, int checkpoint) {
  LaunchGame(level, checkpoint, [this] { SetPlayLevelAfterFade(); });
}

// The path identifies the level, so number and checkpoint are passed as 0. This goes straight to
// LevelLaunch, without the resets LaunchGame makes.
void App::LaunchCustomLevel(const std::string& path) {
  StartRoutine(LevelLaunch(path, 0, 0, [this] { SetPlayLevelAfterFade(); }));
}

void App::LaunchGame(uint64_t level, int checkpoint, std::function<void()> onComplete) {
  MenuSystem::HideMenus();
  CheatCodes::cheatMode = false;
  // Only a start at the very beginning sets the flag; other launches leave it as it was, so it
  // lasts from level to level until ExitGame clears it.
  if (level == 0 && checkpoint == 0 && Game::instance) Game::instance->singleRun = true;
  // Paired with ResumeDeltasAfterLoad in LaunchCompleted.
  SuspendDeltasForLoad();
  StartRoutine(LevelLaunch({}, level, checkpoint, std::move(onComplete)));
}

engine::Routine App::LevelLaunch(std::string levelPath, uint64_t level, int checkpoint, std::function<void()> onComplete) {
  // Held across the waits below and released when the routine ends or is destroyed with its
  // object: the lock lives in the routine's frame.
  std::unique_lock lock(StateLock());
  // Read before the state changes below, since no loading state counts as a menu.
  const bool ui = MenuOnScreen(State());
  if (ui) MenuSystem::FadeOutActive();
  if (IsServer() || IsClient()) {
    MenuCameraEffects::FadeToBlack(ui ? 0.2f : 0.02f);
    Dialogs::ShowLoadLevelProgress(level);
  }
  if (IsServer()) SetState(AppSate::ServerLoadLevel);
  else if (IsClient()) SetState(AppSate::ClientLoadLevel);
  else SetState(AppSate::LoadLevel);
  // Drops an operation left from an earlier load. Whatever is queued from here on runs when this
  // load completes.
  queueAfterLevelLoad = nullptr;
  // Lets the menu's fade finish before loading begins; without a menu there is nothing to wait
  // for.
  if (ui) co_await engine::Seconds(0.2);
  Multiplayer::NetStream::DiscardPools();
  if (Game::instance) {
    // onComplete is captured by value because this routine's frame may be gone when the load
    // completes.
    Game::instance->BeginLoadLevel(levelPath, level, checkpoint, [this, onComplete] { LaunchCompleted(onComplete); });
  }
}

// The order matters: onComplete has to leave the loading state before the queue runs. Otherwise a
// queued OnLostConnection would find a load still in progress and queue itself again.
void App::LaunchCompleted(const std::function<void()>& onComplete) {
  std::lock_guard lock(StateLock());
  MenuSystem::ExitMenus();
  Multiplayer::NetStream::DiscardPools();
  ResumeDeltasAfterLoad();
  if (onComplete) onComplete();
  if (queueAfterLevelLoad) {
    // Moved out and cleared first, so the operation can queue another or start a new load without
    // being overwritten.
    auto op = std::move(queueAfterLevelLoad);
    queueAfterLevelLoad = nullptr;
    if (NetGame::netlog) engine::Log::Info("[NETLOG] Executing queue");
    op();
  }
}

// Acts for local play and for the host. In other states, a client's included, the call is ignored.
void App::StartNextLevel(uint64_t level, int checkpoint) {
  std::lock_guard lock(StateLock());
  if (State() == AppSate::PlayLevel) LaunchSinglePlayer(level, checkpoint);
  else if (State() == AppSate::ServerPlayLevel) NextLevelServer(level, checkpoint);
}

void App::PauseLeave(bool instantLeave) {
  std::lock_guard lock(StateLock());
  const bool userLevel = Game::instance && Game::instance->workshopLevel != nullptr;
  // Unloads the level whichever case follows; the switch decides only where to go next.
  ExitGame();
  switch (State()) {
    case AppSate::PlayLevel:
      EnterMenu();
      // The level-select screen for a user level comes with the menus.
      (void)userLevel;
      MenuSystem::ShowMainMenu(false, false);
      break;
    case AppSate::ServerPlayLevel:
      // An instant leave takes the host to the menu and ends its session instead of returning
      // everybody to the lobby.
      if (instantLeave) {
        EnterMenu();
        MenuSystem::ShowMainMenu(false, false);
        if (NetGame::instance) NetGame::instance->LeaveGame();
        break;
      }
      // The host takes everybody back to the lobby: the clients follow the lobby announcement.
      MenuCameraEffects::FadeToBlack(0.02f);
      Dialogs::ShowLoadLevelProgress(kNoLevel);
      EnterLobby(true, nullptr);
      if (NetGame::instance) NetGame::instance->ServerLoadLevel(NetGame::instance->currentLevel, false, 0);
      break;
    case AppSate::ClientPlayLevel:
      EnterMenu();
      MenuSystem::ShowMainMenu(false, false);
      if (NetGame::instance) NetGame::instance->LeaveGame();
      break;
    default:
      break;
  }
}

void App::ExitGame() {
  // Without a Game there is nothing to unload, so callers need not check.
  if (!Game::instance) return;
  Game::instance->singleRun = false;
  Game::instance->UnloadLevel();
}

// Leaves the session before unloading, so the network side is told while the level still exists.
void App::KillGame() {
  if (NetGame::instance) NetGame::instance->LeaveGame();
  ExitGame();
  EnterMenu();
}

void App::ServerFailedToLoad() {
  KillGame();
  // The main menu is handed to the dialog as a callback rather than shown here.
  Dialogs::FailedToLoad([] { MenuSystem::ShowMainMenu(false, false); }, false);
}

void App::CancelHost() {
  std::lock_guard lock(StateLock());
  // Only hosting that is still starting can be cancelled; once the state has moved on, this does
  // nothing.
  if (State() != AppSate::ServerHost) return;
  EnterMenu();
  MenuSystem::ShowMainMenu(false, false);
  if (NetGame::instance) NetGame::instance->StopServer();
  if (Game::instance) Game::instance->state = GameState::Inactive;
}

void App::EnterCustomization(std::function<void()> controllerLoaded) {
  std::lock_guard lock(StateLock());
  SetState(AppSate::Customize);
  // Stored before the load starts, so the callback is in place by the time the scene's controller
  // can look for it.
  CustomizationController::onInitialized = std::move(controllerLoaded);
  engine::SceneFile::LoadSceneAsync(kCustomisationScene);
}

void App::LeaveCustomization() {
  std::lock_guard lock(StateLock());
  // The paint and webcam menus' teardown comes with those menus.
  EnterMenu();
  if (CustomizationController::instance) CustomizationController::Teardown();
}

// Most of these capture this, which is why OnDestroyed has to clear them. Each forwards to a
// member, so the network code needs no knowledge of App.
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
  // A client stuck in the level asks from its pause screen; the host puts its players back.
  NetSessionHooks::respawnAllPlayers = [](Multiplayer::NetHost& host) {
    if (Game::instance) Game::instance->RespawnAllPlayers(host);
  };
  NetSessionHooks::setAutoSimulation = [](bool on) { engine::PhysicsWorld::Get().SetAutoSimulation(on); };
  NetSessionHooks::updateJoinable = [this](bool startingGame) { UpdateJoinable(startingGame); };
}

void App::OnLostConnection(bool suppressMessage) {
  std::lock_guard lock(StateLock());
  // Leaving halfway through a load would pull the level from under it. The call is repeated from
  // LaunchCompleted instead, with the same suppressMessage.
  if (IsLoadingState(State())) {
    if (NetGame::netlog) engine::Log::Info("[NETLOG] Queueing lostConnection");
    QueueAfterLevelLoad([this, suppressMessage] { OnLostConnection(suppressMessage); });
    return;
  }
  if (lobbyListActive && lobbyListActive()) {
    // The list lost its listing: it goes back; nothing runs that needs leaving.
    if (lobbyListBack) lobbyListBack();
  } else {
    if (NetGame::instance) NetGame::instance->LeaveGame();
    const AppSate s = State();
    // Only these states have a level to unload, a client waiting for the host's load among them;
    // from a lobby, EnterMenu is enough.
    if (s == AppSate::PlayLevel || s == AppSate::ClientPlayLevel || s == AppSate::ServerPlayLevel ||
        s == AppSate::ClientWaitServerLoad)
      ExitGame();
    EnterMenu();
  }
  NetGame::isNetStarting = false;
  if (suppressMessage) MenuSystem::ShowMainMenu(false, false);
  else Dialogs::ConnectionLost([] { MenuSystem::ShowMainMenu(false, false); }, false);  // kicked text when kicked
}

void App::SuspendDeltasForLoad() {
  // Sets just the loading bit, so deltas ignored for another reason stay ignored when this one is
  // cleared.
  if (NetGame::instance) NetGame::instance->ignoreDeltasMask |= NetGame::kIgnoreDeltasLoading;
}

void App::ResumeDeltasAfterLoad() {
  if (NetGame::instance) NetGame::instance->ignoreDeltasMask &= ~NetGame::kIgnoreDeltasLoading;
  // The host switches to the new level's instance id only now, with the load complete.
  if (NetGame::isServer) NetGame::currentLevelInstanceID = NetGame::nextLevelInstanceID;
}

