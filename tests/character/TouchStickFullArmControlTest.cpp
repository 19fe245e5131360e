// The one-thumb arm control on a fake clock: touches are handed to the touch layer with the time of
// each input update, the way the input layer does it, and the control's values, locks, knob and
// the virtual controller's buttons are read back.
#include <gtest/gtest.h>

#include <stdexcept>

#include "character/TouchStickFullArmControl.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"

using engine::InputControlType;
using engine::Touch;
using engine::TouchPhase;
using engine::Vector3;

namespace {

// Layout used throughout (screen 1000 x 500, touch space 20 x 10 centred on the origin): the
// control sits 2 units in from the lower-left corner at (-8, -3); its area is 3 wide and 2 high
// (-9.5..-6.5, -4..-2), the left-hand part -9.5..-8.5, the middle -8.5..-7.5, the right-hand part
// -7.5..-6.5; the knob range is 1.
const Vector3 kCentre{-8, -3, 0};
// Centres of the two side parts, each one unit from the control's centre and half a unit inside
// its part, so a touch there is not near a border.
const Vector3 kLeftPart{-9, -3, 0};
const Vector3 kRightPart{-7, -3, 0};

// Time passes in two separate ways. Touch times, which decide locks, quick taps and double taps,
// come from the `t` given to Update(); the glide of knob and rings advances by the seconds given
// to Tick(). A test that only sends updates therefore sees no glide.
class ArmControlTest : public testing::Test {
 protected:
  void SetUp() override {
    // The size comes first because the control's layout is computed from it when the control is
    // made active.
    input.SetScreenSize(1000, 500);
    arm = MakeArm("arm");
  }
  TouchStickFullArmControl* MakeArm(const std::string& name, bool active = true) {
    engine::Object& o = engine.CreateObject(name);
    // Inactive until its fields are set, so activation already sees the final sizes. With `active`
    // false the caller can also set the link first, which is checked on activation.
    o.SetActive(false);
    auto& a = o.AddComponent<TouchStickFullArmControl>();
    // Sizes are percentages of the 10 unit screen height, so 30 becomes 3 units, 10 becomes 1 and
    // 20 becomes 2.
    a.totalAreaWidth = 30;
    a.middleAreaWidth = 10;
    a.areaHeight = 20;
    if (active) o.SetActive(true);
    return &a;
  }
  /// One input update at time `t` with the finger (id 1) in `phase` at a touch-space point.
  void Update(double t, TouchPhase phase, Vector3 at, int64_t finger = 1) {
    Touch touch;
    touch.fingerId = finger;
    touch.phase = phase;
    touch.position = input.GetTouchControls().TouchToScreen(at);
    input.GetTouchControls().Update({touch}, input.TouchController(), t);
  }
  /// An update with no touch (submit and commit only).
  void Idle(double t) { input.GetTouchControls().Update({}, input.TouchController(), t); }
  // Measured from the ring and not from the rest place, since the rings themselves move to the
  // first touch.
  float KnobOffset() const {
    Vector3 d = arm->KnobPosition() - arm->RingPosition();
    return std::hypot(d.x, d.y);
  }
  bool DoubleTapPressed() { return input.TouchController().RawButton(InputControlType::Action3); }

  engine::Engine engine;
  engine::Input input{false};
  TouchStickFullArmControl* arm = nullptr;
};

}  // namespace

TEST_F(ArmControlTest, TheAreaIsLaidOutInThreePartsAroundTheAnchor) {
  EXPECT_EQ(arm->ResetPosition(), kCentre);
  // The edges follow from the centre: -8 - 3 / 2 = -9.5 on the left and -3 + 2 / 2 = -2 at the
  // top.
  EXPECT_FLOAT_EQ(arm->ActiveArea().xMin(), -9.5f);
  EXPECT_FLOAT_EQ(arm->ActiveArea().yMax(), -2.0f);
  EXPECT_FLOAT_EQ(arm->LeftHandArea().xMax(), -8.5f);
  EXPECT_FLOAT_EQ(arm->MiddleArea().width, 1.0f);
  EXPECT_FLOAT_EQ(arm->RightHandArea().xMin(), -7.5f);
  EXPECT_FLOAT_EQ(arm->WorldKnobRange(), 1.0f);
}

