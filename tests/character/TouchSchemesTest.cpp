// The screen as the touch controls see it (measure, phone or tablet, the resolution limit, a
// display without a density), the touch controls kept at one physical size, the control schemes
// chosen by the settings and what they tell the figure's controls, the quick swipe and the
// two-finger gestures.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "character/FloppetControls.h"
#include "character/FloppetHooks.h"
#include "character/MobileControlScale.h"
#include "character/MobileControlSchemeManager.h"
#include "character/MobileScreen.h"
#include "character/TouchStickFullArmControl.h"
#include "character/TouchUtil.h"
#include "character/TriggerOnQuickSwipe.h"
#include "core/AppSate.h"
#include "core/MenuStates.h"
#include "core/save/Options.h"
#include "core/save/SaveSystem.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/TouchStick.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"

using engine::Touch;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

namespace {

// The options, menu state, app state, hooks and reported density are statics that outlive a test,
// so they are put back both before and after each one. The engine is a plain member, so a test
// starts with an empty scene.
class TouchSchemesTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    SaveSystem::ResetManager();
    Options::Targets() = {};
    MenuStates::Reset();
    AppStatus::Set(AppSate::Menu, false);
  }
  void TearDown() override {
    engine::Screen::ClearReportedDpi();
    SaveSystem::ResetManager();
    // The hooks may hold lambdas that capture a test's locals by reference, as the playing flag
    // further down is. They have to go before another test can call them.
    FloppetHooks::Clear();
    MenuStates::Reset();
    AppStatus::Set(AppSate::Menu, false);
  }
  /// A headless screen of that size reporting `dpi`, and the screen component on it.
  MobileScreen& Screen(int width, int height, float dpi) {
    // The engine was given a raw pointer, so the old renderer is taken out of the engine before it
    // is freed. Tests that call this in a loop replace the screen several times.
    if (renderer) engine.RemoveSystem(renderer.get());
    renderer.reset();
    renderer = engine::RenderSystem::CreateHeadless(width, height);
    engine.AddSystem(renderer.get());
    // The density is set before the component is added, because the component measures the screen
    // while it is being added: callers read its type and diagonal without stepping the engine. The
    // reference returned points to a component that the engine owns.
    engine::Screen::SetReportedDpi(dpi);
    return engine.CreateObject("MobileScreen").AddComponent<MobileScreen>();
  }

  engine::Engine engine;
  std::unique_ptr<engine::RenderSystem> renderer;
};

}  // namespace

TEST_F(TouchSchemesTest, TheScreenIsMeasuredClassifiedAndLimited) {
  // Diagonals: 2560 x 1440 at 560 dpi is 5.2 in, 2340 x 1080 at 400 dpi 6.4 in, 1280 x 720 at
  // 300 dpi 4.9 in, 2048 x 1536 at 264 dpi 9.7 in.
  struct Case {
    int width, height;
    float dpi;
    MobileScreen::Type type;
    // The expected size after the limit. The shorter side comes down to 720 on a phone and 1080 on
    // a tablet, and the longer side keeps the proportion: 2560 * 720 / 1440 = 1280, and 2048 *
    // 1080 / 1536 = 1440. A screen already at the limit, such as 1280 x 720, stays as it is.
    int renderWidth, renderHeight;
  } cases[] = {
      {2560, 1440, 560, MobileScreen::Type::Phone, 1280, 720},
      {2340, 1080, 400, MobileScreen::Type::Phone, 1560, 720},
      {1280, 720, 300, MobileScreen::Type::Phone, 1280, 720},
      {2048, 1536, 264, MobileScreen::Type::Tablet, 1440, 1080},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    MobileScreen& screen = Screen(c.width, c.height, c.dpi);
    EXPECT_EQ(screen.ScreenType(), c.type);
    EXPECT_FLOAT_EQ(screen.DiagonalInches(), std::hypot(float(c.width), float(c.height)) / c.dpi);
    EXPECT_EQ(engine::Screen::Width(), c.renderWidth);
    EXPECT_EQ(engine::Screen::Height(), c.renderHeight);
    // The limit changes what engine::Screen reports, so the component has to remember the height
    // from before it. A diagonal taken from the reduced pixels would come out too short for the
    // display's real density.
    EXPECT_EQ(screen.NativeHeight(), c.height) << "the properties describe the native screen";
    EXPECT_FALSE(engine::Screen::AutorotateToPortrait());
    EXPECT_EQ(engine::Screen::SleepTimeout(), engine::Screen::kNeverSleep);
  }
}

