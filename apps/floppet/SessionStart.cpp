/*
 * Wires the transport into the game and drives a session begun from the command line, then
 * describes the outcome as text. InstallTransport only stores callbacks, so its work happens
 * later, when a NetGame builds its transport or App passes on an invitation. CommandLineSession is
 * polled once per frame and moves through one-way flags: wait for the menu, host or join once,
 * then as host write the token once. DumpSession reads the same global App, NetGame and menu state
 * without changing it.
 */
#include "SessionStart.h"

#include "ScriptedRun.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/GameServices.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneFile.h"
#include "game/App.h"
#include "menus/Dialogs.h"
#include "menus/MenuSystem.h"
#include "menus/MultiplayerErrorMenu.h"
#include "menus/MultiplayerSelectLobbyMenu.h"
#include "menus/chat/NetChat.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetPlayer.h"
#include "multiplayer/NetPlayerMoves.h"
#include "multiplayer/transport/NetTransportChoice.h"
#include "multiplayer/transport/NetTransportSkiff.h"

using Multiplayer::NetGame;
using Multiplayer::NetTransportSkiff;

void InstallTransport(const GameOptions& options) {
  // An accepted invitation's search token and password go to the middleware transport's next
  // search (the join-private-lobby screen runs it).
  App::setSearchTokenAndPassword = [](const std::string& searchToken, const std::string& password) {
    if (!NetGame::instance) return;
    // The cast gives null both for a missing transport and for one of another kind, so in either
    // case the token and password are dropped.
    if (auto* skiff = dynamic_cast<NetTransportSkiff*>(NetGame::instance->transport))
      skiff->SetSearchTokenAndPassword(searchToken, password);
  };
  App::hostedSearchToken = []() -> std::string {
    auto* skiff = NetGame::instance ? dynamic_cast<NetTransportSkiff*>(NetGame::instance->transport) : nullptr;
    return skiff ? skiff->SearchToken() : std::string{};
  };
  // Captures the options by value, because the factory runs whenever a transport is built, which
  // can be after the caller's options are gone.
  NetGame::transportFactory = [options]() -> std::unique_ptr<Multiplayer::NetTransport> {
    engine::NetPeerSettings s;
    if (!options.user.empty()) {
      s.userId = options.user;
      s.displayName = options.user;
    } else {
      // Read when the transport is built, not when the factory is installed, so a sign-in
      // completed in between is picked up.
      const engine::LocalPlayer player = engine::GameServices::Instance().Player();
      s.userId = player.id;  // empty before the sign-in: the session layer takes the system user
      s.displayName = player.displayName;
    }
    s.lobbyAddress = options.lobbyAddress;
    if (options.lobbyPort) s.lobbyPort = options.lobbyPort;
    // Tests presence, not value: an explicit port of 0 is passed on, whereas a lobby port of 0
    // above leaves the setting's default.
    if (options.hostPort) s.hostPort = *options.hostPort;
    s.datagramLoss = options.datagramLoss;
    s.datagramDuplication = options.datagramDuplication;
    // The relay application id is a deployment setting, kept out of the command line.
    if (const char* id = std::getenv("FLOPPET_APP_ID")) s.applicationId = id;
    auto transport = Multiplayer::NetTransportChoice::Create(s);
    if (auto* skiff = dynamic_cast<NetTransportSkiff*>(transport.get())) {
      skiff->onUnexpectedShutdown = [](engine::NetDisconnectReason reason) {
        // App is looked up when the shutdown arrives, since it may be gone by then. The flag is
        // true for the reason Disconnected and false for every other reason.
        if (App::instance) App::instance->OnUnexpectedShutdown(reason == engine::NetDisconnectReason::Disconnected);
      };
    }
    return transport;
  };
}

CommandLineSession::CommandLineSession(const GameOptions& options)
    : host_(options.host), token_(options.joinToken), tokenFile_(options.tokenFile) {}

CommandLineSession::~CommandLineSession() = default;

