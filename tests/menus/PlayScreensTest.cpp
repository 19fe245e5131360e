// The screens on the road into play: the play menu's save-dependent buttons and launches, its
// way back, the multiplayer entry, the sign-in wait screen, the main menu's extras button and
// quit confirmation, the co-op and extras screens.
#include <algorithm>
#include <memory>

#include "core/LocalizationManager.h"
#include "core/save/GameSave.h"
#include "engine/platform/DeviceInfo.h"
#include "game/Game.h"
#include "menus/AuthenticationMenu.h"
#include "menus/ConfirmMenus.h"
#include "menus/ExtrasMenu.h"
#include "menus/MenuSystem.h"
#include "menus/PlayMenu.h"
#include "menus/ScreenServices.h"
#include "menus/SelectPlayersCoopMenu.h"
#include "menus/SelectPlayersMenu.h"
#include "multiplayer/NetHost.h"
#include "tests/menus/ScreensFixture.h"

namespace floppet_test {
namespace {

using PlayScreens = ScreensFixture;

// Only the pair 0, 0 counts as no progress. Either number alone is enough for a continue point:
// level 0 with checkpoint 1 counts, and so does level 1 with checkpoint 0. The focus has to
// follow, because the big new-game button is hidden as soon as there is something to continue.
TEST_F(PlayScreens, ThePlayMenuShowsWhatTheContinuePointAllows) {
  struct Case {
    int level, checkpoint;
    bool saved;
  };
  for (const Case& c : {Case{0, 0, false}, Case{0, 1, true}, Case{3, 2, true}, Case{1, 0, true}}) {
    SCOPED_TRACE(testing::Message() << "continue point " << c.level << ", " << c.checkpoint);
    GameSave::savedState.lastSaveLevel = c.level;
    GameSave::savedState.lastSaveCheckpoint = c.checkpoint;
    // Opened afresh for each row, since the buttons are chosen from the saved state when the menu
    // opens.
    Open(*play);
    EXPECT_EQ(Visible(*playButtons.newGameBig), !c.saved);
    EXPECT_EQ(Visible(*playButtons.continueButton), c.saved);
    EXPECT_EQ(Visible(*playButtons.selectLevel), c.saved);
    EXPECT_FALSE(Visible(*playButtons.newGame)) << "the small new-game button never shows";
    EXPECT_FALSE(Visible(*playButtons.workshop));
    engine::Object* focused = events->CurrentSelectedGameObject();
    EXPECT_EQ(focused, c.saved ? playButtons.continueButton : playButtons.newGameBig);
    Close();
  }
}

// Continue hands over the saved pair, here 3 and 2, while a new game hands over 0 and 0 without
// touching the save. The player can therefore still continue from the old point afterwards.
TEST_F(PlayScreens, ContinueLaunchesTheContinuePointAndNewGameAlwaysTheStart) {
  GameSave::savedState.lastSaveLevel = 3;
  GameSave::savedState.lastSaveCheckpoint = 2;
  Open(*play);
  PassInvokeGap();
  play->ContinueClick();
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_EQ(launches[0], (Launch{3, 2}));
  PassInvokeGap();
  play->NewGameClick();
  // Stops the test if the launch is missing, before the second entry is read.
  ASSERT_EQ(launches.size(), 2u);
  EXPECT_EQ(launches[1], (Launch{0, 0}));
  EXPECT_EQ(GameSave::savedState.lastSaveLevel, 3) << "a new game keeps the saved progress";
  // Within the action gap a second click is refused.
  play->NewGameClick();
  EXPECT_EQ(launches.size(), 2u);
}

// The saved level is signed and the launch level an unsigned 64-bit value, so -2 becomes 2 to the
// 64th less 2. Widened through an unsigned 32-bit value it would be 0x00000000FFFFFFFE instead.
TEST_F(PlayScreens, ANegativeContinueLevelWidensBySignExtension) {
  GameSave::savedState.lastSaveLevel = -2;
  GameSave::savedState.lastSaveCheckpoint = 0;
  Open(*play);
  PassInvokeGap();
  play->ContinueClick();
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_EQ(launches[0].level, 0xFFFFFFFFFFFFFFFEull);
}

TEST_F(PlayScreens, BackGoesToTheCoopScreenOnlyWithSeveralLocalPlayers) {
  engine::Object& root = engine.CreateObject("GameRoot");
  auto& net = root.AddComponent<Multiplayer::NetGame>();
  Multiplayer::NetGame::instance = &net;
  Multiplayer::NetHost host(Multiplayer::ConnectionId{}, "local");
  // The NetGame holds a plain pointer to a host that lives on this test's stack.
  net.local = &host;
  for (size_t players : {size_t{1}, size_t{2}}) {
    SCOPED_TRACE(players);
    // Only the number of players matters for the way back, so null entries will do: one leads to
    // the main menu, two to the co-op screen.
    host.players.assign(players, nullptr);
    Open(*play);
    PassInvokeGap();
    play->OnBack();
    // The two screens have different pointer types, so one is cast to their common base for the
    // conditional to compile.
    MenuTransition* expected = players > 1 ? static_cast<MenuTransition*>(coop) : mainMenu;
    EXPECT_EQ(menus->activeMenu.Get(), expected);
    Close();
  }
  host.players.clear();
  // Unhooked before the local host goes out of scope, as the NetGame lives on with the engine.
  net.local = nullptr;
}

// A second press of a pad button meant for the screen before must not also take the player back.
TEST_F(PlayScreens, BackIsHeldBackForThreeTenthsAfterAnotherAction) {
  Open(*play);
  PassInvokeGap();
  // The accepted launch starts the gate anew; the frames below are counted from here.
  play->NewGameClick();
  ASSERT_EQ(launches.size(), 1u);
  Frames(14);  // 0.28 s
  play->BackClick();
  EXPECT_EQ(menus->activeMenu.Get(), play) << "within 0.3 s of the launch";
  // The refused click must not have restarted the gate. If it had, only 0.04 s would have passed
  // by now and this second click would be refused too.
  Frames(2);  // 0.32 s
  play->BackClick();
  EXPECT_EQ(menus->activeMenu.Get(), mainMenu);
}

TEST_F(PlayScreens, MultiplayerWithoutNetworkShowsTheNoInternetDialogEvenWhenSignedIn) {
  // The override holds for the whole process, so the last line of the test takes it off again.
  engine::DeviceInfo::SetReachabilityOverride(engine::NetworkReachability::NotReachable);
  // Signed in on purpose: with that out of the way, only the missing network can keep the player
  // out, which shows that it is checked in its own right.
  ScreenServices::isAuthenticated = [] { return true; };
  Open(*play);
  PassInvokeGap();
  play->MultiplayerClick();
  const auto& calls = Dialogs::Calls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "NoInternet"), calls.end());
  EXPECT_NE(menus->activeMenu.Get(), auth);
  engine::DeviceInfo::SetReachabilityOverride(std::nullopt);
}

