// App's online flows: hosting a session and its lobby, starting and confirming levels for
// everybody, joining and following the host's load-level messages, the client's level check,
// leaving, and invitations. Every operation holds the state lock and does nothing, silently,
// outside the states it expects.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>

#include "character/MenuCameraEffects.h"
#include "core/save/Options.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/scene/SceneFile.h"
#include "game/App.h"
#include "game/Game.h"
#include "game/Shell.h"
#include "game/StartupExperience.h"
#include "game/level/Level.h"
#include "menus/Dialogs.h"
#include "menus/MenuSystem.h"
#include "menus/MultiplayerLobbyController.h"
#include "core/LocalizationManager.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetSessionHooks.h"
#include "multiplayer/NetScope.h"

using Multiplayer::NetGame;

namespace {

void BackToMainMenu() { MenuSystem::ShowMainMenu(false, false); }

// The multiplayer menu (the screen before the lobby list), once the lobby screens exist; until
// then the main menu stands in for it.
void ShowMultiplayerMenu() {
  if (App::showMultiplayerMenu) App::showMultiplayerMenu();
  else MenuSystem::ShowMainMenu(false, false);
}

// The network hash of the running level, or 0xDEAD when there is none. LevelLoadedServer counts
// that value as not ready for network play, so a launch that ends without a level takes its
// failure branch.
uint32_t CurrentLevelHash() {
  Level* level = Game::currentLevel.Get();
  return level ? level->netHash : static_cast<uint32_t>(App::kNoLevel);
}

// What a link's search token and password may be: the link pattern's letters and digits.
bool LinkPart(const std::string& s, bool mayBeEmpty) {
  // The limit of 64 covers both parts; AcceptInvite lets only the password be empty.
  if (s.size() > 64 || (s.empty() && !mayBeEmpty)) return false;
  return std::all_of(s.begin(), s.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    // The cast keeps isalnum within its defined range where char is signed. The test below 0x80
    // keeps out letters that a locale might add, so no byte of a multi-byte character passes.
    return u < 0x80 && std::isalnum(u) != 0;
  });
}

}  // namespace

// ---------------------------------------------------------------- peer texts

std::string App::PeerText(std::string_view text) {
  // Repaired first, because the loop below takes each character's length from its lead byte alone.
  const std::string valid = engine::RepairUtf8(text);
  std::string out;
  size_t codePoints = 0;
  for (size_t i = 0; i < valid.size();) {
    const auto lead = static_cast<unsigned char>(valid[i]);
    // The lead byte gives the length: 0x41 is one byte, 0xC3 two, 0xE2 three, 0xF0 four. Cutting
    // by whole characters keeps the shortened text valid UTF-8.
    const size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    const std::string_view cp(valid.data() + i, std::min(len, valid.size() - i));
    i += cp.size();
    // Tested before a character is added, so a text of exactly 64 code points passes whole, while
    // one of 65 keeps its first 64 and gets the dots.
    if (codePoints == kMaxPeerText) {
      out += "...";
      break;
    }
    // A control character (a line break, an escape, a C1 control) becomes a space.
    out += engine::HasControlCharacters(cp) ? std::string_view(" ") : cp;
    ++codePoints;
  }
  return out;
}

// ---------------------------------------------------------------- hosting

void App::HostGame(std::any sessionArgs) {
  std::lock_guard lock(StateLock());
  if (State() != AppSate::Menu || !NetGame::instance) return;
  // Set before the network game is asked, since OnHostGameSuccess and OnHostGameFail act only in
  // ServerHost. It also makes a second call fail the Menu test above.
  SetState(AppSate::ServerHost);
  Dialogs::ShowHostServerProgress();
  NetGame::instance->HostGame(std::move(sessionArgs));
}

void App::OnHostGameSuccess() {
  std::lock_guard lock(StateLock());
  if (State() != AppSate::ServerHost) return;
  Dialogs::ShowLoadLevelProgress(kNoLevel);
  EnterLobby(true, [] {});
}

