// The control input: what one physics step of stick, trigger and button input makes of the
// input state (look rates per input mode, the coasting turn, the pitch clamp, the walk dead zone,
// a captured keyboard, inversion) and what HandleInput makes of a state (pitch slew, the walk
// ramp and its direction memory).
#include <gtest/gtest.h>

#include <memory>

#include "character/FloppetControls.h"
#include "character/PlayerActions.h"
#include "core/MenuStates.h"
#include "core/save/Options.h"
#include "core/save/SavePrefs.h"
#include "core/save/SaveSystem.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "tests/support/ExpectNear.h"

using engine::StickId;
using engine::TriggerId;
using engine::Vector2;
using engine::Vector3;
using State = FloppetControls::InputState;

namespace {

class ControlsTest : public testing::Test {
 protected:
  void SetUp() override {
    SaveSystem::ResetManager();
    Options::controllerBindings = {};
    PlayerActions::ResetStatics();
    MenuStates::Reset();
    FloppetControls::touchSchemes = nullptr;
    engine::VirtualController& touch = input.TouchController();
    touch.stickLowerDeadZone = 0;
    touch.stickUpperDeadZone = 1;
    controls = &engine.CreateObject("Player").AddComponent<FloppetControls>();
  }
  void TearDown() override {
    controls->controllerBindings.reset();
    PlayerActions::ResetStatics();
    MenuStates::Reset();
    FloppetControls::touchSchemes = nullptr;
    SaveSystem::ResetManager();
  }

  /// A pad that becomes the active device (controller mode), with no stick dead zones.
  void AttachPad() {
    pad = input.AttachDevice("Pad");
    pad->stickLowerDeadZone = 0;
    pad->stickUpperDeadZone = 1;
    // A press and release makes the pad the device that changed last: the active one.
    pad->SetRawButton(engine::InputControlType::Back, true);
    input.Update();
    pad->SetRawButton(engine::InputControlType::Back, false);
    input.Update();
  }
  /// One sample with these sticks on the on-screen controls (touch mode) or on the pad.
  void Sticks(Vector2 left, Vector2 right, float leftTrigger = 0) {
    if (pad) {
      pad->SetRawStick(StickId::Left, left);
      pad->SetRawStick(StickId::Right, right);
      pad->SetRawTrigger(TriggerId::Left, leftTrigger);
    } else {
      // No on-screen control is laid out, so nothing commits over the raw values.
      input.TouchController().SetRawStick(StickId::Left, left);
      input.TouchController().SetRawStick(StickId::Right, right);
      input.TouchController().SetRawTrigger(TriggerId::Left, leftTrigger);
    }
    input.Update();
  }
  /// One physics step of the local player: read, then apply.
  const State& Step(Vector2 left, Vector2 right, float leftTrigger = 0) {
    Sticks(left, right, leftTrigger);
    controls->ReadInput(state);
    controls->HandleInput(state);
    return state;
  }

