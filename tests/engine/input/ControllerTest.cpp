// Game controllers through SDL's controller layer, driven by SDL's virtual joysticks: hot-plug,
// names and class, sticks with their dead zone, triggers, buttons, the change tick and the active
// device, and controller axes read through an action binding.
#include <gtest/gtest.h>

#include <memory>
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
    pads.clear();
    input.reset();
  }
  /// Attaches a virtual pad and lets the input layer see it; returns its joystick.
  VirtualPad& AttachPad() {
    pads.push_back(std::make_unique<VirtualPad>());
    VirtualPad& j = *pads.back();
    EXPECT_TRUE(j.Attached()) << floppet_test::SdlError();
    input->PollPlatformEvents();
    EXPECT_TRUE(j.Open());
    // Virtual triggers rest at the axis minimum; put them at rest as a real pad reports them.
    j.SetAxis(PadAxis::TriggerLeft, -32768);
    j.SetAxis(PadAxis::TriggerRight, -32768);
    Sample();
    return j;
  }
  void Sample() {
    input->PollPlatformEvents();
    input->Update();
  }

  std::unique_ptr<Input> input;
  std::vector<std::unique_ptr<VirtualPad>> pads;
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

  pads.back()->Detach();
  Sample();
  EXPECT_TRUE(input->Devices().empty());
  EXPECT_EQ((std::vector<std::string>{"+Virtual Controller", "-Virtual Controller"}), seen);

  // Of two pads, the one detached goes; the other stays.
  AttachPad();
  AttachPad();
  ASSERT_EQ(input->Devices().size(), 2u);
  std::shared_ptr<InputDevice> first = input->Devices()[0];
  pads.back()->Detach();
  Sample();
  ASSERT_EQ(input->Devices().size(), 1u);
  EXPECT_EQ(input->Devices()[0], first);
  EXPECT_TRUE(first->IsAttached());
}

TEST_F(ControllerTest, SticksTriggersAndButtons) {
  VirtualPad& j = AttachPad();
  const InputDevice& pad = *input->Devices()[0];
  j.SetAxis(PadAxis::LeftY, -32768);  // pushed fully up
  j.SetAxis(PadAxis::RightX, 3000);   // inside the dead zone
  j.SetAxis(PadAxis::TriggerRight, 32767);
  j.SetButton(PadButton::A, true);
  j.SetButton(PadButton::DpadLeft, true);
  j.SetButton(PadButton::Start, true);
  j.SetButton(PadButton::RightStick, true);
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

  j.SetAxis(PadAxis::TriggerRight, 0);  // half way
  j.SetButton(PadButton::A, false);
  Sample();
  EXPECT_NEAR(pad.GetControl(InputControlType::RightTrigger).Value(), 0.5f, 0.01f);
  EXPECT_TRUE(pad.GetControl(InputControlType::Action1).WasReleased());
  EXPECT_TRUE(pad.GetControl(InputControlType::DPadLeft).IsPressed());
  EXPECT_FALSE(pad.GetControl(InputControlType::DPadLeft).WasPressed());
}