TEST_F(ArmControlTest, WhereTheFingerIsDecidesWhichArmsWork) {
  struct Case {
    const char* name;
    // When set, sides touched one after the other add up; otherwise the part under the finger
    // alone decides. Sliding from the left part to the right one then gives both arms, reported as
    // Middle.
    bool toggleArmsPerSide;
    Vector3 down, slideTo;
    TouchArea expect;
  } cases[] = {
      {"middle", false, kCentre, kCentre, TouchArea::Middle},
      {"left", false, kLeftPart, kLeftPart, TouchArea::Left},
      {"right", false, kRightPart, kRightPart, TouchArea::Right},
      {"middle then left drops the right arm", false, kCentre, kLeftPart, TouchArea::Left},
      {"middle then left keeps both when sides add up", true, kCentre, kLeftPart, TouchArea::Middle},
      {"left then right adds up to both", true, kLeftPart, kRightPart, TouchArea::Middle},
      {"outside the area changes nothing", false, kCentre, {0, 0, 0}, TouchArea::Middle},
  };
  double t = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Arms left out by the previous row would change the result of this one, above all with sides
    // that add up.
    arm->ResetKnob();
    arm->toggleArmsPerSide = c.toggleArmsPerSide;
    // A second between the rows keeps a new touch from counting as a double tap.
    t += 1.0;
    Update(t, TouchPhase::Began, c.down);
    EXPECT_TRUE(arm->IsActive());
    Update(t + 0.01, TouchPhase::Moved, c.slideTo);
    EXPECT_EQ(arm->ActiveTouchArea(), c.expect);
    Update(t + 0.02, TouchPhase::Ended, c.slideTo);
  }
}

TEST_F(ArmControlTest, ATouchOutsideTheAreaIsNotClaimedAndWorksNoArm) {
  Update(0.0, TouchPhase::Began, {0, 0, 0});
  EXPECT_FALSE(arm->IsActive());
  EXPECT_EQ(arm->ActiveTouchArea(), TouchArea::None);
}

TEST_F(ArmControlTest, HoldingStillLocksTheArmsAndAQuickTapFreesThem) {
  Update(0.0, TouchPhase::Began, kCentre);
  Update(0.19, TouchPhase::Stationary, kCentre);
  EXPECT_FALSE(arm->LeftArmLocked()) << "0.19 s is not yet a lock";
  // The limit itself counts: 0.2 s of holding still is a lock, 0.19 s is not.
  Update(0.2, TouchPhase::Stationary, kCentre);
  EXPECT_TRUE(arm->LeftArmLocked());
  EXPECT_TRUE(arm->RightArmLocked());
  EXPECT_FLOAT_EQ(arm->ringLeft.lockProgress, 1.0f);

  Update(0.3, TouchPhase::Ended, kCentre);
  EXPECT_TRUE(arm->Stickied());
  EXPECT_EQ(arm->ActiveTouchArea(), TouchArea::Middle) << "the arms stay out after lifting";
  Vector3 knob = arm->KnobPosition();
  // Five times the 0.1 s reset time, so a knob free to return would be back at the centre by now.
  arm->Tick(0.5f);
  EXPECT_EQ(arm->KnobPosition(), knob) << "a locked knob stays where it was";

  // A quick tap: shorter than 0.1 s, no motion.
  Update(1.0, TouchPhase::Began, kCentre);
  // Touching locked arms does not free them yet. That is decided on lifting, when the length of
  // the touch is known.
  EXPECT_EQ(arm->ActiveTouchArea(), TouchArea::Middle);
  Update(1.05, TouchPhase::Ended, kCentre);
  EXPECT_FALSE(arm->Stickied());
  EXPECT_EQ(arm->ActiveTouchArea(), TouchArea::None);
  EXPECT_FALSE(arm->LeftArmLocked());

  // The next touch starts afresh: moved and lifted before a new lock, it frees the arms.
  Update(2.0, TouchPhase::Began, kCentre);
  Update(2.05, TouchPhase::Moved, kCentre + Vector3(0, 0.5f, 0));
  // The motion at 2.05 restarts the hold, so at 2.2 the finger has been still for 0.15 s, although
  // the touch is 0.2 s old.
  EXPECT_LT(arm->ringLeft.lockProgress, 1.0f);
  Update(2.2, TouchPhase::Ended, kCentre + Vector3(0, 0.5f, 0));
  EXPECT_FALSE(arm->Stickied());
  EXPECT_EQ(arm->ActiveTouchArea(), TouchArea::None);
}