  engine::Input input{false};
  engine::Engine engine;
  std::shared_ptr<engine::InputDevice> pad;
  FloppetControls* controls = nullptr;
  State state;
};

TEST_F(ControlsTest, FullStickTurnsByTheModesRateAndThenCoasts) {
  struct Case {
    const char* name;
    bool controller;
    float firstStep;
  };
  // Touch: 120 degrees per second over one 0.02 s step; a controller's look is scaled by 0.25.
  for (const Case& c : {Case{"touch", false, 2.4f}, Case{"controller", true, 0.6f}}) {
    SCOPED_TRACE(c.name);
    SetUp();
    if (c.controller) AttachPad();
    Step({}, {1, 0});
    EXPECT_EQ(controls->useControllerInput, c.controller);
    EXPECT_NEAR(state.cameraYaw, c.firstStep, 1e-5f);
    // Released, the turn goes on by 0.8 of the previous step until a stronger input comes.
    float expected = c.firstStep, turn = c.firstStep;
    for (int i = 0; i < 3; ++i) {
      turn *= 0.8f;
      expected += turn;
      Step({}, {});
      EXPECT_NEAR(state.cameraYaw, expected, 1e-4f) << "coasting step " << i;
    }
    TearDown();
    pad.reset();
  }
}

TEST_F(ControlsTest, PitchFollowsTheStickRelativelyAndStopsAtEighty) {
  // Stick down aims down (positive pitch) at 240 degrees per second in touch mode: 4.8 per step.
  Step({}, {0, -1});
  EXPECT_NEAR(state.cameraPitch, 4.8f, 1e-4f);
  for (int i = 0; i < 40; ++i) Step({}, {0, -1});
  EXPECT_FLOAT_EQ(state.cameraPitch, 80.0f);
  for (int i = 0; i < 80; ++i) Step({}, {0, 1});
  EXPECT_FLOAT_EQ(state.cameraPitch, -80.0f);
}

TEST_F(ControlsTest, EachInvertSettingFlipsTheVerticalLookOnce) {
  struct Case {
    const char* name;
    int controllerInvert, invertY;
    float pitchSign;  // of one step of stick up
  };
  const Case cases[] = {
      {"no invert: stick up aims up", 0, 0, -1},
      {"controller invert (rebuilt bindings swap up and down)", 1, 0, 1},
      {"touch look invert", 0, 1, 1},
      {"both", 1, 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    AttachPad();
    Options::SetInvertY(c.invertY);
    Options::controllerBindings.invert = c.controllerInvert > 0;
    SavePrefs::SetInt("controllerInvert", c.controllerInvert);
    PlayerActions::ResetStatics();
    controls->SetAny();
    Step({}, {0, 1});
    EXPECT_GT(state.cameraPitch * c.pitchSign, 0.0f) << state.cameraPitch;
    TearDown();
    pad.reset();
  }
}

TEST_F(ControlsTest, TouchingTheScreenInControllerModeRestoresFullLookAtOnce) {
  AttachPad();
  Step({}, {});
  ASSERT_TRUE(controls->useControllerInput);
  EXPECT_FLOAT_EQ(controls->controllerBindings->VScale, 0.25f);
  input.InjectTouch(1, engine::TouchPhase::Began, {100, 100});
  Step({}, {1, 0});
  EXPECT_FALSE(controls->useControllerInput);
  EXPECT_FLOAT_EQ(controls->controllerBindings->HScale, 1.0f);
  EXPECT_TRUE(input.TouchControlsEnabled());
  // The pad's full stick, read at scale 1 in the same step: 2.4 degrees.
  EXPECT_NEAR(state.cameraYaw, 2.4f, 1e-5f);
}

TEST_F(ControlsTest, SidewaysWalkBelowATenthIsDropped) {
  struct Case {
    float x, walkRight;
  };
  for (const Case& c : {Case{0.09f, 0.0f}, Case{0.1f, 0.1f}, Case{-0.09f, 0.0f}, Case{-0.5f, -0.5f}}) {
    Step({c.x, 0}, {});
    EXPECT_NEAR(state.walkRight, c.walkRight, 1e-6f) << c.x;
  }
  Step({0, 0.7f}, {});
  EXPECT_NEAR(state.walkForward, 0.7f, 1e-6f);
}

TEST_F(ControlsTest, ACapturedKeyboardCarriesNoHandsJumpOrPlayDead) {
  AttachPad();
  pad->SetRawButton(engine::InputControlType::Action1, true);  // jump
  pad->SetRawButton(engine::InputControlType::Action3, true);  // play dead
  pad->SetRawButton(engine::InputControlType::Action4, true);  // release arms
  Step({}, {}, 1.0f);
  EXPECT_FLOAT_EQ(state.leftExtend, 1.0f);
  EXPECT_TRUE(state.jump && state.playDead && state.releaseArms);
  for (KeyboardState k : {KeyboardState::Shell, KeyboardState::NetChat, KeyboardState::BindKeyboardKey, KeyboardState::Dialog}) {
    MenuStates::keyboardState = k;
    Step({}, {}, 1.0f);
    EXPECT_FLOAT_EQ(state.leftExtend, 0.0f) << static_cast<int>(k);
    EXPECT_FALSE(state.jump || state.playDead);
    EXPECT_TRUE(state.releaseArms) << "release-arms keeps the value it had";
    EXPECT_FALSE(controls->leftGrab);
  }
}

TEST_F(ControlsTest, ControllerModeAimsBothArmsWithTheCameraAndExtendsByTheTrigger) {
  AttachPad();
  for (int i = 0; i < 3; ++i) Step({}, {0, -1}, 0.4f);
  EXPECT_GT(state.cameraPitch, 0.0f);
  EXPECT_FLOAT_EQ(state.leftArmPitch, state.cameraPitch);
  EXPECT_FLOAT_EQ(state.rightArmPitch, state.cameraPitch);
  EXPECT_FLOAT_EQ(state.leftExtend, 0.4f);
  EXPECT_TRUE(controls->leftGrab);
  EXPECT_FALSE(controls->rightGrab);
}

struct ArmScheme : FloppetTouchScheme {
  bool OverridesBodyPitch() const override { return true; }
  float BodyPitch() const override { return 0.5f; }
  float LeftArmPitch() const override { return 1.0f; }
  float RightArmPitch() const override { return -0.25f; }
  bool HasArmControl() const override { return true; }
  float LeftExtend() const override { return 1.0f; }
  float RightExtend() const override { return 0.0f; }
  void ResetArmControl() override { ++resets; }
  int resets = 0;
};

TEST_F(ControlsTest, ATouchSchemeWithTheArmControlOverridesPitchesAndExtensionsInTouchModeOnly) {
  ArmScheme scheme;
  FloppetControls::touchSchemes = &scheme;
  Step({}, {0, -1}, 0.4f);
  EXPECT_FLOAT_EQ(state.bodyPitch, -40.0f);
  EXPECT_FLOAT_EQ(state.leftArmPitch, -80.0f);
  EXPECT_FLOAT_EQ(state.rightArmPitch, 20.0f);
  EXPECT_FLOAT_EQ(state.leftExtend, 1.0f) << "exactly 0 or 1, not the trigger's 0.4";
  EXPECT_FLOAT_EQ(state.rightExtend, 0.0f);
  controls->ResetArmKnob();
  EXPECT_EQ(scheme.resets, 1);

  AttachPad();
  Step({}, {0, -1}, 0.4f);
  ASSERT_TRUE(controls->useControllerInput);
  EXPECT_FLOAT_EQ(state.bodyPitch, state.cameraPitch);
  EXPECT_FLOAT_EQ(state.leftExtend, 0.4f);
}

TEST_F(ControlsTest, SpringBackLookEasesThePitchHomeUnlessAHandGrabs) {
  SavePrefs::SetInt("mouseLookMode", 1);
  controls->SetAny();
  ASSERT_TRUE(controls->mouseControl) << "no stick has moved yet";
  controls->cameraPitchAngle = 40;
  controls->ReadInput(state);
  // lerp by 0.02 x 1.25, then at most 0.15 degrees more.
  EXPECT_NEAR(state.cameraPitch, 40.0f * (1 - 0.025f) - 0.15f, 1e-4f);
  controls->leftGrab = true;
  controls->ReadInput(state);
  EXPECT_FLOAT_EQ(state.cameraPitch, 40.0f);
}

TEST_F(ControlsTest, TargetPitchesSlewAtEighteenHundredDegreesPerSecond) {
  State s;
  s.bodyPitch = -80;
  s.leftArmPitch = 80;
  controls->targetPitchAngle = 80;
  controls->HandleInput(s);
  EXPECT_FLOAT_EQ(controls->targetPitchAngle, 80.0f - 36.0f);
  EXPECT_FLOAT_EQ(controls->targetLeftArmPitch, 36.0f);
  for (int i = 0; i < 3; ++i) controls->HandleInput(s);
  EXPECT_GT(controls->targetPitchAngle, -80.0f) << "160 degrees need more than 0.08 s";
  controls->HandleInput(s);
  EXPECT_FLOAT_EQ(controls->targetPitchAngle, -80.0f);
}

TEST(FilterAxisAcceleration, RampsEachAxis) {
  engine::Engine engine;  // the fixed step of 0.02 s
  struct Case {
    const char* name;
    float current, desired, result;
  };
  const Case cases[] = {
      {"from rest the first step jumps to 0.2", 0, 1, 0.2f},
      {"small start still reaches 0.2", 0.05f, 1, 0.2f},
      {"then one step of dt", 0.5f, 1, 0.52f},
      {"above 0.8 a third of it", 0.9f, 1, 0.9f + 0.02f / 3},
      {"slowing down is immediate", 0.9f, 0.3f, 0.3f},
      {"release stops at once", 0.7f, 0, 0},
      {"reversal restarts from 0", 0.7f, -1, -0.2f},
      {"negative axis ramps the same", -0.5f, -1, -0.52f},
      {"a small desired value is not overshot", 0, 0.1f, 0.1f},
  };
  for (const Case& c : cases) EXPECT_NEAR(FloppetControls::FilterAxisAcceleration(c.current, c.desired), c.result, 1e-6f) << c.name;

  // From rest, full input: 0.2 at once, 0.8 after another 0.6 s, 1 after 0.6 s more.
  float v = 0;
  int steps = 0;
  while (v < 0.8f - 1e-4f) {
    v = FloppetControls::FilterAxisAcceleration(v, 1);
    ++steps;
  }
  EXPECT_EQ(steps, 31);
  while (v < 1.0f) {
    v = FloppetControls::FilterAxisAcceleration(v, 1);
    ++steps;
  }
  EXPECT_GE(steps, 31 + 28);
  EXPECT_LE(steps, 31 + 30);
}

TEST_F(ControlsTest, WalkTurnsWithTheCameraYawAndKeepsItsLastDirection) {
  State s;
  s.walkForward = 1;
  s.cameraYaw = 90;  // forward is +x
  controls->HandleInput(s);
  floppet_test::ExpectNear(controls->walkDirection, {0.2f, 0, 0});
  EXPECT_NEAR(controls->walkSpeed, 0.2f, 1e-5f);
  EXPECT_NEAR(controls->unsmoothedWalkSpeed, 1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(controls->targetYawAngle, 90.0f);
  controls->HandleInput(s);
  EXPECT_NEAR(controls->walkSpeed, 0.22f, 1e-5f);
  s.walkForward = 0;
  controls->HandleInput(s);
  EXPECT_FLOAT_EQ(controls->walkSpeed, 0.0f);
  floppet_test::ExpectNear(controls->walkDirection, {0.22f, 0, 0});
  // Reversing drops the axis to 0 and restarts at 0.2 the other way.
  s.walkForward = 1;
  controls->HandleInput(s);
  s.walkForward = -1;
  controls->HandleInput(s);
  floppet_test::ExpectNear(controls->walkDirection, {-0.2f, 0, 0});
}

TEST_F(ControlsTest, TheAppliedStateSetsGrabAndTheFlags) {
  State s;
  s.leftExtend = 0.01f;
  s.jump = true;
  s.playDead = true;
  s.holding = true;
  s.releaseArms = true;
  controls->HandleInput(s);
  EXPECT_TRUE(controls->leftGrab);
  EXPECT_FALSE(controls->rightGrab);
  EXPECT_TRUE(controls->jump && controls->unconscious && controls->holding && controls->releaseArms);
}

}  // namespace