// Takes no lock itself; its callers hold it. False covers two cases in which the caller must stop:
// the attempt was no longer running and nothing was touched, or the error was "!" and the main
// menu is already up.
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
  const std::string shown = PeerText(error);
  // An empty error is written as "null" in the log only; the dialog gets the empty text.
  engine::Log::Error("OnHostGameFail Error = " + (shown.empty() ? std::string("null") : engine::LogSafe(shown)));
  Dialogs::CreateServerFailed(shown, BackToMainMenu, true);
}

// ---------------------------------------------------------------- the lobby

void App::EnterLobby(bool asServer, std::function<void()> callback) {
  // A session of the menus goes on to the lobby screen; one driven from the command line keeps
  // playing in the lobby without a screen over it.
  const bool fromMenus = !sessionWithoutMenus;
  MenuSystem::HideMenus();
  StartRoutine(LobbyRoutine(asServer, fromMenus, std::move(callback)));
}

// Runs across frames: loading state, background load, lobby state, then the screen, the callback
// and the deferred operation. The parameters are taken by value because a coroutine outlives the
// call that started it.
engine::Routine App::LobbyRoutine(bool asServer, bool fromMenus, std::function<void()> callback) {
  Multiplayer::NetScope::ClearAllButPlayers();
  // Held across the scene load and released when the routine ends or dies with its object.
  std::unique_lock lock(StateLock());
  // The mutex is re-entrant, so holding it does not stop other calls made on this same thread
  // during the wait. What defers those is the loading state set here, which OnRequestLoadLevel and
  // AcceptInvite test before they queue themselves.
  SetState(asServer ? AppSate::ServerLoadLobby : AppSate::ClientLoadLobby);
  SuspendDeltasForLoad();
  // Cleared before the load starts; a true left from an earlier scene would let the wait below end
  // too soon.
  if (Game::instance) Game::instance->HasSceneLoaded = false;
  auto load = engine::SceneFile::LoadSceneAsync(NetGame::lobbyLevel);
  if (load) {
    // A lobby that cannot be loaded leaves the scene as it was; the session goes on in it.
    std::function<bool()> done = [load] {
      // A successful load must also have been noticed by Game, which sets the flag apart from the
      // loader. A failed load or an absent Game ends the wait on isDone alone, since the flag
      // might then never come.
      return load->isDone.load() && (!load->succeeded || !Game::instance || Game::instance->HasSceneLoaded);
    };
    co_await engine::Until(done);
    if (!load->succeeded) engine::Log::Error("the lobby scene \"" + NetGame::lobbyLevel + "\" could not be loaded");
  }
  const AppSate now = State();
  if (now != AppSate::ServerLoadLobby && now != AppSate::ClientLoadLobby)
    engine::Log::Info("Exiting wrong app state (" + std::string(AppSateName(now)) + ")");
  // Must come before UpdateJoinable and RunQueued, which both depend on the state. A queued load
  // order run while still in ClientLoadLobby would only queue itself again.
  SetState(asServer ? AppSate::ServerLobby : AppSate::ClientLobby);
  ResumeDeltasAfterLoad();
  if (fromMenus && showLobbyMenu) showLobbyMenu();
  if (Game::instance) Game::instance->state = GameState::Inactive;
  UpdateJoinable(false);
  engine::Log::Info(asServer ? "[APP] In the lobby as the host" : "[APP] In the lobby");
  if (callback) callback();
  // Last, so that the deferred operation finds the lobby complete and may leave it at once.
  RunQueued();
}

void App::RunQueued() {
  if (!queueAfterLevelLoad) return;
  // Taken out and the slot cleared before the call, because the operation may queue a successor.
  // Clearing afterwards would throw that one away. The explicit null is needed since a moved-from
  // std::function has no specified content.
  auto op = std::move(queueAfterLevelLoad);
  queueAfterLevelLoad = nullptr;
  if (NetGame::netlog) engine::Log::Info("[NETLOG] Executing queue");
  op();
}

void App::ExitLobby(bool startingGame) {
  std::lock_guard lock(StateLock());
  // The state is still ServerLobby when StartGameServer comes through here, so only the argument
  // tells UpdateJoinable that the lobby is closing. On a client that call returns at once and just
  // the teardown counts.
  UpdateJoinable(startingGame);
  MultiplayerLobbyController::Teardown();
}

