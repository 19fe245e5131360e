// The host's side of a session: hosting only from the menu, the lobby routine with its scene,
// the joinable rule, starting levels for everybody and confirming them by their hash, and the
// lobby scene's controller.
#include <gtest/gtest.h>

#include <memory>

#include "character/Floppet.h"
#include "core/save/Options.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "menus/LobbyLevelBoard.h"
#include "multiplayer/NetHost.h"
#include "tests/game/SessionFlowFixture.h"

namespace floppet_test {
namespace {

using Multiplayer::NetGame;
using HostingFlow = SessionFlow;

// The fixture's transport records calls and does not answer by itself here, so hosting stays in
// ServerHost and the second HostGame arrives while the first is still under way. The call log
// accumulates over the test: zero starts after the five refused states, then exactly one start and
// one progress dialog after two calls from the menu onward.
TEST_F(HostingFlow, HostingStartsOnlyFromTheMenuAndASecondCallWhileItRunsIsIgnored) {
  for (AppSate s : {AppSate::Startup, AppSate::PlayLevel, AppSate::Customize, AppSate::ServerLobby, AppSate::ClientLobby}) {
    App::SetState(s);
    app->HostGame({});
    EXPECT_EQ(App::State(), s) << AppSateName(s);
  }
  EXPECT_EQ(Count(transport.calls, "StartServer"), 0);
  App::SetState(AppSate::Menu);
  app->HostGame({});
  EXPECT_EQ(App::State(), AppSate::ServerHost);
  app->HostGame({});
  EXPECT_EQ(App::State(), AppSate::ServerHost);
  EXPECT_EQ(Count(transport.calls, "StartServer"), 1);
  EXPECT_EQ(Count(Dialogs::Calls(), "ShowHostServerProgress"), 1);
}

TEST_F(HostingFlow, TheLobbyRoutineLoadsTheLobbyThenEntersItAndRunsTheQueueLast) {
  app->HostGame({});
  // The start callback is invoked by hand and no frame runs before the next checks, so they see
  // what the callback does synchronously.
  transport.startCallback("");
  // At once: the loading state, deltas held back, the progress shown.
  EXPECT_EQ(App::State(), AppSate::ServerLoadLobby);
  // Here one bit of the mask is tested, while the check after the lobby is reached wants the whole
  // mask back at zero.
  EXPECT_NE(net->ignoreDeltasMask & NetGame::kIgnoreDeltasLoading, 0u);
  EXPECT_EQ(Count(Dialogs::Calls(), "ShowLoadLevelProgress(57005)"), 1);
  // A report that arrives during the load waits for the lobby.
  AppSate ranIn = AppSate::Startup;
  // ranIn begins as Startup, a state this flow does not pass through, so a callback that did not
  // run fails the comparison just as one that ran too early would.
  app->QueueAfterLevelLoad([&] { ranIn = App::State(); });
  ASSERT_TRUE(Reach(AppSate::ServerLobby));
  EXPECT_EQ(ranIn, AppSate::ServerLobby);
  // The queue must be empty after it has run, or the same callback would still be held for the
  // next load.
  EXPECT_FALSE(app->queueAfterLevelLoad);
  EXPECT_EQ(net->ignoreDeltasMask, 0u);
  EXPECT_EQ(NetGame::currentLevelInstanceID, NetGame::nextLevelInstanceID);
  EXPECT_EQ(game->state, GameState::Inactive);
  EXPECT_EQ(engine.ActiveScene().Name(), "Lobby");
  ASSERT_FALSE(transport.joinable.empty());
  EXPECT_TRUE(transport.joinable.back()) << "an open lobby takes players";
  // The lobby's controller renders through the lobby camera and hides the progress.
  ASSERT_NE(MultiplayerLobbyController::instance, nullptr);
  EXPECT_TRUE(MultiplayerLobbyController::instance->uiVisible);
  EXPECT_GE(Count(Dialogs::Calls(), "HideProgress(0)"), 1);
  EXPECT_FALSE(Logged("Exiting wrong app state"));
}

TEST_F(HostingFlow, ALobbyLoadThatFindsTheStateChangedSaysSoAndStillEntersTheLobby) {
  app->HostGame({});
  transport.startCallback("");
  // The state is changed after the load has begun. The routine logs the state it found, then sets
  // ServerLobby regardless, which is why Reach still succeeds.
  App::SetState(AppSate::Menu);
  ASSERT_TRUE(Reach(AppSate::ServerLobby));
  EXPECT_TRUE(Logged("Exiting wrong app state (Menu)"));
}

TEST_F(HostingFlow, ALobbySceneThatCannotBeLoadedLeavesTheSessionGoingWhereItIs) {
  // lobbyLevel is static and outlives this test, so it is put back at the end. Reach is checked
  // with EXPECT, since an ASSERT would return before that restore.
  NetGame::lobbyLevel = "NoSuchLobby";
  app->HostGame({});
  transport.startCallback("");
  EXPECT_TRUE(Reach(AppSate::ServerLobby));
  EXPECT_TRUE(Logged("the lobby scene \"NoSuchLobby\" could not be loaded"));
  NetGame::lobbyLevel = "Lobby";
}

TEST_F(HostingFlow, JoinableFollowsPlayerCountPrivacyStateAndJoinInProgress) {
  // The host takes a seat besides the clients: 3 clients of 4 is full, 2 of 4 leaves one seat, 1
  // of 2 is full. Two conditions must both hold. A friendly session needs a free seat, while a
  // public one does not. A level that is starting or being played needs join in progress to be
  // nonzero, and that setting does not open a full friendly session.
  struct Case {
    int clients, maxPlayers;
    bool friendly;
    AppSate state;
    bool starting;
    int joinInProgress;
    bool joinable;
  } cases[] = {
      {1, 4, false, AppSate::ServerLobby, false, 0, true},
      {3, 4, true, AppSate::ServerLobby, false, 1, false},   // full and private
      {3, 4, false, AppSate::ServerLobby, false, 0, true},   // full but public: kept joinable
      {2, 4, true, AppSate::ServerLobby, false, 0, true},    // private with room
      {1, 4, false, AppSate::ServerLobby, true, 0, false},   // starting a level: join in progress
      {1, 4, false, AppSate::ServerLobby, true, 1, true},
      {1, 4, false, AppSate::ServerPlayLevel, false, 0, false},
      {1, 4, false, AppSate::ServerPlayLevel, false, 1, true},
      {3, 4, true, AppSate::ServerPlayLevel, false, 1, false},
      {1, 2, true, AppSate::ServerLobby, false, 1, false},   // two of two
  };
  NetGame::isServer = true;
  // allclients holds raw pointers and this vector owns the objects behind them. The pointers are
  // therefore cleared before the owners, both at the start of each case and before the vector goes
  // out of scope.
  std::vector<std::unique_ptr<Multiplayer::NetHost>> hosts;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.clients << "/" << c.maxPlayers << " friendly " << c.friendly << " "
                                    << AppSateName(c.state) << " starting " << c.starting << " jip " << c.joinInProgress);
    net->allclients.clear();
    hosts.clear();
    for (int i = 0; i < c.clients; ++i) {
      hosts.push_back(std::make_unique<Multiplayer::NetHost>("c" + std::to_string(i), "c"));
      net->allclients.push_back(hosts.back().get());
    }
    Options::SetLobbyMaxPlayers(c.maxPlayers);
    Options::SetLobbyJoinInProgress(c.joinInProgress);
    NetGame::friendly = c.friendly;
    App::SetState(c.state);
    // Cleared after the setup, so comparing with a one-element vector proves that this single call
    // reported exactly once and with the value it returned.
    transport.joinable.clear();
    EXPECT_EQ(app->UpdateJoinable(c.starting), c.joinable);
    EXPECT_EQ(transport.joinable, std::vector<bool>{c.joinable}) << "handed to the transport";
  }
  net->allclients.clear();
  NetGame::isServer = false;
  transport.joinable.clear();
  EXPECT_FALSE(app->UpdateJoinable(false));
  EXPECT_TRUE(transport.joinable.empty()) << "only a host decides";
}

