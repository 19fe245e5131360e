// Mouse and raw multi-touch state over samples, and the mouse standing in for one touch.
#include <gtest/gtest.h>

#include "InputTestSupport.h"

using namespace engine;
using namespace engine::testing_support;

namespace {

// Gives each test its own Input on an 800 by 600 screen. Tests queue events with Send and then
// call Update, which closes one sample: presses, motion, wheel travel and touch phases are judged
// per sample, so the number of Update calls between events matters as much as the events do.
class MouseAndTouchTest : public testing::Test {
 protected:
  // The expected positions below are worked out from this size, so changing it changes them.
  void SetUp() override { input.SetScreenSize(800, 600); }
  // GoogleTest builds a new fixture for every test, so no held button or live finger carries over
  // from one to the next.
  Input input{false};
};

}  // namespace

TEST_F(MouseAndTouchTest, PositionIsFromTheLowerLeftAndMotionPointsUp) {
  // Events count y down from the top row, while the mouse reports it up from the bottom row.
  Send(input, MouseMotion(100, 0, 4, -3));  // top row of the window, moved up by 3
  Send(input, MouseMotion(110, 10, 10, 10));
  input.Update();
  // The last event wins for position: y is 600 - 1 - 10 = 589.
  EXPECT_EQ(input.GetMouse().Position(), Vector2(110, 589));
  // Deltas are summed with y turned over: 4 + 10 = 14 across, and 3 - 10 = -7 up.
  EXPECT_EQ(input.GetMouse().MotionDelta(), Vector2(14, -7)) << "motion adds up within a sample";
  // The axis is the summed motion scaled by a tenth, so 14 pixels read as 1.4.
  EXPECT_FLOAT_EQ(input.GetMouse().AxisX(), 1.4f);
  input.Update();
  EXPECT_EQ(input.GetMouse().MotionDelta(), Vector2::zero());
  EXPECT_EQ(input.GetMouse().Position(), Vector2(110, 589)) << "the position stays";
}

TEST_F(MouseAndTouchTest, ButtonsHaveHeldDownAndUp) {
  struct Case {
    MouseButton button;
    int index;
  } cases[] = {{MouseButton::Left, 0}, {MouseButton::Right, 1}, {MouseButton::Middle, 2}};
  for (const Case& c : cases) {
    // The press and the release go into separate samples, with an idle one between them, to show
    // that the down edge lasts one sample while the held state stays until the release.
    Send(input, MouseButtonEvent(c.button, true, 5, 5));
    input.Update();
    EXPECT_TRUE(input.GetMouse().GetButtonDown(c.index));
    EXPECT_TRUE(input.GetMouse().GetButton(c.index));
    input.Update();
    EXPECT_FALSE(input.GetMouse().GetButtonDown(c.index));
    EXPECT_TRUE(input.GetMouse().GetButton(c.index));
    Send(input, MouseButtonEvent(c.button, false, 5, 5));
    input.Update();
    EXPECT_TRUE(input.GetMouse().GetButtonUp(c.index));
    EXPECT_FALSE(input.GetMouse().GetButton(c.index));
  }
  EXPECT_FALSE(input.GetMouse().GetButton(7)) << "out of range reads as not pressed";
}

TEST_F(MouseAndTouchTest, WheelTravelIsPerSample) {
  Send(input, WheelEvent(0, 1));
  Send(input, WheelEvent(0, 2));
  input.Update();
  // Both wheel events fall into one sample, so 1 + 2 = 3 is read. The next Update starts again
  // from zero.
  EXPECT_EQ(input.GetMouse().ScrollDelta(), Vector2(0, 3));
  input.Update();
  EXPECT_EQ(input.GetMouse().ScrollDelta(), Vector2::zero());
}

TEST_F(MouseAndTouchTest, MouseEventsMadeFromTouchesAreNotCountedTwice) {
  // A mouse press flagged as coming from a touch must not press the button, or one finger would
  // act both as a touch and as a click.
  Send(input, MouseButtonEvent(MouseButton::Left, true, 5, 5, /*fromTouch=*/true));
  input.Update();
  EXPECT_FALSE(input.GetMouse().GetButton(0));
}

