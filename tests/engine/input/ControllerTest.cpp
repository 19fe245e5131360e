// Game controllers through SDL's controller layer, driven by SDL's virtual joysticks: hot-plug,
// names and class, sticks with their dead zone, triggers, buttons, the change tick and the active
// device, and controller axes read through an action binding.
#include <gtest/gtest.h>

#include <vector>

#include "InputTestSupport.h"
#include "engine/input/InputAction.h"

using namespace engine;
using namespace engine::testing_support;

namespace {

class ControllerTest : public testing::Test {
 protected:
  void SetUp() override {
    UseHeadlessSdl();
    input = std::make_unique<Input>(true);
    ASSERT_TRUE(input->PlatformAvailable());
  }
  void TearDown() override {
    for (int index : attached) SDL_JoystickDetachVirtual(index);
    input.reset();
  }
  /// Attaches a virtual pad and lets the input layer see it; returns its joystick.
  SDL_Joystick* AttachPad() {
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
    EXPECT_GE(index, 0) << SDL_GetError();
    attached.push_back(index);
    input->PollPlatformEvents();
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    SDL_Joystick* j = SDL_JoystickFromInstanceID(id);
    EXPECT_NE(j, nullptr);
    // Virtual triggers rest at the axis minimum; put them at rest as a real pad reports them.
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    Sample();
    return j;
  }
  void Sample() {
    input->PollPlatformEvents();
    input->Update();
  }

  std::unique_ptr<Input> input;
  std::vector<int> attached;
};

}  // namespace

TEST_F(ControllerTest, HotPlugNamesAndClass) {
  std::vector<std::string> seen;
  input->onDeviceAttached.Subscribe([&](InputDevice& d) { seen.push_back("+" + d.Name()); });
  input->onDeviceDetached.Subscribe([&](InputDevice& d) { seen.push_back("-" + d.Name()); });
  EXPECT_TRUE(input->Devices().empty());

  AttachPad();
  ASSERT_EQ(input->Devices().size(), 1u);
  const InputDevice& pad = *input->Devices()[0];
  EXPECT_EQ(pad.Name(), "Virtual Controller");
  EXPECT_EQ(pad.DeviceClass(), InputDeviceClass::Controller);
  EXPECT_TRUE(pad.IsAttached());

  SDL_JoystickDetachVirtual(attached.back());
  attached.pop_back();
  Sample();
  EXPECT_TRUE(input->Devices().empty());
  EXPECT_EQ((std::vector<std::string>{"+Virtual Controller", "-Virtual Controller"}), seen);
}

TEST_F(ControllerTest, SticksTriggersAndButtons) {
  SDL_Joystick* j = AttachPad();
  const InputDevice& pad = *input->Devices()[0];
  SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed fully up
  SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_RIGHTX, 3000);   // inside the dead zone
  SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
  SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_START, 1);
  SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_RIGHTSTICK, 1);
  Sample();

  EXPECT_NEAR(pad.LeftStick().y, 1.0f, 1e-6f) << "up is +y";
  EXPECT_FLOAT_EQ(pad.GetControl(InputControlType::LeftStickUp).Value(), 1.0f);
  EXPECT_FLOAT_EQ(pad.GetControl(InputControlType::LeftStickDown).Value(), 0.0f);
  EXPECT_EQ(pad.RightStick(), Vector2::zero()) << "a small deflection is inside the dead zone";
  EXPECT_FLOAT_EQ(pad.GetControl(InputControlType::RightTrigger).Value(), 1.0f);
  EXPECT_FLOAT_EQ(pad.GetControl(InputControlType::LeftTrigger).Value(), 0.0f);
  for (auto t : {InputControlType::Action1, InputControlType::DPadLeft, InputControlType::Command,
                 InputControlType::RightStickButton}) {
    EXPECT_TRUE(pad.GetControl(t).WasPressed()) << ControlName(t);
  }
  EXPECT_FALSE(pad.GetControl(InputControlType::Action2).IsPressed());
  EXPECT_TRUE(pad.AnyButtonWasPressed());

  SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);  // half way
  SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_A, 0);
  Sample();
  EXPECT_NEAR(pad.GetControl(InputControlType::RightTrigger).Value(), 0.5f, 0.01f);
  EXPECT_TRUE(pad.GetControl(InputControlType::Action1).WasReleased());
  EXPECT_TRUE(pad.GetControl(InputControlType::DPadLeft).IsPressed());
  EXPECT_FALSE(pad.GetControl(InputControlType::DPadLeft).WasPressed());
}

TEST_F(ControllerTest, ChangeTickAndActiveDevice) {
  SDL_Joystick* first = AttachPad();
  SDL_Joystick* second = AttachPad();
  ASSERT_EQ(input->Devices().size(), 2u);
  std::shared_ptr<InputDevice> a = input->Devices()[0], b = input->Devices()[1];

  SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_B, 1);
  Sample();
  EXPECT_EQ(&input->ActiveDevice(), b.get());
  EXPECT_EQ(b->LastChangeTick(), input->Tick());
  uint64_t bTick = b->LastChangeTick();

  Sample();
  EXPECT_EQ(b->LastChangeTick(), bTick) << "no change, no new tick";
  EXPECT_EQ(&input->ActiveDevice(), b.get());

  SDL_JoystickSetVirtualAxis(first, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  Sample();
  EXPECT_GT(a->LastChangeTick(), bTick);
  EXPECT_EQ(&input->ActiveDevice(), a.get()) << "the device that changed last is active";

  SDL_JoystickDetachVirtual(attached.front());
  attached.erase(attached.begin());
  Sample();
  EXPECT_FALSE(a->IsAttached());
  EXPECT_EQ(&input->ActiveDevice(), b.get()) << "a detached device hands over";
}

TEST_F(ControllerTest, ControllerAxesThroughAnActionBinding) {
  SDL_Joystick* j = AttachPad();
  InputActionSet set;
  InputTwoAxisAction& move = *BindStick(set, "Move", StickId::Left).axis;
  InputAction& grab = set.CreateAction("Left Hand");
  grab.AddDefaultBinding(Binding::Control(InputControlType::LeftTrigger));

  SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, -32768);  // full left
  SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTY, 32767);   // full down
  SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 16384);
  Sample();
  EXPECT_NEAR(move.X(), -0.7071f, 1e-3f) << "a full diagonal stays on the unit circle";
  EXPECT_NEAR(move.Y(), -0.7071f, 1e-3f);
  EXPECT_GT(grab.Value(), 0.7f);
  EXPECT_LT(grab.Value(), 0.8f);
  EXPECT_TRUE(grab.WasPressed());

  SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, 0);
  SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTY, -16384);  // half up
  Sample();
  EXPECT_FLOAT_EQ(move.X(), 0.0f);
  // Half the stick past a 0.2..0.9 radial dead zone: (0.5 - 0.2) / 0.7.
  EXPECT_NEAR(move.Y(), 0.3f / 0.7f, 1e-3f);
}
