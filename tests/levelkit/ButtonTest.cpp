// The push button: the hysteresis of a pushed button, grabbing in touch mode and its stronger
// drive, the latching press and its reset, the toggle through its own output, pushing in by the
// input, and the client that leaves its output alone.
#include <gtest/gtest.h>

#include "engine/physics/ConfigurableJoint.h"
#include "levelkit/Button.h"
#include "levelkit/FigureQueries.h"
#include "multiplayer/NetGame.h"
#include "tests/levelkit/JointFixture.h"
#include "tests/support/ExpectNear.h"

using namespace FloppetAPI;
using namespace levelkit_test;
using engine::Vector3;
using floppet_test::ExpectNear;

namespace {

// Tests build a button in two stages: Make leaves it inactive so that links can still be added,
// then Build sets it up. After that they drive it by hand, through PushTo or FrameTick for the
// frame work and through Process for the input and reset signals, and read the output from
// value.value.
class ButtonTest : public JointFixture {
 protected:
  void TearDown() override {
    // The hook is shared by all tests and the lambda from Hands captures this fixture, so it has
    // to go before the fixture dies; otherwise a later grab query would call into a destroyed
    // object.
    FigureQueries::isGrabbedAny = nullptr;
    JointFixture::TearDown();
  }
  /// A button at the origin sliding along +x (its pressed direction) over 0.05, built outside a
  /// reset. The scene holds the slide's drive target beyond the released end.
  template <typename T = Button>
  T& Make(ButtonActivationMode mode, bool useAction = false, ButtonAction action = ButtonAction::Press) {
    OutsideReset();
    engine::Object& o = Body({0, 0, 0});
    // Inactive before the components are added, so that the drive target and the mode fields are
    // in place before the button is set up.
    o.SetActive(false);
    o.AddComponent<engine::ConfigurableJoint>().SetTargetPosition({0.05f, 0, 0});
    T& b = o.AddComponent<T>();
    b.activationMode = mode;
    b.usebuttonaction = useAction;
    b.buttonAction = action;
    return b;
  }
  /// Puts the button at that fraction of its travel and runs its frame work.
  static void PushTo(Button& b, float x) {
    // Moves the transform directly, so no drive force disturbs the offset. With a motionRange of
    // 0.05, a fraction of 0.6 puts the button at x = 0.03.
    b.GetTransform().SetPosition({x * b.motionRange, 0, 0});
    b.FrameTick();
  }
  // Read at the moment of the query, so a test can grab and let go after Hands has installed the
  // hook. The answer is the same for whatever object is asked about.
  bool held = false;
  void Hands() {
    FigureQueries::isGrabbedAny = [this](const engine::Object&) { return held; };
  }
};

}  // namespace

TEST_F(ButtonTest, PushedButtonHasHysteresis) {
  Button& b = Make(ButtonActivationMode::Physics);
  Build(b);
  EXPECT_NEAR(b.NormalizedOffset(), 0, 1e-5f) << "set up at the released end";
  struct Step {
    float x, value;
  };
  // The order matters, as the state carries over. 0.6 presses and 0.3 keeps it pressed, while 0.45
  // after the release at 0.2 does not press again. So the press point lies above 0.45 and the
  // release point below 0.3.
  for (const Step& s : {Step{0.4f, 0}, Step{0.6f, 1}, Step{0.3f, 1}, Step{0.2f, 0}, Step{0.45f, 0}, Step{1, 1}}) {
    SCOPED_TRACE(s.x);
    PushTo(b, s.x);
    EXPECT_NEAR(b.NormalizedOffset(), s.x, 1e-4f);
    EXPECT_EQ(b.value.value, s.value);
  }
}

TEST_F(ButtonTest, TouchModeGrabPressesAndPullsHarder) {
  Hands();
  Button& b = Make(ButtonActivationMode::Touch);
  Build(b);
  engine::ConfigurableJoint& j = *b.slideJoint.Get();
  b.FrameTick();
  EXPECT_EQ(b.value.value, 0);
  EXPECT_FLOAT_EQ(j.XDrive().maximumForce, 100);
  // The button is never moved in this test, so the press can come from the grab alone.
  held = true;
  b.FrameTick();
  EXPECT_EQ(b.value.value, 1) << "grabbing presses at once";
  EXPECT_FLOAT_EQ(j.XDrive().maximumForce, 2100);
  // The spring grows with the force: 2100 / 0.05 = 42000, which reaches the full force over one
  // travel length. The target is mirrored from +0.05 to -0.05, so the drive now pulls towards the
  // pressed end.
  EXPECT_FLOAT_EQ(j.XDrive().positionSpring, 2100 / 0.05f);
  ExpectNear(j.TargetPosition(), {-0.05f, 0, 0});
  held = false;
  b.FrameTick();
  EXPECT_EQ(b.value.value, 0);
  EXPECT_FLOAT_EQ(j.XDrive().maximumForce, 100);
  ExpectNear(j.TargetPosition(), {0.05f, 0, 0});
}