void CommandLineSession::BeforeFrame() {
  // With neither a host request nor a token this system stays idle. If both are given, hosting
  // wins below.
  if (!host_ && token_.empty()) return;
  if (!App::instance || !NetGame::instance || !NetGame::instance->transport) return;
  const AppSate s = App::State();
  if (!started_) {
    // Once the game has started: sessions start from the menu, so a level opened on its own is
    // left first, and the menu's scene is in before the session brings its lobby.
    if (s == AppSate::PlayLevel) {
      // started_ stays false here, so later frames come back to this check until the state is Menu
      // and the empty scene is active.
      App::instance->PauseLeave(true);
      return;
    }
    if (s != AppSate::Menu || engine::Engine::Instance().ActiveScene().Name() != engine::SceneFile::kEmptyScene) return;
    started_ = true;
    App::instance->sessionWithoutMenus = true;
    if (host_) Host();
    else Join();
    return;
  }
  if (host_ && !tokenWritten_ && NetGame::isServer && !tokenFile_.empty()) {
    // Set before the write, so a failed write is logged once instead of being tried again every
    // frame.
    tokenWritten_ = true;
    auto* skiff = dynamic_cast<NetTransportSkiff*>(NetGame::instance->transport);
    const std::string token = skiff ? skiff->SearchToken() : std::string{};
    // Readable by this user only, whole or not at all (never through a planted link).
    if (!engine::FileStorage::WritePrivateFile(tokenFile_, token)) engine::Log::Error("could not write the token file " + tokenFile_);
  }
}

void CommandLineSession::Host() {
  engine::Log::Info("[APP] Hosting from the command line");
  App::instance->HostSession(NetTransportSkiff::SkiffLobbyData{});
}

void CommandLineSession::Join() {
  auto* skiff = dynamic_cast<NetTransportSkiff*>(NetGame::instance->transport);
  if (!skiff) {
    engine::Log::Error("--join needs the middleware transport");
    return;
  }
  if (!App::instance->BeginJoin()) return;
  engine::Log::Info("[APP] Joining from the command line");
  // Must come before ListLobbies, because the token applies to the next search.
  skiff->SetSearchTokenAndPassword(token_, "");
  // The list comes again with every change: the host may publish after this process asked.
  skiff->ListLobbies([this](const std::vector<const Multiplayer::NetTransport::ILobbyEntry*>& lobbies) {
    // This can run many times and long after the request. An empty list just waits for the next
    // one, and a list arriving after the app has left ClientJoin must not start a join.
    if (joinSent_ || lobbies.empty() || App::State() != AppSate::ClientJoin || !NetGame::instance) return;
    // Set before JoinGame, so a list delivered during that call cannot send a second join.
    joinSent_ = true;
    NetGame::instance->JoinGame(lobbies.front()->lobbyId());
  });
}

std::string DumpSession() {
  std::vector<std::string> players, dialogs;
  if (NetGame::instance) {
    for (Multiplayer::NetPlayer* p : NetGame::instance->players) {
      if (!p) continue;
      // A player without a host counts as remote. With skinUserId "ana" and no moves component the
      // whole line is "player ana remote".
      std::string line = "player " + p->skinUserId + (p->host && p->host->isLocal ? " local" : " remote");
      if (auto* moves = p->GetObject().GetComponent<Multiplayer::NetPlayerMoves>()) {
        const auto& in = moves->InputState();
        line += " walk " + std::to_string(in.walkForward) + " " + std::to_string(in.walkRight);
      }
      players.push_back(line);
    }
  }
  for (const std::string& call : Dialogs::Calls()) dialogs.push_back("dialog " + call);
  // Makes the text independent of the order in which players were added; dialogs keep theirs, as
  // their order carries meaning.
  std::sort(players.begin(), players.end());
  std::string out = "app " + std::string(AppSateName(App::State())) + "\n";
  if (engine::Engine::HasInstance()) out += "scene " + engine::Engine::Instance().ActiveScene().Name() + "\n";
  for (const auto& l : players) out += l + "\n";
  for (const auto& l : dialogs) out += l + "\n";
  for (const auto& l : Multiplayer::NetChat::ShownChat()) out += "chat " + l + "\n";
  const std::string screen = ShownMenuScreen();
  if (!screen.empty()) out += "menu " + screen + "\n";
  // What the error screen tells the player, as it shows it.
  if (auto* error = MenuSystem::instance ? dynamic_cast<MultiplayerErrorMenu*>(MenuSystem::instance->activeMenu.Get()) : nullptr;
      error && screen == "MultiplayerErrorMenu") {
    const auto text = [](const engine::Ref<engine::Text>& t) { return t ? std::string(t->GetText()) : std::string(); };
    out += "error " + text(error->titleText) + ": " + text(error->descriptionText) + "\n";
  }
  // The lobby list's message when it lists nothing.
  if (auto* list = MenuSystem::instance ? dynamic_cast<MultiplayerSelectLobbyMenu*>(MenuSystem::instance->activeMenu.Get()) : nullptr;
      list && screen == "MultiplayerSelectLobbyMenu") {
    if (engine::Text* m = list->noLobbiesMessage.Get(); m && m->GetObject().ActiveInHierarchy()) out += "message " + std::string(m->GetText()) + "\n";
  }
  return out;
}