TEST_F(HostingFlow, ALevelWithoutAHashEndsTheSessionWithLevelNotNetReady) {
  // Both values count as no usable hash: zero and 0xDEAD must each end the session in the same
  // way.
  for (uint32_t hash : {0u, 0xDEADu}) {
    SCOPED_TRACE(hash);
    App::SetState(AppSate::Menu);
    HostInLobby();
    // Dialog calls and errors are emptied once hosting is done, so the counts of one belong to
    // this round's failure and not to the round before.
    Dialogs::ResetStatics();
    errors.clear();
    // The loading state is set by hand and the completion handler called directly, so no level
    // scene has to load to try a chosen hash.
    App::SetState(AppSate::ServerLoadLevel);
    app->LevelLoadedServer(1, hash);
    EXPECT_EQ(App::State(), AppSate::Menu);
    EXPECT_FALSE(NetGame::isServer) << "the session is stopped";
    EXPECT_EQ(errors, std::vector<std::string>{"LevelNotNetReady"});
    EXPECT_EQ(Count(Dialogs::Calls(), "CreateServerFailed(LevelNotNetReady)"), 1);
    EXPECT_NE(net->currentLevelHash, hash == 0 ? 1u : hash) << "never confirmed";
  }
}

TEST_F(HostingFlow, StartingALevelLoadsItForEverybodyAndConfirmsItsHash) {
  HostInLobby();
  // The state, the announcement and the release of the lobby controller all happen within this
  // call. The hash stays zero until the load finishes and the level can supply its own.
  app->StartGameServer(0);
  EXPECT_EQ(App::State(), AppSate::ServerLoadLevel);
  EXPECT_TRUE(net->currentLevelStarted);
  EXPECT_EQ(net->currentLevelHash, 0u) << "announced as loading";
  EXPECT_EQ(MultiplayerLobbyController::instance, nullptr) << "the lobby let go";
  ASSERT_TRUE(Reach(AppSate::ServerPlayLevel));
  EXPECT_EQ(engine.ActiveScene().Name(), "Intro");
  // Ruling out the refused value first keeps the next check from passing on two equal but unusable
  // hashes.
  EXPECT_NE(RunningHash(), 0xDEADu);
  EXPECT_EQ(net->currentLevelHash, RunningHash()) << "confirmed with the level's own hash";
  EXPECT_TRUE(net->currentLevelStarted) << "and as started: a client joining now plays it";
  // Moving on mid-play: the next level, announced as loading again. A level scene without a
  // Level has no hash, so the session ends.
  app->StartNextLevel(1, 0);
  EXPECT_EQ(App::State(), AppSate::ServerLoadLevel);
  EXPECT_EQ(net->currentLevel, 1u);
  // The wait is for leaving the loading state, not for reaching play, because this load is
  // expected to end in the menu.
  FramesUntil([] { return App::State() != AppSate::ServerLoadLevel; });
  EXPECT_EQ(App::State(), AppSate::Menu);
  EXPECT_EQ(Count(Dialogs::Calls(), "CreateServerFailed(LevelNotNetReady)"), 1);
}

