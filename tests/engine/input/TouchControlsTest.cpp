// On-screen touch controls feeding the touch virtual controller: the touch plane, a stick, a
// button, and the action set reading them as it reads a pad.
#include <gtest/gtest.h>

#include "InputTestSupport.h"
#include "engine/input/InputAction.h"
#include "engine/input/TouchStick.h"
#include "engine/scene/Engine.h"

using namespace engine;
using namespace engine::testing_support;

namespace {

// Puts one stick and one button on a 1000 by 500 screen, where a touch-space unit is 50 pixels and
// the plane reaches from (-10, -5) to (10, 5). Finger events go in through Send, Update hands them
// to the controls, and the actions read the result through ordinary controller bindings.
class TouchControlsTest : public testing::Test {
 protected:
  void SetUp() override {
    input.SetScreenSize(1000, 500);
    input.SetTouchControlsEnabled(true);
    // The stick is created before the button, and that order decides which of them gets a touch
    // that both could take.
    stick = &engine.CreateObject("stick").AddComponent<TouchStick>();
    button = &engine.CreateObject("button").AddComponent<TouchButton>();
    forward.AddDefaultBinding(Binding::Control(InputControlType::LeftStickUp));
    right.AddDefaultBinding(Binding::Control(InputControlType::LeftStickRight));
    jump.AddDefaultBinding(Binding::Control(InputControlType::Action1));
  }
  /// A finger event at a touch-space point.
  void Finger(FingerPhase type, int64_t id, Vector3 touchPoint) {
    // Turns a touch-space point back into what a finger event carries: fractions of the window
    // with y down. For example (-6, -2) is pixel (200, 150), which is sent as (0.2, 0.7).
    Vector2 px = input.GetTouchControls().TouchToScreen(touchPoint);
    Send(input, FingerEvent(type, id, px.x / 1000.0f, 1.0f - px.y / 500.0f));
  }

  Engine engine;
  Input input{false};
  // Borrowed pointers: the components live on objects created through the engine.
  TouchStick* stick = nullptr;
  TouchButton* button = nullptr;
  // Declared ahead of the three actions, whose references are initialised by calls on it.
  InputActionSet set;
  InputAction& forward = set.CreateAction("Move Forward");
  InputAction& right = set.CreateAction("Move Right");
  InputAction& jump = set.CreateAction("Jump");
};

}  // namespace

TEST_F(TouchControlsTest, TheTouchPlaneIsCentredAndTenUnitsHigh) {
  const TouchControls& layer = input.GetTouchControls();
  EXPECT_EQ(layer.ScreenToTouch({500, 250}), Vector3(0, 0, 0));
  // The top right pixel lies 500 and 250 pixels from the centre, and 50 pixels make a unit: (10,
  // 5).
  EXPECT_EQ(layer.ScreenToTouch({1000, 500}), Vector3(10, 5, 0));
  EXPECT_EQ(layer.TouchToScreen({-10, -5, 0}), Vector2(0, 0));
  EXPECT_EQ(layer.HalfExtent(), Vector2(10, 5));
  // Percentages are of the 10 unit height: 20 percent is 2 units.
  EXPECT_FLOAT_EQ(layer.ToWorld(20, TouchUnitType::Percent), 2.0f);
  // 49.6 is rounded to 50 pixels first, and 50 pixels are exactly one unit.
  EXPECT_FLOAT_EQ(layer.ToWorld(49.6f, TouchUnitType::Pixels), 1.0f) << "whole pixels";
  struct Case {
    TouchAnchor anchor;
    Vector3 expect;
  } cases[] = {{TouchAnchor::BottomLeft, {-8, -3, 0}},
               {TouchAnchor::TopRight, {8, 3, 0}},
               {TouchAnchor::MiddleCenter, {2, 2, 0}}};
  // Offsets point inwards from the anchored edge. With 2 units on both axes, the bottom left gives
  // (-10 + 2, -5 + 2) = (-8, -3) and the top right (10 - 2, 5 - 2) = (8, 3); from the middle they
  // are simply added.
  for (const Case& c : cases)
    EXPECT_EQ(layer.AnchorPosition(c.anchor, {20, 20}, TouchUnitType::Percent), c.expect);
}