TEST_F(ArmControlTest, ALongerTouchOfLockedArmsKeepsThemLocked) {
  Update(0.0, TouchPhase::Began, kCentre);
  // No stationary update comes in between, so the lock must also be recognized in the very update
  // that lifts the finger.
  Update(0.25, TouchPhase::Ended, kCentre);
  ASSERT_TRUE(arm->Stickied());
  Update(1.0, TouchPhase::Began, kCentre);
  // 0.15 s lies between the two limits: too long for the quick tap of under 0.1 s, too short for a
  // lock of 0.2 s. The earlier lock then stays.
  Update(1.15, TouchPhase::Ended, kCentre);  // not quick, not held for a new lock
  EXPECT_TRUE(arm->Stickied());
  EXPECT_EQ(arm->ActiveTouchArea(), TouchArea::Middle);
}

TEST_F(ArmControlTest, LiftingBeforeTheLockFreesTheArmsAndTheKnobReturnsInTheResetTime) {
  Update(0.0, TouchPhase::Began, kCentre);
  Update(0.05, TouchPhase::Moved, kCentre + Vector3(0, 0.5f, 0));
  EXPECT_FLOAT_EQ(KnobOffset(), 0.5f);
  Update(0.2, TouchPhase::Ended, kCentre + Vector3(0, 0.5f, 0));  // 0.15 s still: no lock
  EXPECT_FALSE(arm->Stickied());
  EXPECT_EQ(arm->ActiveTouchArea(), TouchArea::None);
  EXPECT_EQ(arm->LeftValue(), 0.0f);
  EXPECT_EQ(arm->RightValue(), 0.0f);
  arm->Tick(0.05f);
  // The knob returns at an even pace fixed by the offset at release: 0.5 over 0.1 s, so 0.25 is
  // left after 0.05 s.
  EXPECT_NEAR(KnobOffset(), 0.25f, 1e-4f) << "half way after half the reset time";
  arm->Tick(0.05f);
  EXPECT_NEAR(KnobOffset(), 0.0f, 1e-5f);
}

TEST_F(ArmControlTest, AFloatingControlGlidesBackToItsRestPlace) {
  Update(0.0, TouchPhase::Began, kLeftPart);
  EXPECT_EQ(arm->RingPosition(), kLeftPart) << "the rings jump to the first touch";
  // Lifted after 0.05 s, well before a lock, since locked arms would not glide back.
  Update(0.05, TouchPhase::Ended, kLeftPart);
  arm->Tick(0.1f);
  EXPECT_EQ(arm->RingPosition(), kCentre);

  // The touches start a second later, so they are ordinary ones and not a double tap.
  arm->resetWhenDone = false;
  Update(1.0, TouchPhase::Began, kLeftPart);
  Update(1.05, TouchPhase::Ended, kLeftPart);
  arm->Tick(0.1f);
  EXPECT_EQ(arm->RingPosition(), kLeftPart) << "without reset the rings stay where let go";
}

TEST_F(ArmControlTest, ASecondTouchSoonAfterTheFirstIsADoubleTapForOneUpdate) {
  Update(0.0, TouchPhase::Began, kCentre);
  Update(0.05, TouchPhase::Ended, kCentre);
  EXPECT_FALSE(DoubleTapPressed());
  // 0.2 s after the first start. The tap goes to the button and works no arm, so jumping this way
  // does not disturb them.
  Update(0.2, TouchPhase::Began, kCentre);
  EXPECT_FALSE(arm->IsActive()) << "a double tap is not claimed";
  EXPECT_TRUE(DoubleTapPressed());
  // An update without touches is needed to see the button let go, as its state is submitted anew
  // with each update.
  Idle(0.22);
  EXPECT_FALSE(DoubleTapPressed()) << "one update only";

  Update(0.6, TouchPhase::Began, kCentre);  // 0.4 s after the last start that counted
  EXPECT_TRUE(arm->IsActive());
  EXPECT_FALSE(DoubleTapPressed());
}

TEST_F(ArmControlTest, VerticalMotionPitchesTheWorkingArmsThroughTheDeadZone) {
  struct Case {
    float up;
    float value;
  } cases[] = {{0.25f, 0.1875f}, {-0.25f, -0.1875f}, {1.0f, 1.0f}, {0.05f, 0.0f}, {0.5f, 0.5f}};
  double t = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.up);
    t += 1;
    Update(t, TouchPhase::Began, kCentre);
    Update(t + 0.01, TouchPhase::Moved, kCentre + Vector3(0, c.up, 0));
    EXPECT_NEAR(arm->LeftValue(), c.value, 1e-4f);
    EXPECT_NEAR(arm->RightValue(), c.value, 1e-4f);
    // The finger was never lifted, so the reset also ends the touch and lets the next row begin
    // cleanly.
    arm->ResetKnob();
  }
  // A side that stops working keeps the value it had.
  t += 1;
  Update(t, TouchPhase::Began, kLeftPart);
  Update(t + 0.01, TouchPhase::Moved, kLeftPart + Vector3(0, 0.5f, 0));
  EXPECT_NEAR(arm->LeftValue(), 0.5f, 1e-4f);
  EXPECT_EQ(arm->RightValue(), 0.0f);
}

