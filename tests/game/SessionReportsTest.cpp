// What App does with the session game's reports: a host attempt's success and failure, a failed
// join by its key, and a shutdown of the session middleware nobody asked for, by state.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "multiplayer/NetSessionHooks.h"
#include "tests/game/AppFixture.h"

namespace floppet_test {
namespace {

class SessionReports : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    token_ = engine::Log::Subscribe([this](const engine::LogEntry& e) {
      if (e.level == engine::LogLevel::Error) errors.push_back(e.text);
      lines.push_back(e.text);
    });
  }
  void TearDown() override {
    engine::Log::Unsubscribe(token_);
    App::showLobbyList = nullptr;
  }
  bool Logged(const std::string& text) const {
    for (const auto& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> DialogsShown() const {
    std::vector<std::string> shown;
    for (const auto& c : Dialogs::Calls())
      if (c.rfind("Show", 0) != 0 && c.rfind("HideProgress", 0) != 0) shown.push_back(c);
    return shown;
  }
  void Start(AppSate s) {
    Dialogs::ResetStatics();
    errors.clear();
    lines.clear();
    App::SetState(s);
  }

  std::vector<std::string> errors, lines;
  engine::Log::Token token_ = 0;
};

TEST_F(SessionReports, TheHostsResultReachesTheApplication) {
  struct Case {
    const char* error;
    AppSate after;
    std::vector<std::string> dialogs;
    const char* logged;  ///< the error line, or null for none
    bool mainMenu;       ///< the main menu comes at once, the old screen hidden without a fade
  } cases[] = {
      {nullptr, AppSate::ServerLobby, {}, nullptr, false},  // success
      {"!", AppSate::Menu, {}, nullptr, true},
      {"", AppSate::Menu, {"CreateServerFailed()"}, "OnHostGameFail Error = null", false},
      {"-", AppSate::Menu, {"CreateServerFailed(-)"}, "OnHostGameFail Error = -", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error ? c.error : "success");
    Start(AppSate::ServerHost);
    const size_t menuCalls = MenuSystem::Calls().size();
    // Through the session game's hooks, as NetGame reports.
    if (c.error) Multiplayer::NetSessionHooks::onHostGameFail(c.error);
    else Multiplayer::NetSessionHooks::onHostGameSuccess();
    // Success enters the lobby once its scene has loaded.
    FramesUntil([] { return App::State() != AppSate::ServerLoadLobby; });
    EXPECT_EQ(App::State(), c.after);
    EXPECT_EQ(DialogsShown(), c.dialogs);
    const std::vector<std::string> calls(MenuSystem::Calls().begin() + static_cast<std::ptrdiff_t>(menuCalls),
                                         MenuSystem::Calls().end());
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "ShowMainMenu(false, true)"), c.mainMenu ? 1 : 0);
    if (c.logged) {
      EXPECT_EQ(errors, std::vector<std::string>{c.logged});
    } else {
      EXPECT_TRUE(errors.empty()) << errors.front();
    }
  }
}