TEST_F(TouchControlsTest, AStickTakesATouchInItsAreaAndFeedsTheLeftStick) {
  ASSERT_EQ(input.GetTouchControls().Controls().size(), 2u);
  EXPECT_EQ(stick->RestPosition(), Vector3(-8, -3, 0));
  const float range = stick->WorldKnobRange();  // 7.5 percent of 10 units
  EXPECT_FLOAT_EQ(range, 0.75f);

  Finger(FingerPhase::Down, 1, {-6, -2, 0});  // floating: the ring jumps under the finger
  input.Update();
  EXPECT_TRUE(stick->IsActive());
  EXPECT_EQ(stick->ring.position, Vector3(-6, -2, 0));
  EXPECT_EQ(stick->ring.state, TouchSprite::State::Busy);

  Finger(FingerPhase::Motion, 1, {-6, -2 + 2 * range, 0});  // past the ring's edge
  input.Update();
  // The finger is 1.5 units above the ring's centre, twice the range. The value stops at 1, the
  // raw offset stays 1.5, and the knob stops at -2 + 0.75 = -1.25.
  EXPECT_NEAR(stick->Value().y, 1.0f, 1e-5f);
  EXPECT_NEAR(stick->StickVector().y, 2 * range, 1e-5f) << "the finger's offset is not clamped";
  EXPECT_NEAR(stick->knob.position.y, -2 + range, 1e-5f) << "the knob is";
  EXPECT_NEAR(forward.Value(), 1.0f, 1e-5f);
  // Using the stick makes the touch controller the active device, just as using a pad would.
  EXPECT_EQ(&input.ActiveDevice(), &input.TouchController());
  EXPECT_EQ(input.ActiveDevice().DeviceClass(), InputDeviceClass::Touch);

  Finger(FingerPhase::Motion, 1, {-6 + range * 0.5f, -2, 0});  // half right
  input.Update();
  // Half the range is a raw 0.5, which the dead zone maps to (0.5 - 0.1) / 0.8 = 0.5. The finger's
  // y is back at the ring's centre, so forward drops to 0 in the same sample.
  EXPECT_NEAR(right.Value(), (0.5f - 0.1f) / 0.8f, 1e-4f) << "through the 0.1..0.9 dead zone";
  EXPECT_FLOAT_EQ(forward.Value(), 0.0f);

  Finger(FingerPhase::Up, 1, {-6, -2, 0});
  input.Update();
  EXPECT_FALSE(stick->IsActive());
  // The value falls to zero on release, while the ring still has to travel home.
  EXPECT_FLOAT_EQ(right.Value(), 0.0f);
  stick->Glide(0.05f);  // half the reset duration
  // The ring goes from x -6 back to -8, so half the time puts it at -7. The second step passes the
  // end of the reset, and the ring stops on the rest position without overshooting.
  EXPECT_NEAR(stick->ring.position.x, -7.0f, 1e-4f);
  stick->Glide(0.06f);
  EXPECT_EQ(stick->ring.position, stick->RestPosition());
}

TEST_F(TouchControlsTest, ATouchOutsideTheAreaIsLeftAlone) {
  Finger(FingerPhase::Down, 1, {6, 0, 0});  // right half, not on the button
  input.Update();
  EXPECT_FALSE(stick->IsActive());
  EXPECT_FALSE(button->IsPressed());
  // Controls that pass a touch by do not remove it from the input's own list.
  EXPECT_EQ(input.TouchCount(), 1) << "the raw touch is still there";
}

TEST_F(TouchControlsTest, AButtonPressesItsTargetWhileTouched) {
  Vector3 centre = button->sprite.position;
  EXPECT_EQ(centre, Vector3(8.5f, -3.5f, 0));
  Finger(FingerPhase::Down, 2, centre);
  input.Update();
  EXPECT_TRUE(button->IsPressed());
  // The press reaches the action in the same Update that delivers the finger.
  EXPECT_TRUE(jump.WasPressed());
  // The finger is still down here. Leaving the button's area is enough to release its target; no
  // lift is needed.
  Finger(FingerPhase::Motion, 2, {0, 0, 0});  // slid off
  input.Update();
  EXPECT_FALSE(jump.IsPressed());
  Finger(FingerPhase::Up, 2, {0, 0, 0});
  input.Update();
  EXPECT_FALSE(button->IsPressed());
}

TEST_F(TouchControlsTest, DisabledOrRemovedControlsLeaveNothingPressed) {
  Finger(FingerPhase::Down, 2, button->sprite.position);
  input.Update();
  ASSERT_TRUE(jump.IsPressed());
  // The finger stays down throughout this test, so each release below comes from the controls
  // being taken away and not from the touch ending.
  input.SetTouchControlsEnabled(false);
  input.Update();
  EXPECT_FALSE(jump.IsPressed()) << "disabled touch controls feed nothing";

  input.SetTouchControlsEnabled(true);
  input.Update();
  // The same held finger presses the button again once the controls are back, without a new Down
  // event.
  ASSERT_TRUE(jump.IsPressed());
  button->GetObject().SetActive(false);
  // Deactivating the object takes the control off the list at once; the button it held is let go
  // by the Update that follows.
  EXPECT_EQ(input.GetTouchControls().Controls().size(), 1u);
  input.Update();
  EXPECT_FALSE(jump.IsPressed()) << "a control that left lets go of its button";
}

TEST_F(TouchControlsTest, AConsumedTouchStopsAtTheFirstControl) {
  button->anchor = TouchAnchor::BottomLeft;  // put the button over the stick's area
  button->offset = {20, 20};
  // Anchor and offset are plain fields, so the layout is worked out again before the finger
  // arrives.
  input.GetTouchControls().ConfigureAll();
  Finger(FingerPhase::Down, 3, stick->RestPosition());
  input.Update();
  EXPECT_TRUE(stick->IsActive()) << "the stick was added first and consumes the touch";
  EXPECT_FALSE(button->IsPressed());
}