bool App::UpdateJoinable(bool startingGame) {
  if (!NetGame::isServer || !NetGame::instance) return false;
  // The host is not in allclients, hence the one added: with a maximum of 8, seven clients make
  // the session full.
  const int players = static_cast<int>(NetGame::instance->allclients.size()) + 1;
  bool joinable;
  if (players >= Options::lobbyMaxPlayers() && NetGame::friendly) joinable = false;
  else if (State() != AppSate::ServerLobby || startingGame) joinable = Options::lobbyJoinInProgress() != 0;
  else joinable = true;  // a full public lobby too: the session turns away whom it has no room for
  // A session without a transport still gets its answer returned, but nothing is published.
  if (NetGame::instance->transport) NetGame::instance->transport->SetJoinable(joinable);
  return joinable;
}

void App::SetLobbyTitle(const std::string& lobbyTitle) { NetGame::SetLobbyTitle(lobbyTitle); }

std::string App::GetLobbyTitle() const { return NetGame::instance ? NetGame::instance->lobbyTitle : std::string(); }

void App::ChangeLobbyLevel(uint64_t level) {
  std::lock_guard lock(StateLock());
  if (State() != AppSate::ServerLobby || !NetGame::instance) return;
  // Start false and hash 0 only announce the level. A client already in the lobby answers by
  // rebinding its level display, without loading a scene.
  NetGame::instance->ServerLoadLevel(level, false, 0);
  if (rebindLobbyLevel) rebindLobbyLevel();
}

// ---------------------------------------------------------------- levels for everybody

void App::StartGameServer(uint64_t level) {
  std::lock_guard lock(StateLock());
  if (State() != AppSate::ServerLobby || !NetGame::instance) return;
  ExitLobby(true);
  // Hash 0 means "load, but wait": clients start loading alongside the host. The completion
  // callback below sends the same level again with its real hash, which lets them play.
  NetGame::instance->ServerLoadLevel(level, true, 0);
  LaunchGame(level, 0, [this, level] { LevelLoadedServer(level, CurrentLevelHash()); });
}

void App::NextLevelServer(uint64_t level, int checkpoint) {
  std::lock_guard lock(StateLock());
  if (State() != AppSate::ServerPlayLevel || !NetGame::instance) return;
  NetGame::instance->ServerLoadLevel(level, true, 0);
  // The checkpoint applies to the host's launch only; the message does not carry it, and clients
  // launch from checkpoint 0.
  LaunchGame(level, checkpoint, [this, level] { LevelLoadedServer(level, CurrentLevelHash()); });
}

void App::LevelLoadedServer(uint64_t level, uint32_t hash) {
  std::lock_guard lock(StateLock());
  // The launch may end after the session was left; the state has then moved on and the late report
  // is dropped.
  if (State() != AppSate::ServerLoadLevel) return;
  Dialogs::HideProgress(nullptr, 0);
  MenuCameraEffects::FadeOut(1);
  // Both values mean that clients would have nothing to compare: 0 is also the message's mark for
  // "not confirmed yet", and 0xDEAD stands for no level.
  if (hash != 0 && hash != static_cast<uint32_t>(kNoLevel)) {
    SetState(AppSate::ServerPlayLevel);
    if (NetGame::instance) NetGame::instance->ServerLoadLevel(level, true, hash);
    engine::Log::Info("[APP] Playing level " + std::to_string(level) + " as the host");
    return;
  }
  // Goes to the network game directly, because App::StopServer acts only in ServerLobby and the
  // state here is ServerLoadLevel.
  if (NetGame::instance) NetGame::instance->StopServer();
  ExitGame();
  EnterMenu();
  engine::Log::Error("LevelNotNetReady");
  Dialogs::CreateServerFailed("LevelNotNetReady", BackToMainMenu, false);
}

void App::StopServer() {
  std::lock_guard lock(StateLock());
  if (State() != AppSate::ServerLobby) return;
  EnterMenu();
  ShowMultiplayerMenu();
  if (NetGame::instance) NetGame::instance->StopServer();
  if (Game::instance) Game::instance->state = GameState::Inactive;
}

// ---------------------------------------------------------------- joining