TEST_F(PlayScreens, MultiplayerWithNetworkButNotSignedInWaitsOnTheSignInScreen) {
  engine::DeviceInfo::SetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  // No sign-in hook is set here, so the test relies on the fixture answering that nobody is signed
  // in.
  Open(*play);
  PassInvokeGap();
  play->MultiplayerClick();
  EXPECT_EQ(menus->activeMenu.Get(), auth);
  EXPECT_TRUE(Dialogs::Calls().empty());
  // Its back callback returns to the play menu.
  PassInvokeGap();
  // The play menu gave the sign-in screen this callback on the way in. The screen has no way back
  // of its own.
  auth->BackClick();
  EXPECT_EQ(menus->activeMenu.Get(), play);
  engine::DeviceInfo::SetReachabilityOverride(std::nullopt);
}

// ---------------------------------------------------------------- sign-in

TEST_F(PlayScreens, TheSignInScreenFollowsThePlatformThroughFailureRetryAndSuccess) {
  // These two flags play the platform. The screen asks for them on each frame, so a change shows
  // only after the next Frame. Signed in means success, signing in means progress, and neither of
  // them means failure.
  bool signedIn = false, signingIn = true;
  int retries = 0, successes = 0;
  ScreenServices::isAuthenticated = [&] { return signedIn; };
  ScreenServices::isAuthenticating = [&] { return signingIn; };
  ScreenServices::retryAuthentication = [&] { ++retries; };
  Open(*auth);
  auth->SetOnAuthenticationSuccessCallback([&] { ++successes; });
  Frame();
  EXPECT_TRUE(auth->isActive);
  EXPECT_FALSE(auth->failed);
  EXPECT_EQ(authText->GetText(), "MULTIPLAYER/AUTHENTICATION.InProgress") << "an empty translation shows the key";
  EXPECT_FALSE(authRetry->ActiveSelf());

  // Now both flags are false, which is the failed state: the retry button appears and the text
  // changes.
  signingIn = false;  // the platform gave up
  Frame();
  EXPECT_TRUE(auth->failed);
  EXPECT_TRUE(authRetry->ActiveSelf());
  EXPECT_EQ(authText->GetText(), "MULTIPLAYER/AUTHENTICATION.FailedPhone");

  PassInvokeGap();
  // The click calls the hook and resets the display by itself, with no frame in between. The hook
  // here only counts, so the flags stay as they were.
  auth->RetryClick();
  EXPECT_EQ(retries, 1);
  EXPECT_FALSE(auth->failed) << "retry shows the in-progress text at once";
  EXPECT_FALSE(authRetry->ActiveSelf());
  EXPECT_EQ(authText->GetText(), "MULTIPLAYER/AUTHENTICATION.InProgress");

  // The next frame reads the unchanged flags and falls back to failure. Only when signingIn turns
  // true does the screen recover, and it does so without another click.
  Frame();  // still not signing in: failed again
  EXPECT_TRUE(auth->failed);
  signingIn = true;  // the platform restarts on its own
  Frame();
  EXPECT_FALSE(auth->failed);
  EXPECT_FALSE(authRetry->ActiveSelf());

  // signingIn is still true here, so being signed in has to win over it. Success runs the
  // callback, empties the text and ends the watch, and a further frame therefore doesn't count
  // again.
  signedIn = true;
  Frame();
  EXPECT_EQ(successes, 1);
  EXPECT_FALSE(auth->isActive);
  EXPECT_EQ(authText->GetText(), "");
  Frame();
  EXPECT_EQ(successes, 1) << "the watch has ended";
}