// At a low frame rate a quick press of a pad button lies between two samples.
TEST(ControllerButtons, APressLetGoBeforeTheSampleIsSeenForThatOneSample) {
  InputDevice pad("Pad", InputDeviceClass::Controller);
  const InputControl& a = pad.GetControl(InputControlType::Action1);
  pad.SetRawButton(InputControlType::Action1, true);
  pad.SetRawButton(InputControlType::Action1, false);
  pad.Sample(1);
  EXPECT_TRUE(a.WasPressed());
  EXPECT_EQ(pad.LastChangeTick(), 1u);
  pad.Sample(2);
  EXPECT_TRUE(a.WasReleased());
  pad.Sample(3);
  EXPECT_FALSE(a.IsPressed());
  EXPECT_FALSE(a.WasReleased());
  // Two taps in two gaps: two presses, not one hold. Held through, it is a hold.
  for (uint64_t tick : {10u, 11u}) {
    pad.SetRawButton(InputControlType::Action1, true);
    pad.SetRawButton(InputControlType::Action1, false);
    pad.Sample(tick);
    EXPECT_TRUE(a.WasPressed()) << tick;
    EXPECT_EQ(pad.LastChangeTick(), tick);
  }
  pad.Sample(12);
  pad.SetRawButton(InputControlType::Action1, true);
  pad.Sample(13);
  pad.SetRawButton(InputControlType::Action1, true);  // told again, never let go
  pad.Sample(14);
  EXPECT_TRUE(a.IsPressed());
  EXPECT_FALSE(a.WasPressed());
  EXPECT_EQ(pad.LastChangeTick(), 13u);
  pad.SetRawButton(InputControlType::Action1, false);
  pad.Sample(15);
  // Forgotten edges and a let-go pad take a pending tap with them.
  for (bool detach : {false, true}) {
    pad.SetRawButton(InputControlType::Action1, true);
    pad.SetRawButton(InputControlType::Action1, false);
    if (detach) pad.ReleaseAll();
    else pad.ClearEdges();
    pad.Sample(4);
    EXPECT_FALSE(a.IsPressed()) << detach;
  }
}

TEST_F(ControllerTest, ChangeTickAndActiveDevice) {
  VirtualPad& first = AttachPad();
  VirtualPad& second = AttachPad();
  ASSERT_EQ(input->Devices().size(), 2u);
  std::shared_ptr<InputDevice> a = input->Devices()[0], b = input->Devices()[1];

  second.SetButton(PadButton::B, true);
  Sample();
  EXPECT_EQ(&input->ActiveDevice(), b.get());
  EXPECT_EQ(b->LastChangeTick(), input->Tick());
  uint64_t bTick = b->LastChangeTick();

  Sample();
  EXPECT_EQ(b->LastChangeTick(), bTick) << "no change, no new tick";
  EXPECT_EQ(&input->ActiveDevice(), b.get());

  first.SetAxis(PadAxis::LeftX, 32767);
  Sample();
  EXPECT_GT(a->LastChangeTick(), bTick);
  EXPECT_EQ(&input->ActiveDevice(), a.get()) << "the device that changed last is active";

  pads.front()->Detach();
  Sample();
  EXPECT_FALSE(a->IsAttached());
  EXPECT_EQ(&input->ActiveDevice(), b.get()) << "a detached device hands over";
}

TEST_F(ControllerTest, ControllerAxesThroughAnActionBinding) {
  VirtualPad& j = AttachPad();
  InputActionSet set;
  InputTwoAxisAction& move = *BindStick(set, "Move", StickId::Left).axis;
  InputAction& grab = set.CreateAction("Left Hand");
  grab.AddDefaultBinding(Binding::Control(InputControlType::LeftTrigger));

  j.SetAxis(PadAxis::LeftX, -32768);  // full left
  j.SetAxis(PadAxis::LeftY, 32767);   // full down
  j.SetAxis(PadAxis::TriggerLeft, 16384);
  Sample();
  EXPECT_NEAR(move.X(), -0.7071f, 1e-3f) << "a full diagonal stays on the unit circle";
  EXPECT_NEAR(move.Y(), -0.7071f, 1e-3f);
  EXPECT_GT(grab.Value(), 0.7f);
  EXPECT_LT(grab.Value(), 0.8f);
  EXPECT_TRUE(grab.WasPressed());

  j.SetAxis(PadAxis::LeftX, 0);
  j.SetAxis(PadAxis::LeftY, -16384);  // half up
  Sample();
  EXPECT_FLOAT_EQ(move.X(), 0.0f);
  // Half the stick past a 0.2..0.9 radial dead zone: (0.5 - 0.2) / 0.7.
  EXPECT_NEAR(move.Y(), 0.3f / 0.7f, 1e-3f);
}