TEST_F(TouchSchemesTest, ADisplayWithoutADensityCountsAs160Dpi) {
  MobileScreen& screen = Screen(1280, 720, 0.0f);
  EXPECT_EQ(screen.DPI(), 160.0f);
  // Dividing by a density of zero would give an infinite diagonal. With 160 the result is 1468.6
  // pixels / 160 = 9.18 inches.
  EXPECT_TRUE(std::isfinite(screen.DiagonalInches()));
  EXPECT_NEAR(screen.DiagonalInches(), 9.18f, 0.01f);
  // Measured directly with a zero density too (a platform that passes it on unchecked).
  screen.CalculateScreenProperties(1280, 720, 0.0f);
  EXPECT_EQ(screen.DPI(), 160.0f);
  EXPECT_NEAR(screen.DiagonalInches(), 9.18f, 0.01f);
}

TEST_F(TouchSchemesTest, ScreenPropertiesRaiseTheirEventEachTime) {
  MobileScreen& screen = Screen(1280, 720, 300);
  int raised = 0;
  // Both subscriptions come after Screen(), so the measurement made while the component was added
  // is not counted and one recalculation must give exactly one call.
  screen.OnScreenPropertiesChanged.Subscribe([&] { ++raised; });
  int anyRaised = 0;
  auto token = MobileScreen::AnyScreenPropertiesChanged().Subscribe([&] { ++anyRaised; });
  screen.CalculateScreenProperties(2048, 1536, 264);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(anyRaised, 1) << "the event of any screen too";
  EXPECT_EQ(screen.ScreenType(), MobileScreen::Type::Tablet);
  // A diagonal of exactly the threshold (1680 pixels at 240 dpi: 7 inches) is still a phone.
  screen.CalculateScreenProperties(1344, 1008, 240);
  EXPECT_FLOAT_EQ(screen.DiagonalInches(), 7.0f);
  EXPECT_EQ(screen.ScreenType(), MobileScreen::Type::Phone);
  // The event shared by all screens is static and the handler captures a local counter by
  // reference. Left subscribed, it would write to a dead variable the next time a screen is
  // measured.
  MobileScreen::AnyScreenPropertiesChanged().Unsubscribe(token);
}

TEST_F(TouchSchemesTest, TheTouchControlsShowOnlyWhilePlayingWithNoMenu) {
  MobileScreen& screen = Screen(1280, 720, 300);
  engine::Object& controls = engine.CreateObject("TouchControls");
  screen.touchControls = &controls;
  bool playing = false;
  // The lambda reads the local by reference, so assigning `playing` in the loop changes the hook's
  // answer without installing it again.
  FloppetHooks::isPlayingLevel = [&] { return playing; };
  struct Case {
    AppSate app;
    // What the level hook answers. The lobby rows have it false and still show the controls, so a
    // lobby does not depend on the hook; an open menu hides them in a level and in a lobby alike.
    bool playing;
    MenuSystemState menu;
    bool shown;
  } cases[] = {
      {AppSate::PlayLevel, true, MenuSystemState::Inactive, true},
      {AppSate::PlayLevel, true, MenuSystemState::PauseMenu, false},
      {AppSate::ServerLobby, false, MenuSystemState::Inactive, true},
      {AppSate::ClientLobby, false, MenuSystemState::Inactive, true},
      {AppSate::ClientLobby, false, MenuSystemState::MainMenu, false},
      {AppSate::Menu, false, MenuSystemState::Inactive, false},
      {AppSate::LoadLevel, false, MenuSystemState::Inactive, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(AppSateName(c.app)) + " menu " + std::to_string(int(c.menu)));
    AppStatus::Set(c.app, false);
    playing = c.playing;
    MenuStates::state = c.menu;
    // The tick is called directly, so the visibility is decided once from the state set just
    // above, with no other engine work in between.
    screen.FrameTick();
    EXPECT_EQ(controls.ActiveSelf(), c.shown);
  }
}

