// The application state machine: the (state x operation) table with its silent no-op cells
// (every operation acts only in the states it expects),
// the server and client ranges, and the state setter's trace line.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/game/AppFixture.h"
#include "tests/multiplayer/RecordingTransport.h"

namespace floppet_test {
namespace {

// The order follows the enum's numbers: offline states first, then the server states, then the
// client states. Three tests below loop over this list, so a state missing here drops out of the
// range, table and quit checks without a failure.
constexpr AppSate kAll[] = {
    AppSate::Startup,         AppSate::Menu,           AppSate::Customize,       AppSate::LoadLevel,
    AppSate::PlayLevel,       AppSate::ServerHost,     AppSate::ServerLoadLobby, AppSate::ServerLobby,
    AppSate::ServerLoadLevel, AppSate::ServerPlayLevel, AppSate::ClientJoin,     AppSate::ClientLoadLobby,
    AppSate::ClientLobby,     AppSate::ClientLoadLevel, AppSate::ClientWaitServerLoad, AppSate::ClientPlayLevel};

TEST(AppSate, ServerAndClientRanges) {
  // This test has no fixture to reset App, and the state is static, so it would otherwise begin
  // with whatever the previous test left.
  App::ResetStatics();
  for (AppSate s : kAll) {
    App::SetState(s);
    const int v = static_cast<int>(s);
    // The borders are compared as plain numbers, so inserting or reordering enum values shows up
    // here: ServerHost must be 5, the first server state, and ClientJoin must be 10, just past the
    // last one.
    EXPECT_EQ(App::IsServer(), v >= 5 && v <= 9) << AppSateName(s);
    EXPECT_EQ(App::IsClient(), v >= 10 && v <= 15) << AppSateName(s);
  }
  // 16 is one past the last state, ClientPlayLevel at 15, and checks the fallback name for a value
  // outside the enum.
  EXPECT_EQ(AppSateName(static_cast<AppSate>(16)), "Unknown");
  EXPECT_EQ(AppSateName(AppSate::ClientWaitServerLoad), "ClientWaitServerLoad");
}

// One row of the table. The expectation is a function of the starting state, so a single row
// covers all sixteen cells, including those where the call must change nothing.
struct Operation {
  const char* name;
  std::function<void(App&)> run;
  /// The state right after the call from `from` (the call's synchronous part).
  std::function<AppSate(AppSate from)> expected;
};

using AppTable = AppFixture;

TEST_F(AppTable, EveryOperationFromEveryState) {
  // Builds the expectation for an operation that acts in one state only. With Startup and Menu it
  // answers Menu for Startup, and PlayLevel for PlayLevel, as the state is handed back unchanged.
  // The two states are captured by value because the returned lambda outlives this call.
  auto onlyFrom = [](AppSate only, AppSate to) {
    return [only, to](AppSate from) { return from == only ? to : from; };
  };
  const std::vector<Operation> ops = {
      {"StartupFinished", [](App& a) { a.StartupFinished(); }, onlyFrom(AppSate::Startup, AppSate::Menu)},
      {"BeginMenuDev", [](App& a) { a.BeginMenuDev(); }, onlyFrom(AppSate::Startup, AppSate::Menu)},
      // Menu first, then the launch routine's first step takes it to LoadLevel.
      {"BeginLevel", [](App& a) { a.BeginLevel(); }, onlyFrom(AppSate::Startup, AppSate::LoadLevel)},
      {"EnterMenu", [](App& a) { a.EnterMenu(); }, [](AppSate) { return AppSate::Menu; }},
      {"KillGame", [](App& a) { a.KillGame(); }, [](AppSate) { return AppSate::Menu; }},
      {"EnterCustomization", [](App& a) { a.EnterCustomization({}); }, [](AppSate) { return AppSate::Customize; }},
      {"LeaveCustomization", [](App& a) { a.LeaveCustomization(); }, [](AppSate) { return AppSate::Menu; }},
      {"StartNextLevel", [](App& a) { a.StartNextLevel(2, 0); },
       [](AppSate from) {
         // Only whoever runs the level may advance it: the offline game goes to LoadLevel and the
         // host to ServerLoadLevel. A client in ClientPlayLevel stays where it is.
         if (from == AppSate::PlayLevel) return AppSate::LoadLevel;
         return from == AppSate::ServerPlayLevel ? AppSate::ServerLoadLevel : from;
       }},
      {"PauseLeave(instant)", [](App& a) { a.PauseLeave(true); },
       [](AppSate from) {
         // The instant form sends the host to the menu as well, which is where it differs from the
         // row below.
         return from == AppSate::PlayLevel || from == AppSate::ServerPlayLevel || from == AppSate::ClientPlayLevel
                    ? AppSate::Menu
                    : from;
       }},
      {"PauseLeave", [](App& a) { a.PauseLeave(false); },
       [](AppSate from) {
         // The host takes everybody back to the lobby; everything else leaves to the menu.
         if (from == AppSate::ServerPlayLevel) return AppSate::ServerLoadLobby;
         return from == AppSate::PlayLevel || from == AppSate::ClientPlayLevel ? AppSate::Menu : from;
       }},
      {"Initialize", [](App& a) { a.Initialize(); }, [](AppSate from) { return from; }},
      // Without a transport the host attempt fails at once: through ServerHost back to Menu.
      {"HostGame", [](App& a) { a.HostGame({}); }, [](AppSate from) { return from; }},
      {"BeginJoin", [](App& a) { a.BeginJoin(); }, onlyFrom(AppSate::Menu, AppSate::ClientJoin)},
      {"CancelConnect", [](App& a) { a.CancelConnect(); }, onlyFrom(AppSate::ClientJoin, AppSate::Menu)},
      {"OnHostGameSuccess", [](App& a) { a.OnHostGameSuccess(); }, onlyFrom(AppSate::ServerHost, AppSate::ServerLoadLobby)},
      {"OnHostGameFail", [](App& a) { a.OnHostGameFail("-"); }, onlyFrom(AppSate::ServerHost, AppSate::Menu)},
      {"OnConnectFail", [](App& a) { a.OnConnectFail("LobbyFull"); }, onlyFrom(AppSate::ClientJoin, AppSate::Menu)},
      {"OnConnectFailVersion", [](App& a) { a.OnConnectFailVersion("9"); }, onlyFrom(AppSate::ClientJoin, AppSate::Menu)},
      {"OnRequestLoadLevel(lobby)", [](App& a) { a.OnRequestLoadLevel(0, false, 0); },
       [](AppSate from) {
         // Loads queue themselves; the lobby stays the lobby; other client states load it.
         if (from == AppSate::ClientJoin || from == AppSate::ClientWaitServerLoad || from == AppSate::ClientPlayLevel)
           return AppSate::ClientLoadLobby;
         // Besides the server and offline states, this keeps ClientLobby, ClientLoadLobby and
         // ClientLoadLevel as they are.
         return from;
       }},
      {"OnRequestLoadLevel(level)", [](App& a) { a.OnRequestLoadLevel(1, true, 7); },
       [](AppSate from) {
         // Unlike the lobby request above, a level request also moves a client out of ClientLobby,
         // so that state joins the list.
         if (from == AppSate::ClientJoin || from == AppSate::ClientLobby || from == AppSate::ClientWaitServerLoad ||
             from == AppSate::ClientPlayLevel)
           return AppSate::ClientLoadLevel;
         return from;
       }},
      {"StopServer", [](App& a) { a.StopServer(); }, onlyFrom(AppSate::ServerLobby, AppSate::Menu)},
      {"LeaveLobby", [](App& a) { a.LeaveLobby(); }, onlyFrom(AppSate::ClientLobby, AppSate::Menu)},
      {"ChangeLobbyLevel", [](App& a) { a.ChangeLobbyLevel(2); }, [](AppSate from) { return from; }},
      {"StartGameServer", [](App& a) { a.StartGameServer(1); }, onlyFrom(AppSate::ServerLobby, AppSate::ServerLoadLevel)},
      {"NextLevelServer", [](App& a) { a.NextLevelServer(1, 0); },
       onlyFrom(AppSate::ServerPlayLevel, AppSate::ServerLoadLevel)},
      {"LevelLoadedServer(no hash)", [](App& a) { a.LevelLoadedServer(1, 0xDEAD); },
       onlyFrom(AppSate::ServerLoadLevel, AppSate::Menu)},
  };
  for (const Operation& op : ops) {
    for (AppSate from : kAll) {
      App::SetState(from);
      // All cells share one App, so level numbers left by an earlier operation are cleared;
      // otherwise a call could take a level for already loading or loaded and the result would
      // depend on the row order.
      app->loadingLevel = app->loadedLevel = app->serverLoadedLevel = App::kNoLevel;
      op.run(*app);
      // No frame runs between the call and this check, so only what the operation does before
      // returning is judged. BeginLevel must therefore already stand at LoadLevel.
      EXPECT_EQ(App::State(), op.expected(from)) << op.name << " from " << AppSateName(from);
      // Routines begun by the call are dropped on both objects, so none is still pending when the
      // next cell sets its own starting state.
      app->StopAllRoutines();
      game->StopAllRoutines();
    }
  }
}

// SetUp still builds the whole game root, but skips App's Initialize, leaving the test to make
// that call itself from a chosen state.
class AppNotStarted : public AppFixture {
  bool StartServices() const override { return false; }
};

TEST_F(AppNotStarted, InitializeStartsTheServicesOnlyInStartup) {
  // The call outside Startup comes first: once the services were running, a call that wrongly
  // started them again could not be told from one that did nothing.
  App::SetState(AppSate::Menu);
  app->Initialize();
  EXPECT_FALSE(Dependencies::IsInitialized<App>());
  App::SetState(AppSate::Startup);
  app->Initialize();
  EXPECT_TRUE(Dependencies::IsInitialized<App>());
  EXPECT_TRUE(Multiplayer::NetGame::isLocal);
  EXPECT_FALSE(Multiplayer::NetGame::isServer);
  EXPECT_EQ(Dependencies::Get<IDependency>(), static_cast<IDependency*>(app));
  EXPECT_EQ(App::State(), AppSate::Startup) << "Initialize changes no state";
}

TEST_F(AppTable, EnterMenuLoadsTheEmptySceneAsTheStateAsks) {
  // The two flags tell three behaviours apart: false and false means no load, true and true a load
  // finished inside the call, false and true a load that finishes during later frames.
  struct Case {
    AppSate from;
    bool markerGoneAtOnce;
    bool markerGoneLater;
  };
  const Case cases[] = {
      {AppSate::Menu, false, false},       // nothing happens
      {AppSate::Startup, false, false},    // menu without a scene load
      {AppSate::LoadLevel, true, true},    // synchronous load
      {AppSate::PlayLevel, false, true},   // background load
      {AppSate::Customize, false, true},
      {AppSate::ClientJoin, true, true},
  };
  for (const Case& c : cases) {
    // The marker is an ordinary scene object, so replacing the scene destroys it, while the game
    // root is kept across loads. Its disappearance is the evidence of a load.
    engine::Object& marker = engine.CreateObject("Marker");
    engine::Ref<engine::Object> ref(&marker);
    App::SetState(c.from);
    // 5 stands for a level still remembered. A path that loads the scene must turn it into -1, and
    // a path without a load must leave it alone.
    game->currentLevelNumber = 5;
    app->EnterMenu();
    EXPECT_EQ(App::State(), AppSate::Menu);
    EXPECT_EQ(!ref, c.markerGoneAtOnce) << AppSateName(c.from);
    // A background load has no fixed length, so this waits until the marker goes, for at most 2000
    // frames. Where no load is expected, ten frames give a stray one the chance to show itself.
    if (c.markerGoneLater) FramesUntil([&] { return !ref; });
    else Frames(10);
    EXPECT_EQ(!ref, c.markerGoneLater) << AppSateName(c.from);
    EXPECT_EQ(game->currentLevelNumber, c.markerGoneLater ? -1 : 5) << AppSateName(c.from);
    EXPECT_EQ(game->state, GameState::Inactive);
    // Without a load the marker survives, and is removed here so that the next case starts with
    // just its own.
    if (ref) engine.DestroyImmediate(*ref);
  }
}

TEST_F(AppTable, StateSetterTracesWhileNetlogIsOn) {
  engine::LogCapture log;
  App::SetState(AppSate::Menu);
  EXPECT_FALSE(log.Contains("[NETLOG]"));
  Multiplayer::NetGame::netlog = true;
  App::SetState(AppSate::ServerLobby);
  EXPECT_TRUE(log.Contains("[NETLOG] AppState set: ServerLobby"));
}

TEST_F(AppTable, WrongStateDiagnosticsNameStateSiteAndStack) {
  engine::LogCapture log;
  App::SetState(AppSate::ClientLobby);
  App::AssertState(7);
  App::WarnState(8);
  // This has to be an assertion that stops the test, because the lines below index both entries.
  // Exactly two also means that setting the state logged nothing.
  ASSERT_EQ(log.Entries().size(), 2u);
  EXPECT_EQ(log.Entries()[0].level, engine::LogLevel::Error);
  EXPECT_EQ(log.Entries()[1].level, engine::LogLevel::Warning);
  // Searching backwards from position 0 can match only at the start, so this is a prefix check;
  // the stack trace after the newline varies and is left out.
  EXPECT_EQ(log.Entries()[0].text.rfind("Wrong state ClientLobby (site=7)\n", 0), 0u) << log.Entries()[0].text;
  // The trace names the test body that called it.
  EXPECT_NE(log.Entries()[1].text.find("WrongStateDiagnosticsNameStateSiteAndStack"), std::string::npos)
      << log.Entries()[1].text;
}

// Quitting ends a session cleanly for the others: a host closes it, a client leaves it, and the
// offline game (and every state outside a session) asks nothing of the transport.
TEST_F(AppTable, QuittingStopsAHostedSessionAndLeavesAJoinedOne) {
  Multiplayer::TestUtil::RecordingTransport transport;
  // The transport is a local that net merely points to. It dies before the fixture's members do,
  // so the pointer is cleared at the end of the test.
  net->transport = &transport;
  auto count = [&](const char* call) { return std::count(transport.calls.begin(), transport.calls.end(), call); };
  for (AppSate s : kAll) {
    // The counts below are per state, so calls recorded for the previous state must not remain.
    transport.calls.clear();
    App::SetState(s);
    app->OnAppQuit();
    const int v = static_cast<int>(s);
    EXPECT_EQ(count("StopServer"), v >= 5 && v <= 9 ? 1 : 0) << AppSateName(s);
    EXPECT_EQ(count("LeaveGame"), v >= 10 && v <= 15 ? 1 : 0) << AppSateName(s);
  }
  // The same through the engine's quit, which reaches App once however often it is asked.
  transport.calls.clear();
  App::SetState(AppSate::ClientPlayLevel);
  Frames(1);
  engine.Quit();
  engine.Quit();
  EXPECT_EQ(count("LeaveGame"), 1);
  EXPECT_EQ(count("StopServer"), 0);
  net->transport = nullptr;
}

}  // namespace
}  // namespace floppet_test