TEST_F(SessionReports, AFailedJoinGoesSilentlyBackToTheListOrShowsItsKey) {
  struct Case {
    const char* key;
    bool lobbyList;
    std::vector<std::string> dialogs;
  } cases[] = {
      {"!", false, {}},
      {"&", true, {}},
      {"CONNECTIONLOST.IncorrectPassword", false, {"ConnectionFailed(CONNECTIONLOST.IncorrectPassword)"}},
      {"CONNECTIONLOST.InvalidPlayerInfo", false, {"ConnectionFailed(CONNECTIONLOST.InvalidPlayerInfo)"}},
      {"CONNECTIONLOST.DuplicatePlayerID", false, {"ConnectionFailed(CONNECTIONLOST.DuplicatePlayerID)"}},
      {"CONNECTIONLOST.Description", false, {"ConnectionFailed(CONNECTIONLOST.Description)"}},
      {"LobbyFull", false, {"ConnectionFailed(LobbyFull)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Start(AppSate::ClientJoin);
    int lists = 0;
    App::showLobbyList = [&] { ++lists; };
    Multiplayer::NetSessionHooks::onConnectFail(c.key);
    EXPECT_EQ(App::State(), AppSate::Menu);
    EXPECT_EQ(lists, c.lobbyList ? 1 : 0);
    EXPECT_EQ(DialogsShown(), c.dialogs);
    const bool shown = !c.dialogs.empty();
    EXPECT_EQ(errors.size(), shown ? 1u : 0u) << "only a shown failure is logged";
  }
  // The dialog shows the text under "MULTIPLAYER/", or the key itself when there is none.
  EXPECT_EQ(Dialogs::ErrorToString("CONNECTIONLOST.IncorrectPassword"), Dialogs::T("MULTIPLAYER/CONNECTIONLOST.IncorrectPassword"));
  EXPECT_EQ(Dialogs::ErrorToString("NoSuchKey.Anywhere"), "NoSuchKey.Anywhere");
}

TEST_F(SessionReports, AnUnexpectedShutdownFollowsTheStateTable) {
  struct Case {
    AppSate state;
    bool ordinaryReason;
    AppSate after;
    bool dialog;
    bool loadLine;  ///< "Shutdown during lobby / level load" logged
  } cases[] = {
      {AppSate::ServerLobby, false, AppSate::Menu, true, false},
      {AppSate::ServerLobby, true, AppSate::Menu, true, false},
      {AppSate::ClientLobby, false, AppSate::Menu, true, false},
      {AppSate::ServerLoadLevel, true, AppSate::ServerLoadLevel, false, true},
      {AppSate::ClientLoadLevel, true, AppSate::ClientLoadLevel, false, true},
      {AppSate::ServerLoadLobby, true, AppSate::ServerLoadLobby, false, true},
      {AppSate::ClientLoadLobby, true, AppSate::ClientLoadLobby, false, true},
      {AppSate::ServerLoadLevel, false, AppSate::Menu, true, true},
      {AppSate::ClientLoadLobby, false, AppSate::Menu, true, true},
      {AppSate::ServerPlayLevel, false, AppSate::Menu, true, false},
      {AppSate::ClientPlayLevel, true, AppSate::Menu, true, false},
      {AppSate::ClientWaitServerLoad, false, AppSate::Menu, true, false},
      // A level loading alone is no lobby or level load of a session.
      {AppSate::LoadLevel, true, AppSate::Menu, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(AppSateName(c.state)) + (c.ordinaryReason ? " ordinary" : " lost"));
    Start(c.state);
    Multiplayer::NetGame::isNetStarting = true;
    app->OnUnexpectedShutdown(c.ordinaryReason);
    EXPECT_EQ(App::State(), c.after);
    EXPECT_EQ(DialogsShown(), c.dialog ? std::vector<std::string>{"NetworkingConnectionLost(false)"} : std::vector<std::string>{});
    EXPECT_EQ(Logged("[SKIFF] Shutdown during lobby / level load"), c.loadLine);
    EXPECT_TRUE(Logged("(app state: " + std::string(AppSateName(c.state)) + ")"));
    if (c.dialog) {
      EXPECT_FALSE(Multiplayer::NetGame::isNetStarting);
      EXPECT_FALSE(Multiplayer::NetGame::isNetStarted);
      EXPECT_TRUE(Multiplayer::NetGame::isLocal) << "back to the offline game";
    }
  }
}

// A lost connection leaves a level only where one is played or awaited; from a lobby the player
// just goes back to the menu, and the single-run record is not ended by it.
TEST_F(SessionReports, ALostConnectionLeavesTheLevelOnlyFromPlay) {
  const std::pair<AppSate, bool> cases[] = {
      {AppSate::PlayLevel, true},    {AppSate::ClientPlayLevel, true}, {AppSate::ServerPlayLevel, true},
      {AppSate::ClientWaitServerLoad, true}, {AppSate::ClientLobby, false}, {AppSate::ServerLobby, false},
  };
  for (const auto& [state, leaves] : cases) {
    SCOPED_TRACE(AppSateName(state));
    Start(state);
    game->singleRun = true;
    Multiplayer::NetSessionHooks::onLostConnection(true);
    EXPECT_EQ(App::State(), AppSate::Menu);
    EXPECT_EQ(game->singleRun, !leaves);
  }
}

// The hooks and the instance belong to the newest App: an older one going leaves them.
TEST_F(SessionReports, OnlyTheLiveAppTakesItsHooksAlongWhenDestroyed) {
  engine::Object& second = engine.CreateObject("SecondRoot");
  App& newer = second.AddComponent<App>();
  ASSERT_EQ(App::instance, &newer);
  engine.DestroyImmediate(*app);
  app = nullptr;
  EXPECT_EQ(App::instance, &newer);
  EXPECT_TRUE(Multiplayer::NetSessionHooks::onLostConnection) << "the hooks stay";
  engine.DestroyImmediate(second);
  EXPECT_EQ(App::instance, nullptr);
  EXPECT_FALSE(Multiplayer::NetSessionHooks::onLostConnection) << "nothing reaches a destroyed App";
}

TEST_F(SessionReports, ALostConnectionShowsTheLostOrKickedDialogUnlessSuppressed) {
  struct Case {
    bool suppress, kicked;
    std::vector<std::string> dialogs;
  } cases[] = {
      {false, false, {"ConnectionLost(false)"}},
      {false, true, {"ConnectionKicked(false)"}},
      {true, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.suppress) + std::to_string(c.kicked));
    Start(AppSate::ClientLobby);
    net->wasKicked = c.kicked;
    Multiplayer::NetSessionHooks::onLostConnection(c.suppress);
    EXPECT_EQ(App::State(), AppSate::Menu);
    EXPECT_EQ(DialogsShown(), c.dialogs);
  }
}

}  // namespace
}  // namespace floppet_test