// Failure doesn't end the watch. Here the sign-in goes from failed straight to done, with no retry
// and no signing-in phase between, and the next frame still runs the callback.
TEST_F(PlayScreens, ASignInThatSucceedsWhileTheFailureShowsRunsTheCallbackAtOnce) {
  bool signedIn = false;
  int successes = 0;
  ScreenServices::isAuthenticated = [&] { return signedIn; };
  Open(*auth);
  auth->SetOnAuthenticationSuccessCallback([&] { ++successes; });
  Frame();
  ASSERT_TRUE(auth->failed);
  signedIn = true;
  Frame();
  EXPECT_EQ(successes, 1);
}

// Without callbacks the screen can only log: success leads nowhere and going back leaves it
// active. The second half sets a back callback, uses it once and opens the screen again to show
// that it was dropped.
TEST_F(PlayScreens, MissingSignInCallbacksAreLoggedAndLeavingForgetsThem) {
  CaptureLog();
  ScreenServices::isAuthenticated = [] { return true; };
  Open(*auth);
  Frame();
  EXPECT_TRUE(Logged("No authentication success callback set"));
  PassInvokeGap();
  auth->BackClick();
  EXPECT_TRUE(Logged("No back callback set"));
  EXPECT_EQ(menus->activeMenu.Get(), auth) << "the screen stays where it is";

  // Opened again after a back callback took it away: in progress, without the old callbacks.
  ScreenServices::isAuthenticated = [] { return false; };
  ScreenServices::isAuthenticating = [] { return true; };
  int backs = 0;
  auth->SetOnBackCallback([&] {
    ++backs;
    // The callback has to move the screen itself, as BackClick does no more than call it.
    auth->TransitionBack<PlayMenu>(0.3f, 0.3f);
  });
  PassInvokeGap();
  auth->BackClick();
  EXPECT_EQ(backs, 1);
  EXPECT_FALSE(auth->isActive);
  // Twenty frames of 0.02 s make 0.4 s, longer than the 0.3 given to the transition, so it has run
  // out before the screen opens again.
  Frames(20);
  // The message about the missing back callback was already logged above. Without clearing it, the
  // last check would pass on the old line.
  log.clear();
  Open(*auth);
  EXPECT_TRUE(auth->isActive);
  EXPECT_EQ(authText->GetText(), "MULTIPLAYER/AUTHENTICATION.InProgress");
  PassInvokeGap();
  auth->BackClick();
  EXPECT_EQ(backs, 1) << "the old back callback is gone";
  EXPECT_TRUE(Logged("No back callback set"));
}