bool App::BeginJoin() {
  std::lock_guard lock(StateLock());
  if (State() != AppSate::Menu || !NetGame::instance) return false;
  SetState(AppSate::ClientJoin);
  // Without this, a host starting the level that was last played in an earlier session would match
  // loadingLevel, and OnRequestLoadLevel would skip the launch.
  loadingLevel = loadedLevel = serverLoadedLevel = kNoLevel;
  queueAfterLevelLoad = nullptr;
  Dialogs::ShowJoinGameProgress([this] { CancelConnect(); });
  return true;
}

void App::JoinGame(std::any server) {
  // BeginJoin takes the same lock again; holding it here as well keeps the state from changing
  // between the start of the attempt and the network call.
  std::lock_guard lock(StateLock());
  if (!BeginJoin()) return;
  NetGame::instance->JoinGame(std::move(server));
}

void App::CancelConnect() {
  std::lock_guard lock(StateLock());
  if (State() != AppSate::ClientJoin) return;
  if (NetGame::instance) NetGame::instance->LeaveGame();
  EnterMenu();
  MenuSystem::ShowMainMenu(false, true);
}

void App::OnConnectFail(const std::string& error) {
  std::lock_guard lock(StateLock());
  if (!EndFailedAttempt(AppSate::ClientJoin, error)) return;
  // "&" passes EndFailedAttempt like an ordinary error, so the progress is already hidden and the
  // menu entered before the list appears.
  if (error == "&") {
    if (showLobbyList) showLobbyList();
    else MenuSystem::ShowMainMenu(false, true);
    return;
  }
  const std::string shown = PeerText(error);
  engine::Log::Error(engine::LogSafe(shown));
  Dialogs::ConnectionFailed(shown, BackToMainMenu, true);
}

void App::OnConnectFailVersion(const std::string& serverVersion) {
  std::lock_guard lock(StateLock());
  // Passes an empty error rather than the host's text, so a version string of "!" cannot be taken
  // for the silent ending.
  if (!EndFailedAttempt(AppSate::ClientJoin, {})) return;
  const std::string shown = PeerText(serverVersion);
  engine::Log::Error(engine::LogSafe(shown));
  Dialogs::ConnectionFailedVersion(shown, BackToMainMenu, true);
}

// Follows the host through two messages per level. For level 5, (5, start, 0) launches it, and (5,
// start, hash) confirms it. If the confirmation comes during the load it is queued; the finished
// load then finds no confirmed level and goes to ClientWaitServerLoad, and the queued message
// completes the check. If it comes later, it is handled at once.
void App::OnRequestLoadLevel(uint64_t level, bool start, uint32_t hash) {
  if (NetGame::netlog)
    engine::Log::Info("[NETLOG] On RequestLoad " + std::to_string(level) + " " + (start ? "True" : "False") + " " +
                      std::to_string(hash));
  std::lock_guard lock(StateLock());
  const AppSate s = State();
  if (s == AppSate::ClientLoadLevel || s == AppSate::ClientLoadLobby) {
    if (NetGame::netlog) engine::Log::Info("[NETLOG] Queueing on request load");
    // There is one slot, so a newer order replaces an older one. The replay runs this whole method
    // again and judges by the state of that moment.
    QueueAfterLevelLoad([this, level, start, hash] { OnRequestLoadLevel(level, start, hash); });
    return;
  }
  queueAfterLevelLoad = nullptr;
  // An unconfirmed order withdraws the previous confirmation, so that a level loaded from now on
  // is not checked against an old hash.
  if (hash == 0) serverLoadedLevel = kNoLevel;
  // A host's order reaches a joined client only: one left over from a session this device has
  // left (or a stray message) loads nothing.
  if (!IsClient()) return;
  if (start) {
    // A confirmation names the level already loading or loaded, and must not launch it a second
    // time.
    if (level != loadingLevel) {
      if (s == AppSate::ClientLobby) ExitLobby(false);
      loadingLevel = level;
      LaunchGame(level, 0, [this, level] {
        loadedLevel = level;
        loadedHash = CurrentLevelHash();
        // False means the host has not confirmed yet. True also covers a session just left over a
        // bad hash, in which case the state must stay as LevelLoadedClient put it.
        if (!LevelLoadedClient()) SetState(AppSate::ClientWaitServerLoad);
      });
    }
    // A first order may already carry a hash, for instance when the host is playing. It is then
    // stored here, and the check made when the launch completes finds it.
    if (hash != 0) {
      serverLoadedLevel = level;
      serverLoadedHash = hash;
      LevelLoadedClient();
    }
    return;
  }
  // Back to no level, so that starting the same level again from the lobby counts as new and
  // launches it.
  loadedLevel = loadingLevel = kNoLevel;
  loadedHash = 0;
  queueAfterLevelLoad = nullptr;
  // Already in the lobby, so the message only reports another chosen level and the scene stays.
  if (s == AppSate::ClientLobby) {
    if (rebindLobbyLevel) rebindLobbyLevel();
    SetState(AppSate::ClientLobby);
    return;
  }
  if (Game::instance && (Game::instance->state == GameState::Paused || Game::instance->state == GameState::PlayingLevel))
    ExitGame();
  MenuCameraEffects::FadeToBlack(0.02f);
  Dialogs::ShowLoadLevelProgress(kNoLevel);
  const bool joining = s == AppSate::ClientJoin;
  EnterLobby(false, [joining] {
    SetState(AppSate::ClientLobby);
    if (joining) engine::Log::Info("[APP] Joined a session");
  });
}

