// The action-binding layer without the platform: values over bindings, raw and dead zones,
// press edges, two-axis actions, the device a set reads and a disabled set.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputAction.h"

using namespace engine;

namespace {

// Drives actions through an Input built with false, fed by injected keys and by raw values set on
// attached pads. Each test changes raw state, calls Update and then reads the actions, because
// values and press edges move on only in Update. Tests that never name an input for their set rely
// on a new set joining the newest Input, so that Input has to exist before the set does. The later
// tests cover lifetimes: a set whose input layer is gone, and a set destroyed while an update is
// running.
class ActionBindingTest : public testing::Test {
 protected:
  Input input{false};
};

}  // namespace

TEST_F(ActionBindingTest, AnActionTakesTheStrongestOfItsBindings) {
  auto pad = input.AttachDevice("Pad");
  InputActionSet set;
  InputAction& hand = set.CreateAction("Left Hand");
  hand.AddDefaultBinding(Binding::Control(InputControlType::LeftTrigger));
  hand.AddBinding(Binding::Mouse(MouseButton::Left));
  hand.AddBinding(Binding::Key(KeyCode::Q));

  // With the key and the mouse button at 0, the trigger's 0.25 is the strongest value. Once Q is
  // held the three read 0.25, 0 and 1, so the action gives 1.
  pad->SetRawTrigger(TriggerId::Left, 0.25f);
  input.Update();
  EXPECT_FLOAT_EQ(hand.Value(), 0.25f);
  EXPECT_TRUE(hand.WasPressed());

  input.InjectKey(KeyCode::Q, true);
  input.Update();
  EXPECT_FLOAT_EQ(hand.Value(), 1.0f);
  EXPECT_FALSE(hand.WasPressed()) << "still pressed, no new edge";

  // Both sources go to rest before the same sample. With the trigger left at 0.25 the action would
  // stay pressed and there would be no release edge.
  input.InjectKey(KeyCode::Q, false);
  pad->SetRawTrigger(TriggerId::Left, 0.0f);
  input.Update();
  EXPECT_TRUE(hand.WasReleased());
  EXPECT_EQ(hand.LastChangeTick(), input.Tick());
}

TEST_F(ActionBindingTest, BindingsAreUniquePerActionAndResetToDefaults) {
  InputActionSet set;
  InputAction& jump = set.CreateAction("Jump");
  jump.AddDefaultBinding(Binding::Control(InputControlType::Action1));
  // The default binding counts as a duplicate too, and a refused binding is reported by the return
  // value, not by an exception.
  EXPECT_FALSE(jump.AddBinding(Binding::Control(InputControlType::Action1)));
  EXPECT_TRUE(jump.AddBinding(Binding::Key(KeyCode::Space)));
  EXPECT_EQ(jump.Bindings().size(), 2u);
  // Resetting drops Space, which was added later, and keeps the default.
  jump.ResetBindings();
  ASSERT_EQ(jump.Bindings().size(), 1u);
  EXPECT_EQ(jump.Bindings()[0].Name(), "Action 1");
  EXPECT_THROW(set.CreateAction("Jump"), std::logic_error);
  EXPECT_EQ(set.GetAction("Jump"), &jump);
  EXPECT_EQ(set.GetAction("Fly"), nullptr);
}

TEST_F(ActionBindingTest, RawActionsSkipTheDeadZone) {
  auto pad = input.AttachDevice("Pad");
  InputActionSet set;
  InputAction& plain = set.CreateAction("Plain");
  InputAction& raw = set.CreateAction("Raw");
  for (InputAction* a : {&plain, &raw}) {
    a->AddDefaultBinding(Binding::Control(InputControlType::RightTrigger));
    a->lowerDeadZone = 0.5f;
  }
  raw.raw = true;
  // 0.4 lies below the lower dead zone of 0.5, so the plain action reads 0 while the raw one
  // passes it on.
  pad->SetRawTrigger(TriggerId::Right, 0.4f);
  input.Update();
  EXPECT_FLOAT_EQ(plain.Value(), 0.0f);
  EXPECT_FLOAT_EQ(raw.Value(), 0.4f);
  // Past the dead zone the rest of the range is stretched to start at 0 again: (0.75 - 0.5) / (1 -
  // 0.5) = 0.5.
  pad->SetRawTrigger(TriggerId::Right, 0.75f);
  input.Update();
  EXPECT_FLOAT_EQ(plain.Value(), 0.5f);
}