TEST_F(ArmControlTest, HorizontalMotionTurnsTheCameraAndLeavesTheKnob) {
  arm->controlCamera = true;
  Update(0.0, TouchPhase::Began, kCentre);
  Update(0.01, TouchPhase::Moved, kCentre + Vector3(0.75f, 0, 0));  // a quarter of the width
  // 0.75 of the 3 unit width is 0.25. Less the dead zone of 0.1 and stretched over 0.9 that is
  // 0.167, and times 0.125 about 0.021.
  EXPECT_NEAR(arm->CameraValue(), 0.125f * (0.25f - 0.1f) / 0.9f, 1e-5f);
  EXPECT_FLOAT_EQ(arm->KnobPosition().x, kCentre.x);
  // The camera value leaves through the virtual controller's right stick, where the game reads it
  // like any other stick.
  EXPECT_NEAR(input.TouchController().RawStick(engine::StickId::Right).x, arm->CameraValue(), 1e-5f);
  Update(0.02, TouchPhase::Ended, kCentre + Vector3(0.75f, 0, 0));
  EXPECT_EQ(arm->CameraValue(), 0.0f);
}

TEST_F(ArmControlTest, ResetFreesLockedArmsAtOnce) {
  Update(0.0, TouchPhase::Began, kCentre);
  Update(0.3, TouchPhase::Ended, kCentre);
  ASSERT_TRUE(arm->Stickied());
  arm->ResetKnob();
  EXPECT_FALSE(arm->Stickied());
  EXPECT_EQ(arm->ActiveTouchArea(), TouchArea::None);
  EXPECT_EQ(arm->ringLeft.state, engine::TouchSprite::State::Idle);
}

TEST_F(ArmControlTest, LinkedControlsShareOneTouchAndMirrorEachOther) {
  TouchStickFullArmControl* other = MakeArm("other", false);
  other->anchor = engine::TouchAnchor::BottomRight;
  // Both links are set before the second control is activated, because activation refuses a link
  // that is not mutual.
  other->linkedControl = arm;
  arm->linkedControl = other;
  other->GetObject().SetActive(true);
  Update(0.0, TouchPhase::Began, kCentre);
  Update(0.01, TouchPhase::Moved, kCentre + Vector3(0, 0.5f, 0));
  EXPECT_TRUE(arm->IsActive());
  EXPECT_EQ(other->ActiveTouchArea(), TouchArea::Middle);
  EXPECT_NEAR(other->LeftValue(), arm->LeftValue(), 1e-6f);
  EXPECT_TRUE(other->knob.linked);

  // A second finger on the partner while the first is still down. The pair shares one touch, so
  // the partner does not claim it.
  Update(0.02, TouchPhase::Began, other->ResetPosition(), 2);
  EXPECT_FALSE(other->IsActive()) << "only one of the pair holds a touch";
  // A tick of zero seconds brings the mirrored knob into place without letting any glide time
  // pass.
  other->Tick(0.0f);
  EXPECT_NEAR(other->KnobPosition().y - other->RingPosition().y, 0.5f, 1e-5f);

  // The other one takes a touch; freeing this one (a jump) frees the pair.
  Update(0.5, TouchPhase::Ended, kCentre + Vector3(0, 0.5f, 0));
  // The first finger was still for 0.49 s, long enough to lock on lifting, so the arms are freed
  // before the partner's turn.
  arm->ResetKnob();
  Update(1.0, TouchPhase::Began, other->ResetPosition(), 2);
  ASSERT_TRUE(other->IsActive());
  // Called on the control that holds no touch: the reset has to cross the link and end the
  // partner's touch too.
  arm->ResetKnob();
  EXPECT_FALSE(other->IsActive());
}

TEST_F(ArmControlTest, AOneSidedLinkIsRefused) {
  TouchStickFullArmControl* lonely = MakeArm("lonely", false);
  // The existing control does not point back, so the link is one-sided. The check runs on
  // activation and not on this assignment, hence the exception expected from SetActive().
  lonely->linkedControl = arm;
  try {
    lonely->GetObject().SetActive(true);
    FAIL() << "no exception";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Linkage between TouchStickFullArmControls must be symmetrical.");
  }
}