TEST_F(HostingFlow, TheHostTakesEverybodyBackToTheLobbyAndStopsFromThere) {
  HostInLobby();
  app->StartGameServer(0);
  ASSERT_TRUE(Reach(AppSate::ServerPlayLevel));
  // Leaving during play returns the host to the lobby without ending the session. The single
  // StopServer counted at the end confirms it, as a stop here would make two.
  app->PauseLeave(false);
  EXPECT_EQ(App::State(), AppSate::ServerLoadLobby);
  EXPECT_FALSE(net->currentLevelStarted) << "the clients are told: the lobby";
  ASSERT_TRUE(Reach(AppSate::ServerLobby));
  EXPECT_EQ(engine.ActiveScene().Name(), "Lobby");
  int multiplayerMenus = 0;
  // Installed just before stopping, so the count covers only the menu that StopServer opens.
  App::showMultiplayerMenu = [&] { ++multiplayerMenus; };
  app->StopServer();
  EXPECT_EQ(App::State(), AppSate::Menu);
  EXPECT_EQ(multiplayerMenus, 1);
  EXPECT_FALSE(NetGame::isServer);
  EXPECT_EQ(Count(transport.calls, "StopServer"), 1);
}

TEST_F(HostingFlow, TheConsoleStartsALevelOnlyOnAHostAndOnlyALevelTheGameHas) {
  Shell::RawInvoke("startlevel 0");
  EXPECT_EQ(App::State(), AppSate::Menu) << "not hosting";
  HostInLobby();
  // These are a missing number, an index without a level, text that is no number, and a negative
  // index. A valid command changes the state at once, so checking without running a frame is
  // enough to show a refusal.
  for (const char* bad : {"startlevel", "startlevel 2", "startlevel x", "startlevel -1"}) {
    Shell::RawInvoke(bad);
    EXPECT_EQ(App::State(), AppSate::ServerLobby) << bad;
  }
  // A campaign level still to come keeps its number and cannot be started.
  const std::string level1 = game->levels[1];
  // The entry is emptied, not erased, so the index stays within the list and the refusal comes
  // from the missing scene name. It is restored because level 1 is started further down.
  game->levels[1].clear();
  Shell::RawInvoke("startlevel 1");
  EXPECT_EQ(App::State(), AppSate::ServerLobby) << "a level still to come";
  game->levels[1] = level1;
  Shell::RawInvoke("startlevel 0");
  EXPECT_EQ(App::State(), AppSate::ServerLoadLevel);
  ASSERT_TRUE(Reach(AppSate::ServerPlayLevel));
  Shell::RawInvoke("startlevel 1");
  EXPECT_EQ(App::State(), AppSate::ServerLoadLevel) << "mid-play: on to the next";
  EXPECT_EQ(net->currentLevel, 1u);
}