// ---------------------------------------------------------------- main menu

TEST_F(PlayScreens, TheMainMenuShowsExtrasOnlyWithALogToShowAndHidesItsExitButton) {
  struct Case {
    bool tutorials, videos, shown;
  };
  // Either log is enough to show the extras button. The exit and workshop buttons stay hidden in
  // all three rows.
  for (const Case& c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true}}) {
    SCOPED_TRACE(testing::Message() << c.tutorials << c.videos);
    ScreenServices::tutorialHasItems = [&] { return c.tutorials; };
    ScreenServices::videoHasItems = [&] { return c.videos; };
    Open(*mainMenu);
    EXPECT_EQ(Visible(*mainExtras), c.shown);
    EXPECT_FALSE(Visible(*mainExit));
    EXPECT_FALSE(Visible(*mainWorkshop));
    Close();
  }
}

TEST_F(PlayScreens, AMainMenuLogoThatDriftedIsRepairedAndLogged) {
  CaptureLog();
  Open(*mainMenu);
  ASSERT_TRUE(mainLogo->ActiveSelf());
  // Hidden behind the menu's back. The menu compares the logo with what it should be on each
  // frame, so a single frame brings it back and logs the repair.
  mainLogo->SetActive(false);
  Frame();
  EXPECT_TRUE(mainLogo->ActiveSelf());
  EXPECT_TRUE(Logged("MainMenu: Emergency fixup of logo visibility"));
}

// Quitting takes two steps: going back only opens the confirmation, and its confirm click calls
// the quit hook. The first round cancels and must leave the count at 0, the second confirms and
// makes it 1.
TEST_F(PlayScreens, BackOnTheMainMenuAsksToQuitAndOnlyConfirmingQuits) {
  int quits = 0;
  ScreenServices::quit = [&] { ++quits; };
  Open(*mainMenu);
  mainMenu->OnBack();  // no action gate
  EXPECT_EQ(menus->activeMenu.Get(), confirm);
  EXPECT_EQ(confirmTexts[0]->GetText(), ScriptLocalization::Get("CONFIRM.QUITGAME/QUIT"));
  EXPECT_EQ(confirmTexts[1]->GetText(), ScriptLocalization::Get("CONFIRM.QUITGAME/SureQuit"));
  EXPECT_EQ(confirmTexts[3]->GetText(), ScriptLocalization::Get("CONFIRM.QUITGAME/CANCEL"));
  PassInvokeGap();
  confirm->BackClick();
  EXPECT_EQ(menus->activeMenu.Get(), mainMenu);
  EXPECT_EQ(quits, 0);
  Frames(20);
  mainMenu->OnBack();
  PassInvokeGap();
  confirm->ConfirmClick();
  EXPECT_EQ(quits, 1);
}

TEST_F(PlayScreens, TheMainMenuPlayButtonOpensThePlayMenu) {
  Open(*mainMenu);
  PassInvokeGap();
  mainMenu->PlayClick();
  EXPECT_EQ(menus->activeMenu.Get(), play);
}

TEST_F(PlayScreens, DuringTheCustomisationTransitionExtrasIsRefusedButPlayAccepted) {
  // Gives the extras button something to show, so that an empty log can't be the reason for the
  // refusal below.
  ScreenServices::tutorialHasItems = [] { return true; };
  int handOvers = 0;
  ScreenServices::enterCustomization = [&](MenuTransition&) { ++handOvers; };
  Open(*mainMenu);
  PassInvokeGap();
  mainMenu->CustomizeClick();
  EXPECT_TRUE(mainMenu->transitioning);
  // The gate of 0.3 s is open again by now, so the refusal below comes from the transition and not
  // from the gate.
  PassInvokeGap();  // 0.4 s: the routine waits 0.5 s
  ASSERT_TRUE(mainMenu->transitioning);
  mainMenu->ExtrasClick();
  EXPECT_EQ(menus->activeMenu.Get(), mainMenu) << "extras refused while transitioning";
  EXPECT_EQ(handOvers, 0);
  // Ten more frames add 0.2 s. At 0.6 s in all, the wait of 0.5 s is over and the hand-over has
  // happened exactly once.
  Frames(10);
  EXPECT_FALSE(mainMenu->transitioning);
  EXPECT_EQ(handOvers, 1);
}