TEST_F(TouchSchemesTest, ControlsKeepTheirPhysicalSize) {
  struct Case {
    const char* name;
    int width, height;
    float dpi;
    // On a phone the factor is 5 inches over the diagonal: 2400 x 1800 is 3000 pixels, at 500 dpi
    // 6 inches, so 5/6. On a tablet the large-screen multiplier comes in too: 1600 x 1200 at 200
    // dpi is 10 inches, so 5/10 * 2 = 1.
    float factor;  // of the authored values
  } cases[] = {
      {"6-inch phone", 2400, 1800, 500.0f, 5.0f / 6.0f},
      {"10-inch tablet with multiplier 2", 1600, 1200, 200.0f, 2.0f / 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MobileScreen& screen = Screen(c.width, c.height, c.dpi);
    engine::Input input(false);
    engine::Object& holder = engine.CreateObject("Controls");
    auto& stick = holder.AddComponent<engine::TouchStick>();
    auto& arm = holder.AddComponent<TouchStickFullArmControl>();
    auto& button = holder.AddComponent<engine::TouchButton>();
    auto& scale = holder.AddComponent<MobileControlScale>();
    scale.TouchStick = &stick;
    scale.ArmStick = &arm;
    scale.TouchButton = &button;
    // The multipliers are set in the phone case too, where they must have no effect: the stick's
    // offset becomes 20 * 5/6 = 16.67, not 33.3.
    scale.stickLargeScreenMultiplier = scale.armstickLargeScreenMultiplier = 2;
    scale.buttonLargeScreenMultiplier = 2;
    scale.armstickOffsetDivider = 2;  // the arm control's offset: 2 / 2 / divisor
    float f = c.factor;
    // The divider applies to the arm control's offset on a tablet and to nothing else, so there
    // the offset becomes 20 * 0.5 = 10 while the ring keeps its 20. On a phone the offset shrinks
    // by the same factor as the rest.
    float armOffsetFactor = screen.ScreenType() == MobileScreen::Type::Tablet ? 0.5f : f;
    // The scale component's references and multipliers are filled in after it was added, so its
    // work can only be checked once a step has run.
    engine.Step();
    EXPECT_NEAR(stick.offset.x, 20 * f, 1e-3f);
    EXPECT_NEAR(stick.knobRange, 7.5f * f, 1e-3f);
    EXPECT_NEAR(stick.ringSize.y, 20 * f, 1e-3f);
    EXPECT_NEAR(stick.knobSize.x, 10 * f, 1e-3f);
    EXPECT_NEAR(arm.offset.y, 20 * armOffsetFactor, 1e-3f);
    EXPECT_NEAR(arm.ringLeftSize.x, 20 * f, 1e-3f);
    EXPECT_NEAR(arm.knobSize.y, 10 * f, 1e-3f);
    EXPECT_NEAR(arm.middleAreaWidth, 6 * f, 1e-3f);
    EXPECT_NEAR(button.offset.x, 15 * f, 1e-3f);
    EXPECT_NEAR(button.buttonSize.y, 15 * f, 1e-3f);
    // Laid out again: the sprites follow.
    EXPECT_NEAR(stick.ring.size.y, input.GetTouchControls().ToWorld(20 * f, engine::TouchUnitType::Percent), 1e-3f);

    // A change of screen applies the rule again from the authored values, not the scaled ones.
    screen.CalculateScreenProperties(1200, 900, 300.0f);  // a 5-inch phone
    // The factor for 5 inches is 1, which gives back the authored 20. Applied to the already
    // scaled value, the phone case would stay at 16.67 instead.
    EXPECT_NEAR(stick.offset.x, 20.0f, 1e-4f);
    // The controls are destroyed, and the step run, while this round's input still exists, since
    // it ends with the loop body. The next round then builds its own set.
    engine.Destroy(holder);
    engine.Step();
  }
}

namespace {

// Builds two lists of four schemes. Roots and sticks 0 to 3 belong to the phone list and 4 to 7 to
// the tablet list; within a list the entry is main + 2 * floating. So index 6 is the tablet scheme
// with main 0 and a floating stick.
class SchemeManagerTest : public TouchSchemesTest {
 protected:
  void SetUp() override {
    TouchSchemesTest::SetUp();
    engine::Object& holder = engine.CreateObject("Schemes");
    // Kept inactive so that the manager does not start with empty lists. Start() activates it once
    // a test has made its own changes to the entries.
    holder.SetActive(false);
    manager = &holder.AddComponent<MobileControlSchemeManager>();
    for (int i = 0; i < 8; ++i) {
      engine::Object& root = engine.CreateObject((i < 4 ? "Phone" : "Tablet") + std::to_string(i % 4));
      engine::Object& stickObject = engine.CreateObject("Stick");
      stickObject.SetParent(&root);
      sticks[i] = &stickObject.AddComponent<engine::TouchStick>();
      sticks[i]->snapToInitialTouch = i % 4 >= 2;  // entries 2 and 3 float
      MobileControlSchemeManager::ControlScheme entry;
      entry.root = &root;
      // Entries 3 and 7 are the ones with arm particles, which lets a test tell from the manager's
      // answer that the right entry is in use.
      entry.showArmExtendParticles = i % 4 == 3;
      roots[i] = &root;
      // With no root active at first, an active one later shows that the manager chose it.
      root.SetActive(false);
      (i < 4 ? manager->controlSchemesMobile : manager->controlSchemesTablet).push_back(entry);
    }
  }
  void Start() {
    manager->GetObject().SetActive(true);
    engine.Step();
  }
  // Gives the index of the one active root, -1 when there is none and -2 when several are active,
  // so a scheme that was not switched off fails the comparison as well.
  int ActiveRoot() const {
    int active = -1;
    for (int i = 0; i < 8; ++i)
      if (roots[i]->ActiveSelf()) active = active == -1 ? i : -2;  // -2: more than one
    return active;
  }

  engine::Input input{false};
  MobileControlSchemeManager* manager = nullptr;
  engine::Object* roots[8] = {};
  engine::TouchStick* sticks[8] = {};
};

}  // namespace

TEST_F(SchemeManagerTest, TheSettingsChooseEntryMainPlusTwiceFloating) {
  struct Case {
    int floating;
    float dpi;  // 300: a phone, 100: a tablet (1280 x 720)
    // The main setting is not touched and counts as 1 after the reset, so a phone gives 1 + 2 * 0
    // = 1 or 1 + 2 * 1 = 3, and a tablet adds 4 for its place in `roots`.
    int expect;
  } cases[] = {{0, 300, 1}, {1, 300, 3}, {0, 100, 5}, {1, 100, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expect);
    Screen(1280, 720, c.dpi);
    Options::SetFloatingJoystick(c.floating);
    // No option target is installed here, so changing the setting does not reach the manager by
    // itself. It reads the settings again when asked to initialize, even though its object is
    // still inactive.
    manager->InitializeControlSchemes();
    EXPECT_EQ(ActiveRoot(), c.expect);
    EXPECT_EQ(manager->ActiveControlScheme().root.Get(), roots[c.expect]);
    EXPECT_EQ(manager->ShowArmExtendParticles(), c.expect % 4 == 3);
  }
  // Every index, and one outside 0..3 that keeps the previous entry.
  for (int main = 0; main < 2; ++main)
    for (int floating = 0; floating < 2; ++floating) {
      // The last row left a tablet screen behind, hence the 4 in the expected index.
      manager->SetControlScheme(main, floating);
      EXPECT_EQ(manager->ActiveControlScheme().root.Get(), roots[4 + main + 2 * floating]);
    }
  // 2 + 2 * 1 = 4 is past the end of the list. The roots are all switched off, yet the active
  // scheme is still the last valid one, main 1 and floating, which is root 7.
  manager->SetControlScheme(2, 1);
  EXPECT_EQ(ActiveRoot(), -1);
  EXPECT_EQ(manager->ActiveControlScheme().root.Get(), roots[7]);
}

TEST_F(SchemeManagerTest, StartingFollowsTheSettingsAndTheirLaterChanges) {
  Screen(1280, 720, 300);
  // Connects the options to the manager, so that a later change of a setting switches the scheme
  // without another call from the test.
  Options::Targets().setControlScheme = [&](int s, int f) { manager->SetControlScheme(s, f); };
  Start();
  EXPECT_EQ(ActiveRoot(), 1);
  EXPECT_EQ(FloppetControls::touchSchemes, manager);
  Options::SetFloatingJoystick(1);
  EXPECT_EQ(ActiveRoot(), 3);
  // A change of screen picks the tablet entries.
  MobileScreen::Instance()->CalculateScreenProperties(1280, 720, 100);
  EXPECT_EQ(ActiveRoot(), 7);
  engine.Destroy(manager->GetObject());
  engine.Step();
  // Others reach the manager through this static pointer, so it must be cleared when the manager
  // goes or it would dangle.
  EXPECT_EQ(FloppetControls::touchSchemes, nullptr);
}

TEST_F(SchemeManagerTest, ListsOfTheWrongLengthStopTheStart) {
  // One list of three is enough to stop the start, although the phone list still has its four
  // entries.
  manager->controlSchemesTablet.pop_back();
  // The capture has to exist before Start(), since the error is logged during the start.
  engine::LogCapture log;
  Start();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Control scheme lists are expected to have 4 entries."));
  EXPECT_EQ(ActiveRoot(), -1) << "no scheme activated";
  // A manager that refused to start must not register itself, or the figure's controls would ask
  // one that has no active scheme.
  EXPECT_NE(FloppetControls::touchSchemes, manager);
}

TEST_F(SchemeManagerTest, AHiddenFloatingStickIsInvisibleWhenIdleAndStaysWhereLetGo) {
  Screen(1280, 720, 300);
  Start();
  manager->SetHiddenJoystick(1);
  // Entry 1 is the active scheme here, so the setting also reaches floating sticks whose scheme is
  // not in use.
  for (int i : {2, 3}) {
    EXPECT_EQ(sticks[i]->ring.idleColor, MobileControlSchemeManager::INVISIBLE);
    EXPECT_EQ(sticks[i]->knob.idleColor, MobileControlSchemeManager::INVISIBLE);
    EXPECT_FALSE(sticks[i]->resetWhenDone);
  }
  EXPECT_TRUE(sticks[1]->resetWhenDone) << "a fixed stick is left alone";
  manager->SetHiddenJoystick(0);
  // Showing the stick again brings back faint white idle colours, a quarter opaque for the ring
  // and half for the knob.
  EXPECT_EQ(sticks[3]->ring.idleColor, engine::Color(1, 1, 1, 0.25f));
  EXPECT_EQ(sticks[3]->knob.idleColor, engine::Color(1, 1, 1, 0.5f));
  EXPECT_TRUE(sticks[3]->resetWhenDone);
}

TEST_F(SchemeManagerTest, TheActiveSchemesControlsAnswerTheFigure) {
  input.SetScreenSize(1000, 500);
  Screen(1000, 500, 300);
  engine::Object& armObject = engine.CreateObject("Arm");
  armObject.SetParent(roots[3]);
  auto& arm = armObject.AddComponent<TouchStickFullArmControl>();
  arm.totalAreaWidth = 30;
  arm.middleAreaWidth = 10;
  manager->controlSchemesMobile[3].fullArmController = &arm;
  // Entries are changed before Start() and give each scheme one kind of control, so the answers
  // below show which one the manager is asking.
  manager->controlSchemesMobile[1].bodyPitchController = sticks[1];
  sticks[3]->GetObject().SetActive(false);  // the arm control alone takes the finger
  Start();

  // Entry 1: a body-pitch stick, no arm control.
  EXPECT_TRUE(manager->OverridesBodyPitch());
  EXPECT_FALSE(manager->HasArmControl());
  EXPECT_EQ(manager->LeftExtend(), 0.0f);
  EXPECT_FALSE(manager->ShowLeftArmLockParticles());

  // Entry 3: the arm control, worked with a finger in its middle, raised a half range.
  manager->SetControlScheme(1, 1);
  // Hands the touch layer one finger at a chosen time, so hold times are exact and do not depend
  // on a real clock.
  auto update = [&](double t, TouchPhase phase, Vector3 at) {
    Touch touch;
    touch.fingerId = 1;
    touch.phase = phase;
    touch.position = input.GetTouchControls().TouchToScreen(at);
    input.GetTouchControls().Update({touch}, input.TouchController(), t);
  };
  Vector3 centre = arm.ResetPosition();
  update(0.0, TouchPhase::Began, centre);
  // Half the knob range up is past the dead zone and gives a pitch of 0.5. In the middle part both
  // arms work, so both extend and the body pitches along.
  update(0.01, TouchPhase::Moved, centre + Vector3(0, 0.5f, 0));
  EXPECT_TRUE(manager->HasArmControl());
  EXPECT_TRUE(manager->OverridesBodyPitch());
  EXPECT_EQ(manager->LeftExtend(), 1.0f);
  EXPECT_EQ(manager->RightExtend(), 1.0f);
  EXPECT_NEAR(manager->LeftArmPitch(), 0.5f, 1e-4f);
  EXPECT_NEAR(manager->BodyPitch(), 0.5f, 1e-4f);
  EXPECT_TRUE(manager->ShowTransparentFloppet());
  // The finger has been still since 0.01, so 0.29 s have passed, longer than the 0.2 s a lock
  // needs. The right side is asked through the hook, which the test never installs itself.
  update(0.3, TouchPhase::Stationary, centre + Vector3(0, 0.5f, 0));
  EXPECT_TRUE(manager->ShowLeftArmLockParticles());
  EXPECT_TRUE(FloppetHooks::showRightArmLockParticles());
  update(0.4, TouchPhase::Ended, centre + Vector3(0, 0.5f, 0));
  EXPECT_FALSE(manager->ShowTransparentFloppet()) << "no touch held";
  EXPECT_EQ(manager->LeftExtend(), 1.0f) << "locked";
  manager->ResetArmKnob();
  EXPECT_EQ(manager->LeftExtend(), 0.0f);
  EXPECT_EQ(manager->RightExtend(), 0.0f);

  // One arm out is enough for the see-through figure; either side.
  for (float side : {-1.0f, 1.0f}) {
    // The rounds start at 5 and 7 seconds, far enough from each other and from the earlier touch
    // not to count as a double tap. One unit to the side is the middle of a side part, which works
    // a single arm.
    update(6.0 + side, TouchPhase::Began, centre + Vector3(side * 1.0f, 0, 0));
    EXPECT_EQ(manager->LeftExtend(), side < 0 ? 1.0f : 0.0f);
    EXPECT_EQ(manager->RightExtend(), side > 0 ? 1.0f : 0.0f);
    EXPECT_TRUE(manager->ShowTransparentFloppet()) << side;
    // Ends the touch as well, so the next round can begin with the same finger without lifting it
    // first.
    manager->ResetArmKnob();
  }
}

TEST(QuickSwipe, AFastStraightSwipeBeyondTheRingPressesTheTarget) {
  TriggerOnQuickSwipe swipe;
  struct Case {
    const char* name;
    // Stick positions in knob ranges at two successive updates; a length of 1 is the edge of the
    // ring. A press needs the earlier one at the edge or beyond, enough outward gain and little
    // turning: (0.8, 1.3) is 1.53 long and turned by 58 degrees, so it counts.
    Vector3 before, now;
    bool pressed;
  } cases[] = {
      {"outward by half a range", {1.0f, 0, 0}, {1.5f, 0, 0}, true},
      {"outward slowly", {1.0f, 0, 0}, {1.3f, 0, 0}, false},
      {"not yet beyond the edge", {0.9f, 0, 0}, {1.5f, 0, 0}, false},
      {"turned too far", {1.0f, 0, 0}, {0, 1.6f, 0}, false},
      {"within 60 degrees", {1.0f, 0, 0}, {0.8f, 1.3f, 0}, true},
      {"inward", {1.5f, 0, 0}, {1.0f, 0, 0}, false},
  };
  for (const Case& c : cases) {
    // Set anew for each row, so no row depends on what the one before left behind.
    swipe.previousStickMovement = c.before;
    EXPECT_EQ(swipe.GetTriggerState(c.now), c.pressed) << c.name;
  }
}

TEST(QuickSwipe, ASwipeOnTheStickPressesJumpForOneUpdate) {
  engine::Engine engine;
  engine::Input input(false);
  input.SetScreenSize(1000, 500);
  engine::Object& o = engine.CreateObject("stick");
  auto& stick = o.AddComponent<engine::TouchStick>();
  stick.consumeTouch = false;
  auto& swipe = o.AddComponent<TriggerOnQuickSwipe>();
  // The component finds the stick on its own object; the test does not assign it.
  EXPECT_EQ(swipe.touchStick.Get(), &stick);
  engine::TouchControls& layer = input.GetTouchControls();
  float range = stick.WorldKnobRange();
  Vector3 start{-8, -3, 0};
  auto update = [&](TouchPhase phase, float ranges) {
    Touch t;
    t.fingerId = 1;
    t.phase = phase;
    t.position = layer.TouchToScreen(start + Vector3(ranges * range, 0, 0));
    // The time is 0 in each update, so speed here means the distance moved between two updates.
    layer.Update({t}, input.TouchController(), 0);
    return input.TouchController().RawButton(engine::InputControlType::Action1);
  };
  EXPECT_FALSE(update(TouchPhase::Began, 0));
  // A big move, but it starts inside the ring. The next goes from 1.05 to 1.6, a gain of 0.55 from
  // beyond the edge, and presses; the last gains just 0.1.
  EXPECT_FALSE(update(TouchPhase::Moved, 1.05f));
  EXPECT_TRUE(update(TouchPhase::Moved, 1.6f));
  EXPECT_FALSE(update(TouchPhase::Moved, 1.7f)) << "slowing down lets go";
}

TEST(TouchGestures, PinchSignAndDragsInOneDirection) {
  auto touch = [](Vector2 position, Vector2 delta) {
    Touch t;
    t.position = position;
    t.deltaPosition = delta;
    t.phase = TouchPhase::Moved;
    return t;
  };
  // Starts at a value that no case expects, so a call that fails to write the distance is noticed.
  float distance = 99;
  // Spreading: the first finger (left) moves left, the second right.
  EXPECT_TRUE(TouchUtil::IsPinching({touch({100, 100}, {-5, 0}), touch({300, 100}, {5, 0})}, distance));
  // Each finger moves 5 outward, so the gap grows by 10, and growing is negative. Closing by 4
  // from both sides gives +8.
  EXPECT_FLOAT_EQ(distance, -10.0f);
  EXPECT_TRUE(TouchUtil::IsPinching({touch({100, 100}, {4, 0}), touch({300, 100}, {-4, 0})}, distance));
  EXPECT_FLOAT_EQ(distance, 8.0f) << "closing";
  EXPECT_FALSE(TouchUtil::IsPinching({touch({100, 100}, {4, 0}), touch({300, 100}, {4, 0})}, distance));
  EXPECT_EQ(distance, 0.0f) << "the same way is no pinch";
  EXPECT_FALSE(TouchUtil::IsPinching({touch({100, 100}, {4, 0})}, distance));

  std::vector<Touch> same = {touch({0, 0}, {1, 0}), touch({50, 0}, {1, 0.2f}), touch({90, 0}, {1, -0.1f})};
  // The directions need not be equal. The two that differ most, (1, 0.2) and (1, -0.1), still have
  // a cosine of about 0.96, above the 0.9 asked for.
  EXPECT_TRUE(TouchUtil::AreDraggingInSameDirection(same, 3, 0.9f));
  EXPECT_FALSE(TouchUtil::AreDraggingInSameDirection(same, 2, 0.9f)) << "wrong finger count";
  // At a right angle to the first finger the cosine is 0, so one stray finger spoils the drag.
  same[2].deltaPosition = {0, 1};
  EXPECT_FALSE(TouchUtil::AreDraggingInSameDirection(same, 3, 0.9f));
  // A single finger has nothing to disagree with, so the right count is enough.
  EXPECT_TRUE(TouchUtil::AreDraggingInSameDirection({touch({0, 0}, {1, 0})}, 1, 0.9f));
}