TEST_F(ButtonTest, PhysicsModeIgnoresGrabsAndKeepsItsForce) {
  Hands();
  // Held from before the set-up, so the very first frame already sees the grab.
  held = true;
  Button& b = Make(ButtonActivationMode::Physics);
  Build(b);
  b.FrameTick();
  EXPECT_EQ(b.value.value, 0);
  EXPECT_FLOAT_EQ(b.slideJoint->XDrive().maximumForce, 100);
}

TEST_F(ButtonTest, PressLatchesUntilReset) {
  Button& b = Make(ButtonActivationMode::Physics, true, ButtonAction::Press);
  Build(b);
  PushTo(b, 0.6f);
  EXPECT_EQ(b.value.value, 1);
  PushTo(b, 0.1f);
  EXPECT_EQ(b.value.value, 1) << "released, still latched";
  EXPECT_FALSE(b.pressedState);
  // The button still stands at 0.1, below the release point, so nothing presses it again once the
  // latch is cleared.
  b.reset.value = 1;
  b.Process();
  EXPECT_EQ(b.value.value, 0);
  EXPECT_EQ(b.reset.value, 0) << "the button clears its reset input";
}

TEST_F(ButtonTest, HoldFollowsThePush) {
  Button& b = Make(ButtonActivationMode::Physics, true, ButtonAction::Hold);
  Build(b);
  PushTo(b, 0.7f);
  EXPECT_EQ(b.value.value, 1);
  PushTo(b, 0.1f);
  EXPECT_EQ(b.value.value, 0);
}

TEST_F(ButtonTest, ToggleThroughItsOwnOutput) {
  Button& b = Make(ButtonActivationMode::Physics, true, ButtonAction::Toggle);
  // The output is wired back into the button's own input before Build, so a press sees what the
  // previous one left behind.
  Link(b.input, b, "value");
  Build(b);
  const float expected[] = {1, 1, 0, 0, 1};  // press, release, press, release, press
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    // Even steps press and odd steps release; the output may change at steps 0, 2 and 4 but not at
    // the releases between them.
    PushTo(b, i % 2 == 0 ? 0.8f : 0.1f);
    EXPECT_EQ(b.value.value, expected[i]);
  }
}

TEST_F(ButtonTest, AResetTurnsAToggledOnButtonOff) {
  Button& b = Make(ButtonActivationMode::Physics, true, ButtonAction::Toggle);
  Link(b.input, b, "value");
  Build(b);
  PushTo(b, 0.8f);
  PushTo(b, 0.1f);
  // Without this the check for 0 after the reset would also pass on a button that was never lit.
  ASSERT_EQ(b.value.value, 1) << "toggled on";
  b.reset.value = 1;
  b.Process();
  EXPECT_EQ(b.value.value, 0);
  EXPECT_FALSE(b.pressedState);
  EXPECT_EQ(b.reset.value, 0);
}

TEST_F(ButtonTest, InputPushesTheButtonInDuringAReset) {
  Button& b = Make(ButtonActivationMode::Touch);
  Build(b);
  // No physics step runs between Process and the checks, so the button has to place itself at the
  // end of its travel within the call.
  SignalManager::skipTransitions = true;
  b.input.value = 1;
  b.Process();
  EXPECT_NEAR(b.NormalizedOffset(), 1, 1e-4f) << "the pressed end, at once";
  b.input.value = 0;
  b.Process();
  EXPECT_NEAR(b.NormalizedOffset(), 0, 1e-4f);
}