bool App::LevelLoadedClient() {
  std::lock_guard lock(StateLock());
  // Called both when the load ends and when a confirmation arrives; whichever comes second finds
  // the two levels equal and decides.
  if (loadedLevel != serverLoadedLevel) return false;
  Dialogs::HideProgress(nullptr, 0);
  MenuCameraEffects::FadeOut(1);
  if (loadedHash == serverLoadedHash) {
    // A repeated confirmation comes through here again while playing; the test keeps the log to
    // one entry per level.
    if (State() != AppSate::ClientPlayLevel) engine::Log::Info("[APP] Playing level " + std::to_string(loadedLevel));
    SetState(AppSate::ClientPlayLevel);
    return true;
  }
  const char* code = serverLoadedHash == static_cast<uint32_t>(kNoLevel) ? "LevelNotNetReady" : "IncompatibleLevel";
  engine::Log::Error(std::string("[APP] Left the session: ") + code);
  if (NetGame::instance) NetGame::instance->LeaveGame();
  ExitGame();
  EnterMenu();
  Dialogs::ConnectionFailed(code, BackToMainMenu, false);
  // Whatever was deferred belonged to the session just left.
  queueAfterLevelLoad = nullptr;
  return true;
}

void App::LeaveLobby() {
  std::lock_guard lock(StateLock());
  if (State() != AppSate::ClientLobby) return;
  EnterMenu();
  if (NetGame::instance) NetGame::instance->LeaveGame();
  ShowMultiplayerMenu();
  if (Game::instance) Game::instance->state = GameState::Inactive;
}

// ---------------------------------------------------------------- the middleware going away

void App::OnUnexpectedShutdown(bool ordinaryReason) {
  std::lock_guard lock(StateLock());
  const AppSate s = State();
  engine::Log::Error("[SKIFF] NetGame was still active after unexpected Skiff shutdown (app state: " +
                     std::string(AppSateName(s)) + ")");
  Dialogs::HideProgress(nullptr, 0);
  // LoadLevel is the single-player load and is left out, so a shutdown during it goes on to the
  // general teardown below.
  if (IsLoadingState(s) && s != AppSate::LoadLevel) {
    engine::Log::Info("[SKIFF] Shutdown during lobby / level load");
    if (ordinaryReason) return;
  }
  if (s == AppSate::ServerLobby) {
    StopServer();
  } else if (s == AppSate::ClientLobby) {
    LeaveLobby();
  } else {
    // StopServer and LeaveLobby would do nothing outside their own lobby state, so every other
    // state is torn down through the network game itself.
    if (NetGame::instance) NetGame::instance->DestroyEverything();
    EnterMenu();
  }
  NetGame::isNetStarting = false;
  Dialogs::NetworkingConnectionLost(BackToMainMenu, false);
}

// ---------------------------------------------------------------- invitations

bool App::IsOwnInvitation(const std::any& server) const {
  // The pointer form of any_cast yields null for an empty value or another type instead of
  // throwing. The password plays no part in the comparison.
  const auto* pair = std::any_cast<std::pair<std::string, std::string>>(&server);
  if (!pair || pair->first.empty() || !IsServer() || !hostedSearchToken) return false;
  return pair->first == hostedSearchToken();
}

