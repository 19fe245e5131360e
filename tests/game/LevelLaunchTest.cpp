// The level-launch routine shared by single play, hosting and joining: what it does before the
// load, the one-slot queue of transport callbacks, and the state lock held across its waits.
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <thread>

#include "game/CheatCodes.h"
#include "tests/game/AppFixture.h"

namespace floppet_test {
namespace {

// The whole recorded text has to match, arguments included: "FadeToBlack(0.2)" doesn't find a fade
// with another duration.
bool Called(const std::vector<std::string>& calls, const std::string& name) {
  return std::find(calls.begin(), calls.end(), name) != calls.end();
}

/// Whether another thread can take the state lock now (the main thread holding it re-entrantly
/// cannot tell).
bool LockFreeForOtherThreads() {
  // The async policy forces a real second thread. A deferred task would run inside get() on the
  // calling thread, where a re-entrant lock succeeds even while it is held. The probe's own lock
  // is released when the lambda returns, before get() hands back the result.
  return std::async(std::launch::async, [] {
           std::unique_lock lock(App::StateLock(), std::try_to_lock);
           return lock.owns_lock();
         }).get();
}

using LevelLaunch = AppFixture;

TEST_F(LevelLaunch, SinglePlayFromTheMenuFadesWaitsLoadsAndPlays) {
  App::SetState(AppSate::Menu);
  // Switched on first, so that the check below proves the launch switches it off.
  CheatCodes::cheatMode = true;
  app->LaunchSinglePlayer(0, 0);
  EXPECT_EQ(App::State(), AppSate::LoadLevel);
  EXPECT_TRUE(game->singleRun);
  EXPECT_FALSE(CheatCodes::cheatMode);
  EXPECT_TRUE(Called(MenuSystem::Calls(), "HideMenus"));
  EXPECT_TRUE(Called(MenuSystem::Calls(), "FadeOutActive"));
  // Masking before comparing requires every loading bit to be set and ignores other bits. After
  // the load the whole mask must be 0 again.
  EXPECT_EQ(net->ignoreDeltasMask & Multiplayer::NetGame::kIgnoreDeltasLoading, Multiplayer::NetGame::kIgnoreDeltasLoading);
  // Single play shows no progress dialog and no fade to black.
  EXPECT_TRUE(Dialogs::Calls().empty());
  EXPECT_FALSE(Called(MenuCameraEffects::Calls(), "FadeToBlack(0.2)"));
  // The 0.2 s wait (scaled time) comes before the load starts.
  Frames(5);
  EXPECT_EQ(game->state, GameState::Inactive);
  const int frames = FramesUntil([] { return App::State() == AppSate::PlayLevel; });
  EXPECT_LT(frames, 2000);
  EXPECT_EQ(game->currentLevelNumber, 0);
  EXPECT_TRUE(Called(MenuCameraEffects::Calls(), "FadeOut(1)"));
  EXPECT_EQ(net->ignoreDeltasMask, 0u);
  EXPECT_TRUE(LockFreeForOtherThreads());
}

// A single run needs both numbers to be 0: launching (3, 0) or (0, 2) leaves the flag false.
TEST_F(LevelLaunch, OnlyALaunchFromTheStartSetsTheSingleRun) {
  App::SetState(AppSate::Menu);
  game->singleRun = false;
  app->LaunchSinglePlayer(3, 0);
  EXPECT_FALSE(game->singleRun);
  // The first launch is still in its wait. Stopping it keeps it from loading level 3 underneath
  // the second launch.
  app->StopAllRoutines();
  App::SetState(AppSate::Menu);
  app->LaunchSinglePlayer(0, 2);
  EXPECT_FALSE(game->singleRun);
}

TEST_F(LevelLaunch, NextLevelFromPlayStartsAtOnce) {
  App::SetState(AppSate::PlayLevel);
  app->StartNextLevel(2, 0);
  EXPECT_EQ(App::State(), AppSate::LoadLevel);
  EXPECT_FALSE(Called(MenuSystem::Calls(), "FadeOutActive"));
  // One frame is enough to see the load begin, while the launch from the menu is still inactive
  // after five.
  Frames(1);
  EXPECT_EQ(game->state, GameState::LoadingLevel) << "no 0.2 s wait without a menu on screen";
  FramesUntil([] { return App::State() == AppSate::PlayLevel; });
  EXPECT_EQ(game->currentLevelNumber, 2);
}

TEST_F(LevelLaunch, HostLaunchFadesToBlackAndShowsProgress) {
  App::SetState(AppSate::ServerLobby);
  app->LaunchGame(1, 0, nullptr);
  EXPECT_EQ(App::State(), AppSate::ServerLoadLevel);
  EXPECT_TRUE(Called(MenuCameraEffects::Calls(), "FadeToBlack(0.2)"));
  EXPECT_TRUE(Called(Dialogs::Calls(), "ShowLoadLevelProgress(1)"));
  // The second launch starts from ServerPlayLevel and fades in 0.02 s instead of 0.2 s. The first
  // routine is stopped and the recorded camera calls are cleared, so the last check sees the
  // second launch alone.
  app->StopAllRoutines();
  MenuCameraEffects::ResetStatics();
  App::SetState(AppSate::ServerPlayLevel);
  app->LaunchGame(2, 0, nullptr);
  EXPECT_TRUE(Called(MenuCameraEffects::Calls(), "FadeToBlack(0.02)"));
}

TEST_F(LevelLaunch, TwoCallbacksQueuedDuringOneLoadOnlyTheLastRunsAfterCompletion) {
  App::SetState(AppSate::Menu);
  std::vector<std::string> ran;
  app->LaunchSinglePlayer(1, 0);
  app->QueueAfterLevelLoad([&] { ran.push_back("first"); });
  Frames(3);
  // The slot holds one callback, so this one replaces "first", which is dropped without being run.
  app->QueueAfterLevelLoad([&] {
    // It runs in the new state, after the launch's own completion.
    ran.push_back(std::string("second in ") + std::string(AppSateName(App::State())));
  });
  EXPECT_TRUE(ran.empty());
  FramesUntil([] { return App::State() == AppSate::PlayLevel; });
  Frames(2);
  // Comparing the whole list proves three things at once: the first callback never ran, the second
  // ran once, and it ran when the state was already PlayLevel.
  EXPECT_EQ(ran, std::vector<std::string>{"second in PlayLevel"});
  EXPECT_FALSE(app->queueAfterLevelLoad);
}

TEST_F(LevelLaunch, EnteringTheLoadingStateEmptiesTheQueue) {
  App::SetState(AppSate::Menu);
  bool ran = false;
  // Queued while still in the menu, so it belongs to no load. The launch enters LoadLevel and
  // drops it, which keeps a leftover callback from firing after an unrelated level.
  app->QueueAfterLevelLoad([&] { ran = true; });
  app->LaunchSinglePlayer(1, 0);
  FramesUntil([] { return App::State() == AppSate::PlayLevel; });
  EXPECT_FALSE(ran);
}

TEST_F(LevelLaunch, TheLockIsHeldAcrossTheWaitAndReleasedWhenTheRoutinesObjectDies) {
  App::SetState(AppSate::Menu);
  app->LaunchSinglePlayer(1, 0);
  Frames(2);  // inside the 0.2 s wait
  EXPECT_FALSE(LockFreeForOtherThreads()) << "the launch holds the state lock across its wait";
  // The lock lives in the suspended routine, so it has to go when the routine's object does. The
  // app is a component of this object, and nothing below may use it any more.
  engine.Destroy(app->GetObject());
  Frames(1);
  EXPECT_TRUE(LockFreeForOtherThreads()) << "destroying the routine's object released the lock";
}

TEST_F(LevelLaunch, ALevelThatCannotLoadLeavesToTheMenuWithTheDialog) {
  // The only level in the list names a scene that doesn't exist, so launching number 0 fails in
  // the load itself, after the wait.
  game->levels = {"NoSuchLevel"};
  App::SetState(AppSate::Menu);
  app->LaunchSinglePlayer(0, 0);
  FramesUntil([] { return App::State() == AppSate::Menu; });
  EXPECT_EQ(App::State(), AppSate::Menu);
  EXPECT_TRUE(Called(Dialogs::Calls(), "FailedToLoad(false)"));
  EXPECT_TRUE(Called(MenuSystem::Calls(), "ShowMainMenu(false, false)"));
  // The failure path has to release the lock as well, or other threads could never take it again.
  EXPECT_TRUE(LockFreeForOtherThreads());
}

}  // namespace
}  // namespace floppet_test
