// Keyboard and mouse feeding the virtual controller on a desktop without a pad, read through the
// same controller bindings a pad uses.
#include <gtest/gtest.h>

#include "InputTestSupport.h"
#include "engine/input/InputAction.h"

using namespace engine;
using namespace engine::testing_support;

namespace {

/// A controller set as the figure's controls use one: walk on the left stick, look on the
/// right, the hands on the triggers, jump on the first action button.
class KeyboardMouseControllerTest : public testing::Test {
 protected:
  void SetUp() override {
    input.SetScreenSize(800, 600);
    // The keyboard and mouse feed the virtual controller only in this mode; in Frame mode the
    // mouse is a pointer and the sticks stay centred.
    input.SetUpdateMode(InputUpdateMode::PhysicsStep);  // play
    Bind(leftHand, InputControlType::LeftTrigger);
    Bind(rightHand, InputControlType::RightTrigger);
    Bind(jump, InputControlType::Action1);
    // The four directions and the two-axis action are all made raw, so small mouse movements reach
    // the look value without a dead zone or clamping to the unit circle.
    for (InputAction* a : {looks.left, looks.right, looks.down, looks.up}) a->raw = true;
    look.raw = true;
  }
  static void Bind(InputAction& a, InputControlType c) { a.AddDefaultBinding(Binding::Control(c)); }

  // Declaration order matters here: the set joins the newest Input when it is constructed, and the
  // members below create their actions in that set. Moving the input or the set further down would
  // break their initialisers.
  Input input{false};
  InputActionSet set;
  InputTwoAxisAction& move = *BindStick(set, "Move", StickId::Left).axis;
  StickActions looks = BindStick(set, "Look", StickId::Right);
  // Refers to the action made by the line above, so it has to stay after it.
  InputTwoAxisAction& look = *looks.axis;
  InputAction& leftHand = set.CreateAction("Left Hand");
  InputAction& rightHand = set.CreateAction("Right Hand");
  InputAction& jump = set.CreateAction("Jump");
};

}  // namespace

TEST_F(KeyboardMouseControllerTest, MovementKeysAreTheLeftStick) {
  // Each case holds its keys together for one sample. W with D gives a diagonal of length 1, or
  // 0.7071 on each axis, and A with D cancels to 0.
  struct Case {
    std::vector<KeyCode> keys;
    Vector2 expect;
  } cases[] = {
      {{KeyCode::W}, {0, 1}},
      {{KeyCode::S}, {0, -1}},
      {{KeyCode::A}, {-1, 0}},
      {{KeyCode::RightArrow}, {1, 0}},
      {{KeyCode::W, KeyCode::D}, {0.70710677f, 0.70710677f}},
      {{KeyCode::A, KeyCode::D}, {0, 0}},
  };
  for (const Case& c : cases) {
    for (KeyCode k : c.keys) Send(input, KeyEvent(k, true));
    input.Update();
    EXPECT_NEAR(move.X(), c.expect.x, 1e-5f) << KeyName(c.keys[0]);
    EXPECT_NEAR(move.Y(), c.expect.y, 1e-5f) << KeyName(c.keys[0]);
    // Letting go and sampling again centres the stick, so no key leaks into the next case.
    for (KeyCode k : c.keys) Send(input, KeyEvent(k, false));
    input.Update();
    EXPECT_EQ(move.Value(), Vector2::zero());
  }
}