TEST_F(HostingFlow, TheLobbyRescuesFallenFiguresOnTheHostOnly) {
  HostInLobby();
  engine::Object& o = engine.CreateObject("Figure");
  engine.DontDestroyOnLoad(o);  // as players' figures are
  Floppet* figure = &o.AddComponent<Floppet>();
  struct Case {
    bool server;
    float y;
    bool rescued;
  } cases[] = {{true, -50.1f, true}, {true, -49.9f, false}, {false, -80.0f, false}};
  // The first two heights bracket the limit, which lies between -49.9 and -50.1. The third is far
  // below it but off the host, where the figure is left alone.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.server << " " << c.y);
    NetGame::isServer = c.server;
    // Reset for each case, because the first rescue leaves the figure Unconscious and the next
    // case would otherwise read that old state.
    figure->state = FloppetState::Walk;
    figure->GetTransform().SetPosition({3, c.y, 4});
    // One frame is enough for a rescue. The figure may move a little within it, so the position
    // checks use tolerances.
    Frames(1);
    EXPECT_EQ(figure->state == FloppetState::Unconscious, c.rescued);
    const engine::Vector3 p = figure->GetTransform().Position();
    if (c.rescued) {
      EXPECT_GT(p.y, -1.0f) << "back at the origin, dropping onto the pad";
      EXPECT_NEAR(p.x, 0.0f, 0.5f);
      EXPECT_NEAR(p.z, 0.0f, 0.5f);
    } else {
      EXPECT_LT(p.y, -49.0f);
      EXPECT_NEAR(p.x, 3.0f, 0.5f);
    }
  }
  // The last case cleared this flag while the hosted session still exists, so it is set again
  // before the test ends.
  NetGame::isServer = true;
}

TEST_F(HostingFlow, TheLevelBoardNamesTheChosenLevel) {
  HostInLobby();
  auto* board = engine.FindObjectOfType<LobbyLevelBoard>();
  ASSERT_NE(board, nullptr);
  app->ChangeLobbyLevel(0);
  // The board takes up the new choice during a frame, so its text is read after one has run.
  Frames(1);
  ASSERT_TRUE(board->text);
  // The board is compared with Caption, and Caption with the translated level name, so together
  // they tie the shown text to the level. Level 7 checks the fallback to the number.
  EXPECT_EQ(board->text->GetText(), LobbyLevelBoard::Caption(0));
  EXPECT_NE(LobbyLevelBoard::Caption(0).find(Dialogs::T("LEVEL/Intro")), std::string::npos);
  EXPECT_NE(LobbyLevelBoard::Caption(7).find("7"), std::string::npos) << "a level the game does not have: its number";
}

}  // namespace
}  // namespace floppet_test
