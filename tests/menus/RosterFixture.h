#pragma once
// A session game over the recording transport with the player roster beside it, an event system
// and a canvas for player lists built from the game's slot template. Time is driven by hand:
// Frame(dt) is one rendered frame of dt unscaled seconds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/LocalizationManager.h"
#include "core/save/Options.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiTypes.h"
#include "game/App.h"
#include "game/AppTypes.h"
#include "menus/ChatManager.h"
#include "menus/MenuSystem.h"
#include "menus/MenuTypes.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetHost.h"
#include "multiplayer/NetPlayer.h"
#include "multiplayer/NetSessionHooks.h"
#include "tests/multiplayer/RecordingTransport.h"
#include "tests/multiplayer/session/SessionMessages.h"

namespace floppet_test {

class RosterFixture : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    App::ResetStatics();
    MenuSystem::ResetStatics();
    Multiplayer::NetGame::ResetStatics();
    Multiplayer::NetSessionHooks::Clear();
    ChatManager::ResetStatics();
    engine::RegisterUiTypes();
    RegisterAppTypes();
    Options::SetLobbyMaxPlayers(8);
    if (auto table = engine::Resources::LoadText("localization/Localization.csv")) LocalizationManager::StartupLanguage(*table);
    game = &engine.CreateObject("game").AddComponent<Multiplayer::NetGame>();
    Multiplayer::NetGame::instance = game;
    game->transport = &transport;
    roster = &engine.CreateObject("Roster").AddComponent<ChatManager>();
    events = &engine.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
    canvas = &engine.CreateObject("Canvas").AddComponent<engine::Canvas>();
    game->StartLocalGame();
    logToken = engine::Log::Subscribe([this](const engine::LogEntry& e) { log.push_back(e.text); });
  }
  void TearDown() override {
    // Through the hooks: the slots' localised labels stop listening for language changes.
    engine.DestroyImmediate(canvas->GetObject());
    engine::Log::Unsubscribe(logToken);
    LocalizationManager::StartupLanguage("");  // the other tests run without a table
    Multiplayer::NetSessionHooks::Clear();
    game->DestroyEverything();
    game->StopLocalGame();
    Multiplayer::NetGame::ResetStatics();
    ChatManager::ResetStatics();
  }

  void Frame(float dt = 0.02f) {
    input.Update();
    engine.Frame(dt);
  }
  /// Frames of dt until `seconds` passed.
  void Run(float seconds, float dt = 0.05f) {
    for (float t = 0; t < seconds - 1e-4f; t += dt) Frame(dt);
  }
  void Receive(const Multiplayer::ConnectionId& from, const std::vector<uint8_t>& bytes) {
    game->OnData(from, Multiplayer::TestUtil::Received(bytes), -1, static_cast<int>(bytes.size()));
  }
  /// This device hosts; its player is "me#0" named "me".
  void Host() {
    game->HostGame({});
    ASSERT_TRUE(transport.startCallback);
    transport.startCallback("");
  }
  /// A client connects, shakes hands and asks for one player with id `userId`.
  Multiplayer::NetHost* Join(const std::string& connection, const std::string& userId, uint32_t coop = 0) {
    game->OnConnect(connection);
    Receive(connection, Multiplayer::TestUtil::ClientHeloBytes(connection));
    Receive(connection, Multiplayer::TestUtil::AddPlayerRequest(coop, userId));
    return game->FindReadyClient(connection);
  }
  /// The listed ids, in roster order.
  std::vector<std::string> Ids() const {
    std::vector<std::string> out;
    for (const ChatUser& u : roster->GetChatUserList()) out.push_back(u.ConsoleUserId);
    return out;
  }
  int IndexOf(const std::string& id) const {
    const std::vector<std::string> ids = Ids();
    auto it = std::find(ids.begin(), ids.end(), id);
    return it == ids.end() ? -1 : static_cast<int>(it - ids.begin());
  }
  bool Logged(const std::string& part) const {
    for (const std::string& l : log)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  engine::Engine engine;
  engine::Input input{false};
  Multiplayer::TestUtil::RecordingTransport transport;
  Multiplayer::NetGame* game = nullptr;
  ChatManager* roster = nullptr;
  engine::EventSystem* events = nullptr;
  engine::Canvas* canvas = nullptr;
  std::vector<std::string> log;
  engine::Log::Token logToken = 0;
};

}  // namespace floppet_test