TEST_F(KeyboardMouseControllerTest, MouseMotionIsTheRightStickAndButtonsTheTriggers) {
  // Screen y grows downwards, so a motion of -10 is upwards and has to come out as a positive look
  // value.
  Send(input, MouseMotion(410, 290, 10, -10));  // right and up by 10 pixels
  Send(input, MouseButtonEvent(MouseButton::Left, true, 410, 290));
  input.Update();
  float expect = 10 * input.keyboardMouseFeed.mouseStickPerPixel;
  EXPECT_FLOAT_EQ(look.X(), expect);
  EXPECT_FLOAT_EQ(look.Y(), expect) << "mouse up looks up";
  EXPECT_FLOAT_EQ(leftHand.Value(), 1.0f);
  EXPECT_FLOAT_EQ(rightHand.Value(), 0.0f);

  // 1590 pixels push the stick to its limit of 1. The y motion is 0 this time, and the 10 pixels
  // of the sample before must not carry over.
  Send(input, MouseMotion(2000, 290, 1590, 0));  // a big jump saturates the stick
  Send(input, MouseButtonEvent(MouseButton::Right, true, 410, 290));
  input.Update();
  EXPECT_FLOAT_EQ(look.X(), 1.0f);
  EXPECT_FLOAT_EQ(look.Y(), 0.0f);
  EXPECT_FLOAT_EQ(rightHand.Value(), 1.0f);

  // Motion belongs to the one sample that consumed it, while a mouse button is a state that lasts
  // until its release event.
  input.Update();
  EXPECT_EQ(look.Value(), Vector2::zero()) << "no motion, the stick is centred again";
  EXPECT_TRUE(leftHand.IsPressed()) << "held buttons keep the triggers down";
}

TEST_F(KeyboardMouseControllerTest, SpaceJumpsAndTheDeviceIsAController) {
  Send(input, KeyEvent(KeyCode::Space, true));
  input.Update();
  EXPECT_TRUE(jump.WasPressed());
  // Compares addresses: the active device is the input layer's own virtual controller, so bindings
  // made for a pad need no keyboard variant.
  EXPECT_EQ(&input.ActiveDevice(), &input.KeyboardMouseController());
  EXPECT_EQ(input.ActiveDevice().DeviceClass(), InputDeviceClass::Controller);
  EXPECT_EQ(input.ActiveDevice().Name(), "Keyboard and Mouse");
}

TEST_F(KeyboardMouseControllerTest, WhileFeedingTheMouseIsNotAPointer) {
  // Even with the mouse set to act as a touch, the click is spent on the trigger and yields
  // neither a pointer press nor a touch.
  input.SetMouseAsTouch(true);
  Send(input, MouseButtonEvent(MouseButton::Left, true, 10, 10));
  input.Update();
  EXPECT_FALSE(input.MouseIsPointer());
  EXPECT_FALSE(input.PrimaryPointerWentDown());
  EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(KeyboardMouseControllerTest, NoFeedInMenusWithAPadOrWhenSwitchedOff) {
  // Holds W for one sample and expects no trace of it on the stick or in the choice of device,
  // then lets go so that the next condition starts with no key held.
  auto check = [&](const char* what) {
    Send(input, KeyEvent(KeyCode::W, true));
    input.Update();
    EXPECT_FALSE(input.KeyboardMouseFeedActive()) << what;
    EXPECT_EQ(move.Value(), Vector2::zero()) << what;
    EXPECT_NE(&input.ActiveDevice(), &input.KeyboardMouseController()) << what;
    Send(input, KeyEvent(KeyCode::W, false));
    input.Update();
  };
  input.SetUpdateMode(InputUpdateMode::Frame);
  check("menus sample per frame and use the mouse as a pointer");
  EXPECT_TRUE(input.MouseIsPointer());
  // Each condition is undone before the next one, so that only one reason at a time can stop the
  // feed.
  input.SetUpdateMode(InputUpdateMode::PhysicsStep);

  // The pad is never touched; being attached is enough to stop the feed.
  auto pad = input.AttachDevice("Pad");
  check("a pad is attached");
  input.DetachDevice(*pad);

  input.keyboardMouseFeed.enabled = false;
  check("switched off");
}

TEST_F(KeyboardMouseControllerTest, APadTakesOverFromTheKeyboard) {
  Send(input, KeyEvent(KeyCode::W, true));
  input.Update();
  ASSERT_EQ(&input.ActiveDevice(), &input.KeyboardMouseController());
  auto pad = input.AttachDevice("Pad");
  // No action of this set is bound to Action2. It only makes the pad the device that changed last.
  pad->SetRawButton(InputControlType::Action2, true);
  input.Update();
  EXPECT_EQ(&input.ActiveDevice(), pad.get());
  // W was never released, so the zero comes from the change of device and not from a key event.
  EXPECT_EQ(move.Value(), Vector2::zero()) << "the keyboard no longer walks";
}