// ---------------------------------------------------------------- co-op and extras

TEST_F(PlayScreens, TheCoopScreenKeepsItsRoutineGoingAndContinueStopsIt) {
  // Set by hand, since this test fades the screen in directly and doesn't go through Open.
  MenuSystem::state = MenuSystemState::MainMenu;
  menus->FadeInForward(*coop, 0);
  EXPECT_TRUE(SelectPlayersCoopMenu::ConfigureCoopRunning()) << "started on focus";
  PassInvokeGap();
  // Fading in the screen that is already up must leave the routine running. Only leaving it, here
  // with Continue, stops the routine.
  menus->FadeInForward(*coop, 0);
  ASSERT_TRUE(SelectPlayersCoopMenu::ConfigureCoopRunning());
  coop->ContinueClick();
  EXPECT_FALSE(SelectPlayersCoopMenu::ConfigureCoopRunning());
  EXPECT_EQ(menus->activeMenu.Get(), play);
}

// The other way out of the screen. It has to stop the routine as well, or it would go on behind
// the player-count screen.
TEST_F(PlayScreens, TheCoopScreenGoesBackToThePlayerCount) {
  Open(*coop);
  PassInvokeGap();
  coop->OnBack();
  EXPECT_EQ(menus->activeMenu.Get(), selectPlayers);
  EXPECT_FALSE(SelectPlayersCoopMenu::ConfigureCoopRunning());
}

TEST_F(PlayScreens, TheExtrasVideoButtonFollowsTheVideoLogAndTheButtonsRing) {
  for (bool videos : {false, true}) {
    SCOPED_TRACE(videos);
    ScreenServices::videoHasItems = [&] { return videos; };
    ScreenServices::tutorialHasItems = [] { return true; };
    Open(*extras);
    EXPECT_EQ(extrasVideo->GetObject().ActiveSelf(), videos);
    // The ring runs from the log button over the video button to Back and round again. Without
    // videos the hidden button is left out, so Down on the log goes straight to Back and the focus
    // can't land on something unseen.
    engine::Selectable* afterLog = videos ? extrasVideo : extrasBack;
    EXPECT_EQ(extrasLog->navigation.selectOnDown.Get(), afterLog);
    EXPECT_EQ(extrasBack->navigation.selectOnDown.Get(), extrasLog);
    EXPECT_EQ(extrasLog->navigation.selectOnUp.Get(), extrasBack);
    Close();
  }
}

// Signed in, the click opens the platform's overview and the extras screen stays. Otherwise it
// goes to the sign-in screen with a success callback that returns to the extras and then opens the
// overview.
TEST_F(PlayScreens, AchievementsOpenThePlatformScreenOrSignInFirst) {
  int overviews = 0;
  bool signedIn = true;
  ScreenServices::showAchievementsOverview = [&] { ++overviews; };
  ScreenServices::isAuthenticated = [&] { return signedIn; };
  Open(*extras);
  extras->AchievementsClick();
  EXPECT_EQ(overviews, 1);
  EXPECT_EQ(menus->activeMenu.Get(), extras);

  signedIn = false;
  // Comes in the same frame as the first click and is still accepted, so this button doesn't wait
  // for the action gate.
  extras->AchievementsClick();
  EXPECT_EQ(menus->activeMenu.Get(), auth);
  EXPECT_EQ(overviews, 1);
  // The sign-in screen notices the change on the next frame and runs the callback, which takes the
  // overview count from 1 to 2.
  signedIn = true;
  Frame();
  EXPECT_EQ(menus->activeMenu.Get(), extras) << "success goes back to the extras";
  EXPECT_EQ(overviews, 2) << "and then opens the platform screen";
}

}  // namespace
}  // namespace floppet_test