TEST_F(ButtonTest, ClientLeavesTheOutputAlone) {
  Button& b = Make(ButtonActivationMode::Physics);
  Build(b);
  Multiplayer::NetGame::isClient = true;
  PushTo(b, 1);
  EXPECT_EQ(b.value.value, 0);
  Multiplayer::NetGame::isClient = false;
  // Same position as before: the output turning on now shows that the push made as a client was
  // not used up.
  PushTo(b, 1);
  EXPECT_EQ(b.value.value, 1);
}

TEST_F(ButtonTest, SecondButtonPressesOnClientsToo) {
  // Held as a plain Button&, so the same helpers drive it; the output of 1 with isClient set is
  // where it departs from the first button.
  Button& b = Make<SignalSctiptPushButton1>(ButtonActivationMode::Physics);
  Build(b);
  Multiplayer::NetGame::isClient = true;
  PushTo(b, 1);
  EXPECT_EQ(b.value.value, 1);
  PushTo(b, 0.1f);
  EXPECT_EQ(b.value.value, 0);
}

// Its toggle lights on every press and goes dark on every second release; while its input is on
// a release leaves it lit and pressed.
TEST_F(ButtonTest, SecondButtonTogglesOffOnEverySecondRelease) {
  auto& b = Make<SignalSctiptPushButton1>(ButtonActivationMode::Physics, true, ButtonAction::Toggle);
  Build(b);
  struct Step {
    float x, input, value;
    bool pressed;
  };
  // Steps 1 and 5 are first releases and stay lit; step 3 is a second release and goes dark. Step
  // 7 would be a second release too, but the input holds it lit and pressed, so the release takes
  // effect at step 8, when the input drops.
  const Step steps[] = {{0.8f, 0, 1, true},  {0.1f, 0, 1, false}, {0.8f, 0, 1, true}, {0.1f, 0, 0, false},
                        {0.8f, 0, 1, true},  {0.1f, 0, 1, false}, {0.8f, 0, 1, true}, {0.1f, 1, 1, true},
                        {0.1f, 0, 0, false}, {0.8f, 0, 1, true}};
  int i = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(i++);
    // Set before the push, because the frame work inside PushTo has to see it.
    b.input.value = s.input;
    PushTo(b, s.x);
    EXPECT_EQ(b.value.value, s.value);
    EXPECT_EQ(b.pressedState, s.pressed);
  }
}

TEST_F(ButtonTest, SecondButtonLatchesAndHoldsLikeTheFirst) {
  struct Case {
    ButtonAction action;
    float afterRelease, afterReset;
  };
  for (const Case& c : {Case{ButtonAction::Press, 1, 0}, Case{ButtonAction::Hold, 0, 0}}) {
    SCOPED_TRACE(static_cast<int>(c.action));
    // A fresh button for each action, so no latch carries over. Hold is already dark before the
    // reset, so there the telling check is that the reset input is cleared.
    auto& b = Make<SignalSctiptPushButton1>(ButtonActivationMode::Physics, true, c.action);
    Build(b);
    PushTo(b, 0.6f);
    EXPECT_EQ(b.value.value, 1);
    PushTo(b, 0.1f);
    EXPECT_EQ(b.value.value, c.afterRelease);
    b.reset.value = 1;
    b.Process();
    EXPECT_EQ(b.value.value, c.afterReset);
    EXPECT_EQ(b.reset.value, 0);
  }
}

// The scene names of the second button's own switches reach the shared behaviour.
TEST_F(ButtonTest, SecondButtonLoadsItsOwnFieldNames) {
  // ButtonAction1, useButtonAction1 and showDebug are spelled differently from the members they
  // fill, while activationMode and motionRange match theirs. The enum values are given by name.
  const char* scene = R"({"objects": [{"name": "B", "active": false, "components": [
    {"type": "FloppetAPI::SignalSctiptPushButton1", "fields": {"ButtonAction1": "Toggle", "useButtonAction1": true,
     "showDebug": true, "activationMode": "Touch", "motionRange": 0.1}}]}]})";
  auto roots = engine::SceneFile::Load(scene, "button.json");
  ASSERT_EQ(roots.size(), 1u);
  auto* b = roots[0]->GetComponent<SignalSctiptPushButton1>();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->buttonAction, ButtonAction::Toggle);
  EXPECT_TRUE(b->usebuttonaction);
  EXPECT_TRUE(b->showdebug);
  EXPECT_EQ(b->activationMode, ButtonActivationMode::Touch);
  EXPECT_FLOAT_EQ(b->motionRange, 0.1f);
}