TEST_F(ActionBindingTest, TwoAxisActionsClampUnlessRaw) {
  InputActionSet set;
  InputAction& l = set.CreateAction("L");
  InputAction& r = set.CreateAction("R");
  InputAction& d = set.CreateAction("D");
  InputAction& u = set.CreateAction("U");
  l.AddDefaultBinding(Binding::Key(KeyCode::A));
  r.AddDefaultBinding(Binding::Key(KeyCode::D));
  d.AddDefaultBinding(Binding::Key(KeyCode::S));
  u.AddDefaultBinding(Binding::Key(KeyCode::W));
  InputTwoAxisAction& clamped = set.CreateTwoAxisAction(l, r, d, u);
  // Both two-axis actions share the same four actions, so any difference between them comes from
  // the raw flag alone.
  InputTwoAxisAction& raw = set.CreateTwoAxisAction(l, r, d, u);
  raw.raw = true;
  input.InjectKey(KeyCode::D, true);
  input.InjectKey(KeyCode::W, true);
  input.Update();
  // Right and up together make (1, 1), of length 1.414; the clamped action shortens it to length 1
  // and the raw one leaves it.
  EXPECT_NEAR(clamped.Value().Magnitude(), 1.0f, 1e-6f);
  EXPECT_EQ(raw.Value(), Vector2(1, 1));
  input.InjectKey(KeyCode::A, true);
  input.Update();
  EXPECT_EQ(raw.Value(), Vector2(0, 1)) << "opposite directions cancel";

  InputActionSet other;
  InputAction& foreign = other.CreateAction("X");
  // The four parts must belong to the set that makes the two-axis action; one from another set is
  // refused with an exception.
  EXPECT_THROW(set.CreateTwoAxisAction(l, r, d, foreign), std::logic_error);
}

TEST_F(ActionBindingTest, ASetReadsItsOwnDeviceOrTheActiveOne) {
  auto a = input.AttachDevice("A");
  auto b = input.AttachDevice("B");
  InputActionSet shared, own;
  for (InputActionSet* s : {&shared, &own})
    s->CreateAction("Jump").AddDefaultBinding(Binding::Control(InputControlType::Action1));
  own.SetDevice(a);

  b->SetRawButton(InputControlType::Action1, true);
  input.Update();
  EXPECT_EQ(&input.ActiveDevice(), b.get());
  EXPECT_TRUE(shared.GetAction("Jump")->IsPressed()) << "the shared set follows the active device";
  EXPECT_FALSE(own.GetAction("Jump")->IsPressed()) << "a set with a device reads only that one";

  // The button on b is still held, so the set's action becomes pressed in the next update without
  // any new input.
  input.DetachDevice(*a);
  input.Update();
  EXPECT_TRUE(own.GetAction("Jump")->IsPressed()) << "its device gone, it reads the active one";
}

TEST_F(ActionBindingTest, ADisabledSetReadsNothing) {
  InputActionSet set;
  InputAction& jump = set.CreateAction("Jump");
  jump.AddDefaultBinding(Binding::Key(KeyCode::Space));
  set.enabled = false;
  input.InjectKey(KeyCode::Space, true);
  input.Update();
  EXPECT_FALSE(jump.IsPressed());
  // Space has been held since the earlier sample. The action still gets a press edge, because it
  // was unpressed while its set was disabled.
  set.enabled = true;
  input.Update();
  EXPECT_TRUE(jump.WasPressed());
}

TEST_F(ActionBindingTest, ASetOutlivingTheInputLayerReadsNothing) {
  auto other = std::make_unique<Input>(false);
  InputActionSet set;  // joins the newest input layer
  EXPECT_EQ(set.AttachedInput(), other.get());
  other.reset();
  EXPECT_EQ(set.AttachedInput(), nullptr);
  EXPECT_EQ(set.ReadDevice(), nullptr);
}

TEST_F(ActionBindingTest, SetsMadeAndDroppedDuringAnUpdateAreSafe) {
  auto doomed = std::make_unique<InputActionSet>();
  InputActionSet killer;
  InputAction& k = killer.CreateAction("K");
  k.AddDefaultBinding(Binding::Key(KeyCode::K));
  killer.listenOptions.onBindingFound = [&](InputAction&, const Binding&) {
    doomed.reset();  // a handler that drops another set mid-update
    return false;
  };
  // Order: doomed, killer. Make killer run first by re-registering doomed after it.
  doomed->Attach(nullptr);
  // Attaching again puts this set behind the other, so it is still waiting for its turn when the
  // handler destroys it.
  doomed->Attach(&input);
  k.ListenForBinding();
  input.InjectKey(KeyCode::J, true);
  input.Update();
  // Also proves that the handler ran; otherwise the update would have passed without dropping
  // anything.
  EXPECT_EQ(doomed, nullptr);
}
