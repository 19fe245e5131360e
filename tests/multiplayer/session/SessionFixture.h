#pragma once
// A game root with a session game over the recording transport; the message writers a peer would
// use are in SessionMessages.h.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/VersionDisplay.h"
#include "core/save/Options.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetPlayer.h"
#include "multiplayer/NetSessionHooks.h"
#include "tests/multiplayer/RecordingTransport.h"
#include "tests/multiplayer/StreamTestUtil.h"
#include "tests/multiplayer/session/SessionMessages.h"

namespace Multiplayer::TestUtil {

class SessionFixture : public ::testing::Test {
 protected:
  engine::Engine engine;
  RecordingTransport transport;
  Multiplayer::NetGame* game = nullptr;

  void SetUp() override {
    Multiplayer::NetGame::ResetStatics();
    Multiplayer::NetSessionHooks::Clear();
    Options::SetLobbyMaxPlayers(4);
    Options::SetLobbyLevel(5);
    game = &engine.CreateObject("game").AddComponent<Multiplayer::NetGame>();
    Multiplayer::NetGame::instance = game;
    game->transport = &transport;
    game->StartLocalGame();
  }
  void TearDown() override {
    // Players hand their scope ids back to the process-wide pool.
    Multiplayer::NetSessionHooks::Clear();
    game->DestroyEverything();
    game->StopLocalGame();
    Multiplayer::NetGame::ResetStatics();
  }

  void Receive(const Multiplayer::ConnectionId& from, const std::vector<uint8_t>& bytes) {
    game->OnData(from, Received(bytes), -1, static_cast<int>(bytes.size()));
  }

  /// Hosting is up (the transport reported success).
  void Host() {
    game->HostGame({});
    ASSERT_TRUE(transport.startCallback);
    transport.startCallback("");
  }
  /// A client connects and completes its handshake.
  Multiplayer::NetHost* Join(const std::string& connection) {
    game->OnConnect(connection);
    Receive(connection, ClientHeloBytes(connection));
    return game->FindReadyClient(connection);
  }
  size_t PlayersOf(const Multiplayer::NetHost* host) const { return host ? host->players.size() : 0; }
};

}  // namespace Multiplayer::TestUtil