void App::AcceptInvite(std::any server) {
  std::lock_guard lock(StateLock());
  if (IsLoadingState(State())) {
    if (NetGame::netlog) engine::Log::Info("[NETLOG] Queueing accept invite");
    // The value is copied into the closure, as std::function needs a copyable target. On replay
    // the loading test is made again.
    QueueAfterLevelLoad([this, server] { AcceptInvite(server); });
    return;
  }
  if (IsOwnInvitation(server)) {
    // The first running game receives the links opened on this machine: a host that opens its
    // own invitation would otherwise close its lobby, then fail to find it.
    engine::Log::Info("[APP] The invitation is this game's own lobby: staying in it");
    const std::string note = ScriptLocalization::Get(kOwnInvitationKey);
    if (Multiplayer::NetSessionHooks::notice) Multiplayer::NetSessionHooks::notice(note);
    return;
  }
  const AppSate s = State();
  if (s == AppSate::PlayLevel || s == AppSate::ClientPlayLevel || s == AppSate::ServerPlayLevel ||
      s == AppSate::ClientWaitServerLoad)
    PauseLeave(true);
  // Asks for the state afresh instead of using s, since PauseLeave may have changed it just above.
  if (IsClient()) LeaveLobby();
  else if (IsServer()) StopServer();
  else if (State() == AppSate::Customize) LeaveCustomization();
  // An empty value asks only to leave what was running.
  if (!server.has_value()) return;
  if (State() == AppSate::Startup) {
    if (auto* title = StartupExperienceController::instance) {
      title->LeaveGameStartupXP();
      title->DestroyStartupStuff();
    }
    SetState(AppSate::Menu);
  }
  const auto* pair = std::any_cast<std::pair<std::string, std::string>>(&server);
  if (!pair) return;  // the transport's launch invitation only skips the title sequence
  // The pair came from outside the game: only the link's own form reaches the transport, and
  // neither part is ever logged.
  if (!LinkPart(pair->first, false) || !LinkPart(pair->second, true)) {
    engine::Log::Error("[APP] Refused an invitation that is not of the link's form");
    return;
  }
  // Handed over before the screen opens, because that screen searches with them.
  if (setSearchTokenAndPassword) setSearchTokenAndPassword(pair->first, pair->second);
  MenuSystem::FadeOutActive();
  if (showJoinPrivateLobby) showJoinPrivateLobby();
}

// ---------------------------------------------------------------- the console

void App::StartLevelCommand(const std::string& argument) {
  const std::string_view text = engine::Trim(argument);
  uint64_t level = 0;
  const auto parsed = std::from_chars(text.data(), text.data() + text.size(), level);
  const int count = Game::instance ? Game::instance->levelCount : 0;
  // The end pointer must reach the end of the text, so "3x" is refused, and "-1" fails because the
  // target is unsigned. Without a Game the count is 0 and every number fails the range test, so
  // LevelOpens is not reached through a null pointer.
  if (text.empty() || parsed.ec != std::errc{} || parsed.ptr != text.data() + text.size() ||
      level >= static_cast<uint64_t>(std::max(count, 0)) || !Game::instance->LevelOpens(level)) {
    // Campaign levels still to come keep their numbers but cannot be started.
    std::string open;
    for (int n = 0; n < count; ++n)
      if (Game::instance->LevelOpens(static_cast<uint64_t>(n))) open += " " + std::to_string(n);
    Shell::Print("startlevel <number>: one of the levels" + open);
    return;
  }
  std::lock_guard lock(StateLock());
  const AppSate s = State();
  if (s != AppSate::ServerLobby && s != AppSate::ServerPlayLevel) {
    Shell::Print("Command only works on a host in the lobby or a level");
    return;
  }
  engine::Log::Info("[APP] Starting level " + std::to_string(level) + " for everybody");
  // Both calls take the lock again and test the state themselves; holding it from the read of s on
  // keeps the choice between them valid.
  if (s == AppSate::ServerLobby) StartGameServer(level);
  else NextLevelServer(level, 0);
}
