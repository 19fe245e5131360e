// The menu framework on a fake clock: the screens' swing and fade, the action gate, the
// input-mode switch, the back input, focus keeping and the show/hide operations.
#include <cmath>

#include "character/Floppet.h"
#include "engine/math/Quaternion.h"
#include "game/Game.h"
#include "menus/MenuSystem.h"
#include "menus/MultiplayerPauseMenu.h"
#include "menus/SubtitleManager.h"
#include "multiplayer/NetTransport.h"
#include "tests/menus/MenuFixture.h"
#include "tests/multiplayer/RecordingTransport.h"
#include "tests/support/ExpectNear.h"

namespace floppet_test {
namespace {

using MenuFrame = MenuFixture;

// A screen's position runs from +1 through 0, where it is fully shown, to -1. The focus and the
// effects come with the start of the fade, the transitioned-in report with its end.
TEST_F(MenuFrame, ALongFrameCompletesAFadeInAndReportsItOnce) {
  menus->FadeInForward(*screen, 0.3f);
  EXPECT_TRUE(screen->GetObject().ActiveSelf());
  EXPECT_EQ(screen->current, 1.0f) << "a forward fade-in starts at +1";
  EXPECT_EQ(menus->activeMenu.Get(), screen);
  EXPECT_EQ(screen->gotFocus, 1);
  EXPECT_EQ(screen->effects, 1);
  // (1 / 0.3) x min(1, 1/3) = 1.11 of phase: clamped, the fade completes on this frame.
  Frame(1.0f);
  EXPECT_EQ(screen->phase, 1.0f);
  EXPECT_EQ(screen->current, 0.0f);
  EXPECT_EQ(screen->transitionedIn, 1);
  // The further frames show that the report belongs to the moment of arrival and is not repeated
  // while the screen rests at 0.
  Frames(3);
  EXPECT_EQ(screen->transitionedIn, 1);
  EXPECT_TRUE(screen->GetObject().ActiveSelf()) << "a screen settled at 0 stays";
}

// The step is capped so that one slow frame cannot skip a whole fade. With a fade time of 1 s, a
// frame of 1 s counts as a third of a second.
TEST_F(MenuFrame, ALongFrameAdvancesAtMostAThirdOfASecond) {
  menus->FadeInForward(*screen, 1.0f);
  Frame(1.0f);
  EXPECT_NEAR(screen->phase, 1.0f / 3.0f, 1e-6f);
  // ease-in-out from 1 to 0 at a third: 1 - 0.5 x (2/3)^2 = 0.7778.
  EXPECT_NEAR(screen->current, 1.0f - 0.5f * (2.0f / 3.0f) * (2.0f / 3.0f), 1e-5f);
}

// Arriving and deactivating are two separate frames. A forward exit ends at -1 and a backward one
// at +1, and both edges must switch the object off.
TEST_F(MenuFrame, AScreenSettledAtEitherSideDeactivatesTheFrameAfter) {
  for (bool forward : {true, false}) {
    SCOPED_TRACE(forward ? "forward" : "back");
    menus->FadeInForward(*screen, 0);
    Frame();
    if (forward) menus->FadeOutForward(*screen, 0.3f);
    else menus->FadeOutBack(*screen, 0.3f);
    // The counter keeps growing over both rounds, so the check asks for more than zero and not for
    // an exact number.
    EXPECT_EQ(screen->lostFocus > 0, true);
    // Each frame is below the cap and adds 0.2 / 0.3 = 0.67 of phase, so the first leaves the
    // screen on its way and the second, clamped to 1, brings it to the edge.
    Frame(0.2f);
    Frame(0.2f);
    EXPECT_EQ(screen->current, forward ? -1.0f : 1.0f);
    EXPECT_TRUE(screen->GetObject().ActiveSelf()) << "arrived this frame";
    Frame();
    EXPECT_FALSE(screen->GetObject().ActiveSelf());
  }
}

// The alpha is 1 minus the distance from 0, and the turn is -60 degrees times the position. At
// -0.25 that gives an alpha of 0.75 and a turn of +15 degrees, so the two sides swing opposite
// ways but fade alike.
TEST_F(MenuFrame, ApplyFadesTheGroupAndSwingsAboutTheVerticalAxis) {
  menus->FadeInForward(*screen, 0);
  auto* group = screen->GetObject().GetComponent<engine::CanvasGroup>();
  struct Case {
    float c, alpha, yaw;
  };
  for (const Case& k : {Case{0, 1, 0}, Case{0.5f, 0.5f, -30}, Case{-0.25f, 0.75f, 15}, Case{1, 0, -60}, Case{-1, 0, 60}}) {
    SCOPED_TRACE(k.c);
    // The position is set by hand and applied directly, with no frame in between, so the fade's
    // own stepping cannot change it.
    screen->current = k.c;
    screen->Apply();
    EXPECT_NEAR(group->alpha, k.alpha, 1e-6f);
    ExpectNear(screen->GetTransform().LocalRotation(), engine::Quaternion::Euler(0, k.yaw, 0), 1e-5f);
  }
}

TEST_F(MenuFrame, AFadeInOfTimeZeroShowsAtOnceAndNeverReportsTransitionedIn) {
  // Hover focus is switched off beforehand because a fade that completes switches it on. Finding
  // it still off shows that the zero-time path skips the completion step altogether.
  MenuSystem::FocusOnMouseOver(false);
  menus->FadeInForward(*screen, 0);
  EXPECT_EQ(screen->current, 0.0f);
  EXPECT_EQ(screen->phase, 1.0f);
  Frames(5);
  EXPECT_EQ(screen->transitionedIn, 0);
  EXPECT_FALSE(MenuSystem::FocusesOnMouseOver()) << "hover focus stays as it was";
}

TEST_F(MenuFrame, FadeOutsTurnHoverFocusOffUntilTheNextFadeInCompletes) {
  menus->FadeInForward(*screen, 0.3f);
  Frame(1);
  menus->FadeOutForward(*screen, 0.3f);
  // The two fades overlap, as in a normal change of screens. The first frame of 0.1 s covers a
  // third of the way, which is not enough; the long frame completes the fade-in and brings hover
  // focus back.
  menus->FadeInForward(*other, 0.3f);
  EXPECT_FALSE(MenuSystem::FocusesOnMouseOver());
  EXPECT_FALSE(events->selectOnHover);
  Frame(0.1f);
  EXPECT_FALSE(MenuSystem::FocusesOnMouseOver());
  Frame(1);
  EXPECT_TRUE(MenuSystem::FocusesOnMouseOver());
  EXPECT_TRUE(events->selectOnHover);
}

TEST_F(MenuFrame, AScreenFadedInAgainWhileLeavingSnapsToItsEdgeAndStays) {
  menus->FadeInForward(*screen, 0);
  menus->FadeOutForward(*screen, 0.3f);
  Frame(0.1f);
  // The new fade does not continue from where the old one was: the position jumps to +1 and the
  // target becomes 0 instead of -1. If the old target stayed, the screen would reach the edge and
  // be deactivated while active.
  menus->FadeInForward(*screen, 0.3f);
  EXPECT_EQ(screen->current, 1.0f);
  EXPECT_EQ(screen->target, 0.0f);
  // Thirty frames are 0.6 s, twice the fade time, which leaves room for a late deactivation to
  // show.
  Frames(30);
  EXPECT_TRUE(screen->GetObject().ActiveSelf());
  EXPECT_EQ(screen->current, 0.0f);
}

// Forward sends the old screen to -1 and starts the new one at +1; back mirrors both signs, so a
// screen returns from the side it left by.
TEST_F(MenuFrame, TransitionsMoveBothScreensAtOnceAndDoNothingWithoutTheTarget) {
  menus->FadeInForward(*screen, 0);
  menus->TransitionForward<MainMenu>(screen, 0.3f, 0.3f);
  EXPECT_EQ(menus->activeMenu.Get(), mainMenu);
  EXPECT_EQ(screen->target, -1.0f);
  EXPECT_EQ(mainMenu->current, 1.0f);
  menus->TransitionBack<PauseMenu>(mainMenu, 0.3f, 0.3f);
  EXPECT_EQ(mainMenu->target, 1.0f);
  EXPECT_EQ(pause->current, -1.0f);
  // No screen of that type: the old one keeps the focus.
  class Absent : public MenuTransition {};
  // The lookup must come before the old screen is faded out. In the other order a missing target
  // would leave the player with no screen at all.
  menus->TransitionForward<Absent>(pause, 0.3f, 0.3f);
  EXPECT_EQ(menus->activeMenu.Get(), pause);
  EXPECT_EQ(pause->target, 0.0f);
}

// Leaving by back ends the visit, so the next opening should start from the default element. The
// call is made on the screen itself, which is where the memory is cleared.
TEST_F(MenuFrame, GoingBackForgetsTheLastFocus) {
  engine::Button& b = ButtonOn("B", screen->GetObject());
  menus->FadeInForward(*screen, 0);
  screen->lastFocusedElement = &b.GetObject();
  screen->TransitionBack<MainMenu>(0.3f, 0.3f);
  EXPECT_FALSE(screen->lastFocusedElement);
  EXPECT_EQ(menus->activeMenu.Get(), mainMenu);
}

// --- the action gate ---

TEST_F(MenuFrame, CanInvokeNeedsMoreThanThreeTenthsOfASecondBetweenActions) {
  // The gate refuses while the menus are inactive, so a live state is set first and the time alone
  // decides the results below.
  MenuSystem::state = MenuSystemState::MainMenu;
  EXPECT_FALSE(MenuSystem::CanInvoke()) << "closed at start";
  MenuSystem::timeSinceLast = 0.3f;
  EXPECT_FALSE(MenuSystem::CanInvoke()) << "exactly 0.3 s is not enough";
  MenuSystem::timeSinceLast = 0.31f;
  EXPECT_TRUE(MenuSystem::CanInvoke());
  // An accepted call has a side effect: it sets the clock back. Asking twice in a row therefore
  // gives true and then false, and callers must ask once per action.
  EXPECT_FALSE(MenuSystem::CanInvoke()) << "an accepted action restarts the window";
  // Fifteen frames of 0.02 s come to 0.30 s, which is still refused. The sixteenth makes 0.32 s
  // and opens the gate.
  Frames(15, 0.02f);
  EXPECT_NEAR(MenuSystem::timeSinceLast, 0.3f, 1e-5f) << "the clock runs on unscaled frame time";
  Frame(0.02f);
  EXPECT_TRUE(MenuSystem::CanInvoke());
}

TEST_F(MenuFrame, TheGateChecksOnlyWhatItIsAskedTo) {
  // A transport whose inhibit answer can be switched, so the gate's question to the network can be
  // tested apart from the other checks.
  struct Inhibiting : Multiplayer::TestUtil::RecordingTransport {
    bool inhibit = false;
    bool ShouldInhibitUIExceptCancel() override { return inhibit; }
  } transport;
  engine::Object& root = engine.CreateObject("GameRoot");
  auto& net = root.AddComponent<Multiplayer::NetGame>();
  net.Initialize();
  net.transport = &transport;
  struct Case {
    MenuSystemState state;
    bool inhibit;
    bool canInvoke, fromGame;
  };
  // CanInvoke refuses in the inactive state, while CanInvokeFromGame does not look at the state. A
  // transport that inhibits the interface stops both.
  for (const Case& k : {Case{MenuSystemState::Inactive, false, false, true}, Case{MenuSystemState::PauseMenu, false, true, true},
                        Case{MenuSystemState::MainMenu, true, false, false}}) {
    SCOPED_TRACE(static_cast<int>(k.state) * 10 + k.inhibit);
    MenuSystem::state = k.state;
    transport.inhibit = k.inhibit;
    MenuSystem::timeSinceLast = 1;
    EXPECT_EQ(MenuSystem::CanInvoke(), k.canInvoke);
    // Set again because an accepted CanInvoke restarted the clock; without this the second answer
    // would depend on the first.
    MenuSystem::timeSinceLast = 1;
    EXPECT_EQ(MenuSystem::CanInvokeFromGame(), k.fromGame);
  }
  // With no time since the last action the gate would normally refuse, so true here means that the
  // time check is off as well.
  MenuSystem::timeSinceLast = 0;
  EXPECT_TRUE(MenuSystem::CustomCanInvoke(false, false, false)) << "no checks: always true";
}

// --- input mode, back, focus ---

TEST_F(MenuFrame, InputModeFollowsTheDevicesChangeTicks) {
  engine::Button& b = ButtonOn("B", screen->GetObject());
  std::vector<bool> raised;
  menus->onInputModeUpdated.Subscribe([&](bool c) { raised.push_back(c); });
  auto pad = input.AttachDevice("Pad");
  // The pad changes before a screen is up. That change is not lost: once a screen is active, the
  // first frame finds it and switches the mode.
  pad->SetRawButton(engine::InputControlType::DPadDown, true);
  Frame();
  EXPECT_FALSE(menus->UseControllerInput()) << "no screen active: no switching";
  menus->FadeInForward(*screen, 0);
  Frame();
  ASSERT_TRUE(menus->UseControllerInput()) << "a controller that changed since start";
  // In controller mode the highlight becomes this grey in all four channels, alpha included, about
  // 0.698; the touch later puts them back to 1.
  const float grey = 178.0f / 255.0f;
  for (float c : {b.colors.highlightedColor.r, b.colors.highlightedColor.g, b.colors.highlightedColor.b, b.colors.highlightedColor.a})
    EXPECT_NEAR(c, grey, 1e-6f);
  // A touch returns to pointer mode and records the device's tick.
  input.InjectTouch(1, engine::TouchPhase::Began, {100, 100});
  Frame();
  EXPECT_FALSE(menus->UseControllerInput());
  // The touch stores the pad's tick of that moment. The mode can return to the controller only
  // when the pad's tick differs from it, otherwise the old press would win again on the next
  // frame.
  EXPECT_EQ(menus->touchLastChangeTick, pad->LastChangeTick());
  EXPECT_EQ(b.colors.highlightedColor.a, 1.0f);
  EXPECT_EQ(b.colors.highlightedColor.r, 1.0f);
  input.InjectTouch(1, engine::TouchPhase::Ended, {100, 100});
  Frames(3);
  EXPECT_FALSE(menus->UseControllerInput()) << "the pad has not changed since the touch";
  // Letting go of a button is also a change of the device, so it is enough to switch back.
  pad->SetRawButton(engine::InputControlType::DPadDown, false);
  Frame();
  EXPECT_TRUE(menus->UseControllerInput());
  // Three entries for three real switches: frames in which the mode stays the same raise nothing.
  EXPECT_EQ(raised, (std::vector<bool>{true, false, true}));
}

TEST_F(MenuFrame, BackIsTheSecondFaceButtonOrEscapeUnlessTheKeyboardIsTaken) {
  auto pad = input.AttachDevice("Pad");
  menus->FadeInForward(*screen, 0);
  Frame();
  // The button is released in a frame of its own, and the count is read after that, so neither
  // holding nor releasing may add a second back.
  pad->SetRawButton(engine::InputControlType::Action2, true);
  Frame();
  pad->SetRawButton(engine::InputControlType::Action2, false);
  Frame();
  EXPECT_EQ(screen->back, 1);
  PressKey(engine::KeyCode::Escape);
  EXPECT_EQ(screen->back, 2);
  pad->SetRawButton(engine::InputControlType::Action1, true);
  Frame();
  EXPECT_EQ(screen->back, 2) << "the first face button is not back";
  // Whoever owns the keyboard state gets Escape for itself, so the count must stay at 2 through
  // all four owners.
  for (KeyboardState owner : {KeyboardState::Shell, KeyboardState::NetChat, KeyboardState::BindKeyboardKey, KeyboardState::Dialog}) {
    MenuSystem::keyboardState = owner;
    PressKey(engine::KeyCode::Escape);
    EXPECT_EQ(screen->back, 2) << static_cast<int>(owner);
  }
}

TEST_F(MenuFrame, FocusIsKeptOnTheActiveScreenAndRestoredWhenLost) {
  engine::Button& a = ButtonOn("A", screen->GetObject());
  engine::Button& b = ButtonOn("B", screen->GetObject());
  screen->defaultElement = &a.GetObject();
  menus->FadeInForward(*screen, 0);
  EXPECT_EQ(events->CurrentSelectedGameObject(), &a.GetObject());
  events->SetSelectedGameObject(&b.GetObject());
  // The frame is needed because the menu system notes the selected element as it runs, not when
  // the selection is made.
  Frame();
  EXPECT_EQ(screen->lastFocusedElement.Get(), &b.GetObject());
  events->ClearSelection();  // a tap on empty space
  Frame();
  EXPECT_EQ(events->CurrentSelectedGameObject(), &b.GetObject());
  MenuSystem::keyboardState = KeyboardState::Shell;
  events->ClearSelection();
  Frame();
  EXPECT_EQ(events->CurrentSelectedGameObject(), nullptr) << "no focus keeping while the console types";
  MenuSystem::keyboardState = KeyboardState::None;
  // A screen that opens on its default element ignores the remembered one.
  screen->selectLastFocused = false;
  // The remembered element is still the second button here, so landing on the first shows that the
  // flag overrides the memory.
  screen->OnGotFocus();
  EXPECT_EQ(events->CurrentSelectedGameObject(), &a.GetObject());
}

// The limit is strict: 49.9 is put back, 50 is left alone. A figure that is put back goes to
// height 100 with its sideways position cleared, from (4, 49.9, 2) to (0, 100, 0).
TEST_F(MenuFrame, AFigureThatFellBelowTheMenuWorldIsPutBackAbove) {
  engine::Object& body = engine.CreateObject("Figure");
  body.AddComponent<Floppet>();
  MenuSystem::state = MenuSystemState::MainMenu;
  struct Case {
    float y, expected;
  };
  for (const Case& k : {Case{49.9f, 100}, Case{50, 50}, Case{-3, 100}}) {
    body.GetTransform().SetPosition({4, k.y, 2});
    Frame();
    const engine::Vector3 p = body.GetTransform().Position();
    EXPECT_FLOAT_EQ(p.y, k.expected) << k.y;
    if (k.expected == 100) {
      EXPECT_FLOAT_EQ(p.x, 0);
      EXPECT_FLOAT_EQ(p.z, 0);
    }
  }
  MenuSystem::state = MenuSystemState::PauseMenu;
  body.GetTransform().SetPosition({0, -3, 0});
  Frame();
  EXPECT_FLOAT_EQ(body.GetTransform().Position().y, -3) << "only in the main menu";
}

// --- showing and hiding ---

TEST_F(MenuFrame, ShowMainMenuEntersTheMenuStateAndTransitionsFromTheActiveScreen) {
  // A screen is already up, so the main menu has something to replace. No frame is run in this
  // test, so all the changes must happen within the calls themselves.
  menus->FadeInForward(*screen, 0);
  SubtitleManager::Show();
  MenuSystem::ShowMainMenu(false, true);
  EXPECT_EQ(App::State(), AppSate::Menu);
  EXPECT_EQ(MenuSystem::state, MenuSystemState::MainMenu);
  EXPECT_EQ(menus->activeMenu.Get(), mainMenu);
  EXPECT_EQ(screen->current, -1.0f) << "hideOldMenu: the old screen goes at once";
  // Menus read input once per rendered frame, play reads it per physics step, so entering the
  // menus has to switch the mode and hiding them has to switch it back.
  EXPECT_EQ(input.UpdateMode(), engine::InputUpdateMode::Frame);
  EXPECT_FALSE(SubtitleManager::IsShown());
  MenuSystem::ShowPauseMenu();
  EXPECT_EQ(MenuSystem::state, MenuSystemState::PauseMenu);
  EXPECT_EQ(menus->activeMenu.Get(), pause);
}

TEST_F(MenuFrame, ThePauseScreenIsTheMultiplayerOneOnlineOutsideTheFinalLevel) {
  auto* online = &Screen<MultiplayerPauseMenu>("MultiplayerPauseMenu");
  online->GetObject().SetActive(false);
  engine::Object& root = engine.CreateObject("GameRoot");
  Game& game = root.AddComponent<Game>();
  Game::instance = &game;
  // The final level is the one whose number equals the level count. The row with level 5 therefore
  // expects the plain pause screen though the session is online, and the local row expects it at
  // any level.
  game.levelCount = 5;
  struct Case {
    int level;
    bool local;
    MenuTransition* expected;
  };
  for (const Case& k : {Case{2, false, online}, Case{5, false, pause}, Case{2, true, pause}}) {
    SCOPED_TRACE(k.level * 10 + k.local);
    // Leaves the menus between the rows, so the active screen checked below was chosen in this
    // row.
    MenuSystem::ExitMenus();
    game.currentLevelNumber = k.level;
    Multiplayer::NetGame::isLocal = k.local;
    MenuSystem::ShowPauseMenu();
    EXPECT_EQ(menus->activeMenu.Get(), k.expected);
  }
}

TEST_F(MenuFrame, HideMenusSnapsTheScreenOutAndGivesTheInputBackToPlay) {
  MenuSystem::ShowMenu<CountingScreen>(false);
  EXPECT_EQ(MenuSystem::state, MenuSystemState::MainMenu);
  Frame(1);
  MenuSystem::HideMenus();
  EXPECT_EQ(MenuSystem::state, MenuSystemState::Inactive);
  EXPECT_FALSE(menus->activeMenu);
  // Hiding skips the fade and puts the screen straight at its +1 edge. The object itself goes
  // inactive in a later frame, which is why frames are run before that is checked.
  EXPECT_EQ(screen->current, 1.0f);
  EXPECT_EQ(screen->lostFocus, 1);
  EXPECT_EQ(input.UpdateMode(), engine::InputUpdateMode::PhysicsStep);
  EXPECT_TRUE(SubtitleManager::IsShown());
  Frames(20);
  EXPECT_FALSE(screen->GetObject().ActiveSelf());
  // With nothing up it still resets the states.
  MenuSystem::HideMenus();
  // The count has not moved: with no active screen there is nothing to notify, and the second call
  // is harmless to the screen hidden before.
  EXPECT_EQ(screen->lostFocus, 1);
  EXPECT_EQ(MenuSystem::state, MenuSystemState::Inactive);
}

// Unlike HideMenus, this starts an ordinary forward fade and leaves the active pointer set, so
// code that reads the active screen must look at the menu state to know whether menus are up.
TEST_F(MenuFrame, FadeOutActiveKeepsTheScreenAsActive) {
  MenuSystem::ShowMenu<CountingScreen>(false);
  MenuSystem::FadeOutActive();
  EXPECT_EQ(MenuSystem::state, MenuSystemState::Inactive);
  EXPECT_EQ(menus->activeMenu.Get(), screen);
  EXPECT_EQ(screen->target, -1.0f);
}

}  // namespace
}  // namespace floppet_test
