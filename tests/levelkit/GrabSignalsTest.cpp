// The figure-reading value signals: where the figures holding an object look (steering and
// acceleration from the hands on it) and the grab-worked button's modes.
#include <gtest/gtest.h>

#include "character/CollisionSensor.h"
#include "character/Floppet.h"
#include "character/FloppetControls.h"
#include "character/Ragdoll.h"
#include "levelkit/figures/FigureHelpers.h"
#include "levelkit/figures/GrabSignals.h"
#include "tests/levelkit/LevelKitFixture.h"

using namespace levelkit_test;

namespace {

// Checks the arithmetic of the look-angle signal first on bare numbers, then through a figure
// whose hand sensors point at the wheel, and finally the value a grab button gives over a grab, a
// release and a second grab. The signal polls: its physics step looks for hands on its target,
// sums them up and passes the totals on to Apply. The button is driven by direct calls instead.
// Figures register in a static list, which is cleared after a test.
class GrabSignalsTest : public LevelKitFixture {
 protected:
  void SetUp() override {
    LevelKitFixture::SetUp();
    FloppetAPI::RegisterLevelKitFigureTypes();
  }
  void TearDown() override {
    Floppet::all.clear();
    LevelKitFixture::TearDown();
  }
};

TEST_F(GrabSignalsTest, SteerAndAccelerationFromTheHoldingHands) {
  struct Case {
    const char* what;
    SteerMode mode;
    int count;
    float sum, angleSum;
    float value;
  };
  // Steering takes the mean angle and divides it by the hand sum: two hands with 60 in total give
  // 60 / 2 / 2 = 15, one hand at 30 gives 30. A negative sum means looking from behind, where a
  // mean of 150 counts as the 30 left to 180, with its sign kept. Acceleration ignores the angle
  // and is uneven: two forward give 2, one 0.25, two backward only -0.5.
  const Case cases[] = {
      {"steer, both hands of one figure at 30", SteerMode::Steer, 2, 2, 60, 15},
      {"steer, one hand at 30", SteerMode::Steer, 1, 1, 30, 30},
      {"steer, nobody holding keeps the last value", SteerMode::Steer, 0, 0, 0, 7},
      {"steer from behind, mean 150", SteerMode::Steer, 1, -1, 150, 30},
      {"steer from behind, mean -150", SteerMode::Steer, 1, -1, -150, -30},
      {"acceleration, two forward", SteerMode::Acceleration, 2, 2, 0, 2},
      {"acceleration, one forward", SteerMode::Acceleration, 1, 1, 0, 0.25f},
      {"acceleration, nobody", SteerMode::Acceleration, 0, 0, 0, 0},
      {"acceleration, one backward", SteerMode::Acceleration, 1, -1, 0, -0.25f},
      {"acceleration, two backward", SteerMode::Acceleration, 2, -2, 0, -0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& s = engine.CreateObject("wheel").AddComponent<SignalBroadcastLookAngleOnGrab>();
    s.steerMode = c.mode;
    // A value no case computes, so keeping the last one (steering with no hands) can be told from
    // falling to 0 (acceleration with no hands).
    s.value = 7;
    s.Apply(c.count, c.sum, c.angleSum);
    EXPECT_FLOAT_EQ(s.value, c.value);
    engine.DestroyImmediate(s.GetObject());
  }
  // The sign is that of the second direction seen from the first: to the right is negative, to the
  // left positive. This is why a look yaw of -30 in the next test steers by +30.
  EXPECT_NEAR(SignalBroadcastLookAngleOnGrab::HorizontalAngle({0, 0, 1}, {1, 0, 0}), -90, 1e-4f);
  EXPECT_NEAR(SignalBroadcastLookAngleOnGrab::HorizontalAngle({0, 0, 1}, {-1, 5, 0}), 90, 1e-4f) << "height dropped";
}

TEST_F(GrabSignalsTest, TheHandsOfAFigureHoldingTheWheelSteerIt) {
  engine::Object& wheel = engine.CreateObject("wheel");
  auto& s = wheel.AddComponent<SignalBroadcastLookAngleOnGrab>();
  EXPECT_EQ(s.grabTarget.Get(), &wheel) << "its own object when unset";
  engine::Object& figure = engine.CreateObject("figure");
  auto& f = figure.AddComponent<Floppet>();
  engine::Object& rig = engine.CreateObject("rig", &figure);
  rig.SetActive(false);
  auto& ragdoll = rig.AddComponent<Ragdoll>();
  auto& controls = engine.CreateObject("controls", &figure).AddComponent<FloppetControls>();
  engine::Object& left = engine.CreateObject("left", &figure);
  engine::Object& right = engine.CreateObject("right", &figure);
  auto& ls = left.AddComponent<CollisionSensor>();
  auto& rs = right.AddComponent<CollisionSensor>();
  ragdoll.partLeftHand.sensor.Reset(&ls);
  ragdoll.partRightHand.sensor.Reset(&rs);
  f.ragdoll.Reset(&ragdoll);
  f.controls.Reset(&controls);
  controls.targetYawAngle = -30;  // looking 30 degrees to the left of the wheel's forward
  // Both hands share the one look direction of their figure, so the second adds another 30 to the
  // sum and doubles the divisor.
  ls.grabObject.Reset(&wheel);
  rs.grabObject.Reset(&wheel);
  s.PhysicsTick();
  EXPECT_NEAR(s.value, 15, 1e-3f) << "(30 + 30) / 2 / 2";
  rs.grabObject.Reset();
  s.PhysicsTick();
  EXPECT_NEAR(s.value, 30, 1e-3f);
  ls.grabObject.Reset();
  s.PhysicsTick();
  EXPECT_NEAR(s.value, 30, 1e-3f) << "let go: the last value stays";
}

TEST_F(GrabSignalsTest, ButtonModes) {
  struct Case {
    const char* what;
    bool toggle, inverse, toggleOnRelease;
    float afterGrab, afterRelease, afterSecondGrab;
  };
  // The third flag decides whether a release does anything. With toggle it flips the value again,
  // without toggle it writes the released value; when it is off, the release leaves the value
  // alone, which turns a plain button into a latch. The first and fourth cases give the same 1, 0,
  // 1 by different routes.
  const Case cases[] = {
      {"push button: 1 while held", false, false, true, 1, 0, 1},
      {"inverse push button", false, true, true, 0, 1, 0},
      {"toggle button", true, false, false, 1, 1, 0},
      {"toggle on grab and release", true, false, true, 1, 0, 1},
      {"latch: on with the first grab", false, false, false, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new button per case, because a toggle builds on the value it already has.
    auto& b = engine.CreateObject("button").AddComponent<SignalButton>();
    b.toggle = c.toggle;
    b.inverse = c.inverse;
    b.toggleOnRelease = c.toggleOnRelease;
    b.OnGrab();
    EXPECT_FLOAT_EQ(b.value, c.afterGrab);
    b.OnRelease();
    EXPECT_FLOAT_EQ(b.value, c.afterRelease);
    b.OnGrab();
    EXPECT_FLOAT_EQ(b.value, c.afterSecondGrab);
    engine.DestroyImmediate(b.GetObject());
  }
}

}  // namespace