TEST_F(MouseAndTouchTest, TouchesKeepTheirFingerAndPhase) {
  Send(input, FingerEvent(FingerPhase::Down, 7, 0.25f, 0.5f));
  input.Update();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, 7);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  // Finger coordinates are fractions of the window with y down: 0.25 * 800 = 200 and (1 - 0.5) *
  // 600 = 300.
  EXPECT_EQ(input.GetTouch(0).position, Vector2(200, 300));
  EXPECT_TRUE(input.PrimaryPointerWentDown());

  // A second finger lands in the same sample in which the first moves. Each keeps its own phase,
  // and the list stays in the order of arrival.
  Send(input, FingerEvent(FingerPhase::Down, 9, 0.5f, 0.5f));
  Send(input, FingerEvent(FingerPhase::Motion, 7, 0.25f, 0.25f));
  input.Update();
  ASSERT_EQ(input.TouchCount(), 2);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  // Finger 7 went from y 300 to (1 - 0.25) * 600 = 450, hence +150.
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(0, 150)) << "up the screen is +y";
  EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Began);

  input.Update();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_FALSE(input.PrimaryPointerWentDown());

  Send(input, FingerEvent(FingerPhase::Up, 7, 0.25f, 0.25f));
  input.Update();
  // The lifted finger still counts in the sample that reports its end, so code that loops over the
  // touches gets to see Ended.
  ASSERT_EQ(input.TouchCount(), 2);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended) << "an ended touch is listed once";
  input.Update();
  ASSERT_EQ(input.TouchCount(), 1);
  // Once finger 7 is gone, finger 9 moves down to index 0. An index is therefore no identity
  // across samples; fingerId is.
  EXPECT_EQ(input.GetTouch(0).fingerId, 9);
}

TEST_F(MouseAndTouchTest, ATapBetweenTwoSamplesIsNotLost) {
  Send(input, FingerEvent(FingerPhase::Down, 3, 0.5f, 0.5f));
  // Down and up arrive before a single Update. The touch is spread over two samples, Began and
  // then Ended, and is gone in the third.
  Send(input, FingerEvent(FingerPhase::Up, 3, 0.5f, 0.5f));
  input.Update();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  input.Update();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  input.Update();
  EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(MouseAndTouchTest, TheMouseIsOneTouchWhenAsked) {
  Send(input, MouseButtonEvent(MouseButton::Left, true, 400, 299));
  input.Update();
  EXPECT_EQ(input.TouchCount(), 0) << "off by default";
  // Lets go of the button before the switch is turned on, so that the press after it is a new one
  // and starts a touch with Began.
  Send(input, MouseButtonEvent(MouseButton::Left, false, 400, 299));
  input.Update();

  input.SetMouseAsTouch(true);
  Send(input, MouseButtonEvent(MouseButton::Left, true, 400, 299));
  input.Update();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, Touches::kMouseFingerId);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  // Window row 299 becomes 600 - 1 - 299 = 300 from the bottom.
  EXPECT_EQ(input.GetTouch(0).position, Vector2(400, 300));
  Send(input, MouseMotion(410, 299, 10, 0));
  input.Update();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  // The right button goes down in the sample in which the left comes up. It is still held when the
  // count falls to 0, so it neither prolongs the touch nor starts another.
  Send(input, MouseButtonEvent(MouseButton::Right, true, 410, 299));
  Send(input, MouseButtonEvent(MouseButton::Left, false, 410, 299));
  input.Update();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  input.Update();
  EXPECT_EQ(input.TouchCount(), 0) << "the right button makes no touch";
}

TEST_F(MouseAndTouchTest, ScreenSizeFollowsTheWindow) {
  Send(input, floppet_test::WindowResized(1024, 768));
  // The new size is in force as soon as the event is sent, before any Update.
  EXPECT_EQ(input.ScreenWidth(), 1024);
  EXPECT_EQ(input.ScreenHeight(), 768);
  Send(input, MouseMotion(0, 767, 0, 0));
  input.Update();
  // The turned-over y uses the new height: 768 - 1 - 767 = 0, the bottom row.
  EXPECT_EQ(input.GetMouse().Position(), Vector2(0, 0));
}
