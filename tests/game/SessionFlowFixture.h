#pragma once
// App with a session game that talks to a recording transport: hosting answers when the test
// says so, and every joinable flag, kick and leave is kept. The level list starts with the
// first level ("Intro", which carries a level hash); log lines are collected.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"
#include "game/level/Level.h"
#include "menus/MultiplayerLobbyController.h"
#include "tests/game/AppFixture.h"
#include "tests/multiplayer/RecordingTransport.h"

namespace floppet_test {

class SessionFlow : public AppFixture {
 protected:
  std::vector<std::string> Levels() const override { return {"Intro", "Empty", "Empty"}; }
  void SetUp() override {
    AppFixture::SetUp();
    // The levels' scenes ask the screen; one headless renderer serves every engine of the run.
    static std::unique_ptr<engine::RenderSystem> renderer = engine::RenderSystem::CreateHeadless(640, 480);
    engine.AddSystem(renderer.get());
    net->transport = &transport;
    token_ = engine::Log::Subscribe([this](const engine::LogEntry& e) {
      lines.push_back(e.text);
      if (e.level == engine::LogLevel::Error) errors.push_back(e.text);
    });
    App::SetState(AppSate::Menu);
  }
  void TearDown() override {
    engine::Log::Unsubscribe(token_);
    for (auto* hook : {&App::showLobbyList, &App::showLobbyMenu, &App::rebindLobbyLevel, &App::showMultiplayerMenu,
                       &App::showJoinPrivateLobby, &App::lobbyListBack})
      *hook = nullptr;
    App::lobbyListActive = nullptr;
    App::setSearchTokenAndPassword = nullptr;
    app->StopAllRoutines();
    game->StopAllRoutines();
    net->transport = nullptr;
  }

  bool Logged(const std::string& text) const {
    for (const auto& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  int Count(const std::vector<std::string>& calls, const std::string& call) const {
    int n = 0;
    for (const auto& c : calls) n += c == call;
    return n;
  }
  /// Frames until the state is `s` (false when it never comes).
  bool Reach(AppSate s) {
    FramesUntil([s] { return App::State() == s; });
    return App::State() == s;
  }
  /// A hosted session in its lobby.
  void HostInLobby() {
    app->HostGame({});
    ASSERT_TRUE(transport.startCallback);
    transport.startCallback("");
    ASSERT_TRUE(Reach(AppSate::ServerLobby));
  }
  /// The hash of the level that runs (0xDEAD without one).
  static uint32_t RunningHash() {
    Level* level = Game::currentLevel.Get();
    return level ? level->netHash : 0xDEAD;
  }

  Multiplayer::TestUtil::RecordingTransport transport;
  std::vector<std::string> lines, errors;
  engine::Log::Token token_ = 0;
};

}  // namespace floppet_test
