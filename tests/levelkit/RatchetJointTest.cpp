// The ratchet: teeth from the angle, one click per tooth gained, the window that follows it, the
// client following downward silently, release and reset; and the breathing spring's limit.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/ConfigurableJoint.h"
#include "levelkit/RatchetJoint.h"
#include "tests/levelkit/JointFixture.h"

using namespace FloppetAPI;
using namespace levelkit_test;

namespace {

class RatchetJointTest : public JointFixture {
 protected:
  RatchetJoint& Ratchet(float minValue, float maxValue) {
    auto& j = Joint<RatchetJoint>(Body({0, 0, 0}));
    j.minValue = minValue;
    j.maxValue = maxValue;
    Build(j);
    return j;
  }
  /// The window of the limit joint in values, given the angle it was made at.
  static void ExpectWindow(RatchetJoint& j, float madeAt, float from, float to) {
    ASSERT_TRUE(j.limitJoint);
    engine::ConfigurableJoint& g = *j.limitJoint.Get();
    EXPECT_NEAR(madeAt - g.HighAngularXLimit().limit, from, 1e-3f);
    EXPECT_NEAR(madeAt - g.LowAngularXLimit().limit, to, 1e-3f);
  }
};

TEST(RatchetTeeth, ToothOfClampsThenFloors) {
  RatchetJoint j;
  j.minValue = -10;
  j.maxValue = 80;
  struct Case {
    float angle;
    int tooth;
  };
  const Case cases[] = {{-5, -1}, {-20, -1}, {0, 0}, {29.9f, 0}, {30, 1}, {45, 1}, {61, 2}, {100, 2}};
  for (const Case& c : cases) EXPECT_EQ(j.ToothOf(c.angle), c.tooth) << c.angle;
}

TEST_F(RatchetJointTest, ClicksOncePerRisingToothAndMovesTheWindowAtTheNextStep) {
  RatchetJoint& j = Ratchet(0, 80);
  Steps(1);
  EXPECT_EQ(j.clicks, 0);
  ExpectWindow(j, j.limitUpdateValue, 0, 60);  // tooth 0: 0 .. 60

  j.SetValue(45);
  j.UpdateLimitJoint();
  EXPECT_EQ(j.currentTooth, 1);
  EXPECT_EQ(j.clicks, 1);
  Steps(1);  // the old window goes at the end of the step; the new one is made at the next
  j.UpdateLimitJoint();
  ExpectWindow(j, 45, 30, 80);  // two teeth would reach 90: capped at 80

  j.SetValue(61);
  j.UpdateLimitJoint();
  j.UpdateLimitJoint();  // the same tooth again: no second click
  EXPECT_EQ(j.clicks, 2);
  EXPECT_EQ(j.currentTooth, 2);
  Steps(1);
  j.UpdateLimitJoint();
  ExpectWindow(j, 61, 60, 80);

  // Pushed back on the host: the tooth stays, no click.
  j.SetValue(35);
  j.UpdateLimitJoint();
  EXPECT_EQ(j.currentTooth, 2);
  EXPECT_EQ(j.clicks, 2);
}

TEST_F(RatchetJointTest, OnAClientTheToothFollowsDownwardSilently) {
  RatchetJoint& j = Ratchet(0, 360);
  j.SetValue(70);
  j.UpdateLimitJoint();
  ASSERT_EQ(j.currentTooth, 2);
  const int clicks = j.clicks;
  Multiplayer::NetGame::isClient = true;
  j.SetValue(40);
  j.UpdateLimitJoint();
  EXPECT_EQ(j.currentTooth, 1);
  EXPECT_EQ(j.clicks, clicks);
}

TEST_F(RatchetJointTest, ReleaseFreesItAndReengagesAtTheCurrentTooth) {
  RatchetJoint& j = Ratchet(0, 80);
  j.SetValue(65);
  Steps(2);
  ASSERT_EQ(j.currentTooth, 2);
  ASSERT_TRUE(j.limitJoint);
  j.release = true;
  j.UpdateLimitJoint();
  Steps(1);
  EXPECT_FALSE(j.limitJoint);  // a narrow range needs no guard of its own
  j.SetValue(10);
  Steps(1);
  EXPECT_EQ(j.currentTooth, 2);  // not tracked while released
  const int clicks = j.clicks;
  j.release = false;
  j.UpdateLimitJoint();
  EXPECT_EQ(j.currentTooth, 0);
  EXPECT_EQ(j.clicks, clicks);

  j.SetValue(50);
  Steps(2);
  ASSERT_EQ(j.currentTooth, 1);
  j.release = true;
  j.ResetState(0);
  EXPECT_EQ(j.currentTooth, 0);
  EXPECT_FALSE(j.release);
  EXPECT_FALSE(j.oldRelease);
}

TEST_F(RatchetJointTest, WithoutAMainJointItDoesNothing) {
  auto& j = Joint<RatchetJoint>(Body({0, 0, 0}, true));
  j.minValue = 0;
  j.maxValue = 80;
  Build(j);
  j.SetValue(70);
  j.UpdateLimitJoint();
  EXPECT_EQ(j.currentTooth, 0);
  EXPECT_EQ(j.clicks, 0);
  EXPECT_FALSE(j.limitJoint);
}

TEST(VariableLengthSpringLimit, BreathesBetweenZeroAndThree) {
  const double pi = 3.14159265358979;
  struct Case {
    double time;
    float limit;
  };
  const Case cases[] = {{0, 1.5f}, {pi / 2, 3}, {pi, 1.5f}, {3 * pi / 2, 0}, {2 * pi, 1.5f}};
  for (const Case& c : cases) EXPECT_NEAR(VariableLengthSpring::LimitAt(c.time), c.limit, 1e-5f) << c.time;
}

TEST_F(RatchetJointTest, SpringSetsEveryJointBelowIt) {
  engine::Object& root = Body({0, 0, 0}, false, false, "spring");
  engine::Object& child = Body({0, 1, 0}, false, false, "child");
  child.SetParent(&root);
  auto& a = root.AddComponent<engine::ConfigurableJoint>();
  auto& b = child.AddComponent<engine::ConfigurableJoint>();
  root.AddComponent<VariableLengthSpring>();
  Steps(40);
  const float expected = VariableLengthSpring::LimitAt(engine.Time());
  EXPECT_GT(expected, 1.6f);  // the time has moved it off the middle
  EXPECT_NEAR(a.LinearLimit().limit, expected, 0.05f);
  EXPECT_NEAR(b.LinearLimit().limit, expected, 0.05f);
}

}  // namespace
