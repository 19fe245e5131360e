// Angular joints: the engine limits of narrow ranges, the guard joint of wide ranges, counting
// whole turns, the arm's pinned window, kinematic hinges and a hinge driven in the real engine.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "levelkit/AngularJoint.h"
#include "tests/levelkit/JointFixture.h"
#include "tests/support/ExpectNear.h"

using namespace FloppetAPI;
using namespace levelkit_test;
using engine::JointMotion;
using engine::Quaternion;
using engine::Vector3;
using floppet_test::ExpectNear;

namespace {

class AngularJointTest : public JointFixture {
 protected:
  /// A hinge about the world X axis through the centre of its body, a unit box at the origin
  /// (so turning the body in place leaves the joint nothing to correct).
  AngularJoint& Hinge(float minValue, float maxValue, bool kinematic = false) {
    auto& j = Joint<AngularJoint>(Body({0, 0, 0}, kinematic));
    j.minValue = minValue;
    j.maxValue = maxValue;
    Build(j);
    return j;
  }
};

}  // namespace

TEST_F(AngularJointTest, NarrowRangesLieOnTheEngineLimitsAboutTheirMiddle) {
  struct Case {
    float min, max;
    float center, low, high;
  };
  for (const Case& c : {Case{-135, 135, 0, -135, 135}, Case{10, 90, 50, -40, 40}, Case{0, 270, 135, -135, 135}}) {
    SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
    AngularJoint& j = Hinge(c.min, c.max);
    ASSERT_TRUE(j.jointCreated());
    EXPECT_FALSE(j.useLimitJoint);
    EXPECT_FLOAT_EQ(j.centerValue, c.center);
    EXPECT_EQ(j.joint->AngularXMotion(), JointMotion::Limited);
    EXPECT_FLOAT_EQ(j.joint->LowAngularXLimit().limit, c.low);
    EXPECT_FLOAT_EQ(j.joint->HighAngularXLimit().limit, c.high);
    EXPECT_EQ(j.joint->XMotion(), JointMotion::Locked);
    EXPECT_EQ(j.joint->AngularYMotion(), JointMotion::Locked);
    EXPECT_NEAR(j.GetValue(), 0, 1e-3f) << "the body is back at its recorded pose";
    // The engine joint's zero is the middle of the range and it counts the other way: 10
    // degrees above the middle reads as -10 once the joint is in the simulation.
    j.SetValue(c.center + 10);
    Steps(1);
    EXPECT_NEAR(j.joint->CurrentAngleX(), -10, 0.05f);
    EXPECT_NEAR(j.GetValue(), c.center + 10, 0.05f);
    j.UpdateLimitJoint();
    EXPECT_FALSE(j.limitJoint) << "no guard for a range the engine limits hold";
    engine.DestroyImmediate(j.GetObject());
  }
}

TEST_F(AngularJointTest, TheDriveAimsAtTheCentreLessTheTarget) {
  AngularJoint& j = Hinge(10, 90);
  j.maxForce = 5;
  j.SetTarget(90);
  j.PhysicsTick();
  ExpectNear(j.joint->TargetRotation(), Quaternion::AngleAxis(-40, Vector3::right()));
  j.useSpring = false;
  j.spring = 7;
  j.damper = 1;
  j.SetTarget(10);
  j.PhysicsTick();
  EXPECT_FLOAT_EQ(j.joint->AngularXDrive().positionSpring, 7);
  EXPECT_FLOAT_EQ(j.joint->AngularXDrive().positionDamper, 1);
  ExpectNear(j.joint->TargetRotation(), Quaternion::AngleAxis(-40, Vector3::right()));
}

TEST_F(AngularJointTest, WideRangesAreGuardedNearTheirEndsOnly) {
  // Each row: the angle the wheel is turned to, whether a guard exists afterwards, the window it
  // allows (values), and whether it guards the lower end. Rows run in order on one wheel; a
  // dropped guard goes at the end of the step.
  struct Row {
    float angle;
    bool guard;
    float from, to;
    bool lower;
  };
  AngularJoint& j = Hinge(0, 720);
  ASSERT_TRUE(j.useLimitJoint);
  EXPECT_EQ(j.joint->AngularXMotion(), JointMotion::Free);
  EXPECT_FLOAT_EQ(j.centerValue, 0);
  const Row rows[] = {
      {30, true, 0, 120, true},    // within 60 of the lower end: a lower guard
      {80, true, 0, 120, true},    // between 60 and 90 inside: kept
      {100, false, 0, 0, false},   // more than 90 inside: dropped
      {360, false, 0, 0, false},   // the middle: none
      {700, true, 600, 720, false},
      {650, true, 600, 720, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.angle);
    j.SetValue(r.angle);
    j.UpdateLimitJoint();
    Steps(1);
    j.UpdateLimitJoint();  // an unchanged angle changes nothing
    ASSERT_EQ(static_cast<bool>(j.limitJoint), r.guard);
    if (!r.guard) continue;
    EXPECT_EQ(j.limitMin, r.lower);
    engine::ConfigurableJoint& g = *j.limitJoint.Get();
    // The guard's zero is the angle it was made at and counts opposite to the value.
    const float madeAt = r.lower ? 30.0f : 700.0f;
    EXPECT_NEAR(madeAt - g.HighAngularXLimit().limit, r.from, 1e-3f);
    EXPECT_NEAR(madeAt - g.LowAngularXLimit().limit, r.to, 1e-3f);
    EXPECT_EQ(g.AngularXMotion(), JointMotion::Limited);
    EXPECT_EQ(g.XMotion(), JointMotion::Free);
  }
}

TEST_F(AngularJointTest, GoingFromOneGuardToTheOtherReplacesItAtALaterStep) {
  AngularJoint& j = Hinge(0, 400);
  j.SetValue(20);
  j.UpdateLimitJoint();
  ASSERT_TRUE(j.limitJoint);
  ASSERT_TRUE(j.limitMin);
  j.SetValue(370);  // near the upper end; the lower guard still counts until the step ends
  j.UpdateLimitJoint();
  EXPECT_TRUE(j.limitJoint);
  EXPECT_TRUE(j.limitMin) << "no upper guard while the lower one still exists";
  Steps(1);
  EXPECT_FALSE(j.limitJoint);
  j.SetValue(371);
  j.UpdateLimitJoint();
  ASSERT_TRUE(j.limitJoint);
  EXPECT_FALSE(j.limitMin);
}

TEST_F(AngularJointTest, TurnsAreCountedByTheNearerWay) {
  AngularJoint& j = Hinge(-1000, 1000);
  engine::Transform& t = j.body->GetTransform();
  const Quaternion start = t.Rotation();
  // The 350-degree jump between two reads is the nearer turn of -10.
  t.SetRotation(Quaternion::AngleAxis(350, Vector3::right()) * start);
  EXPECT_NEAR(j.GetValue(), -10, 1e-3f);
  // Steps of 100 degrees add up over several turns.
  for (int k = 1; k <= 8; ++k) {
    t.SetRotation(Quaternion::AngleAxis(-10.0f + 100.0f * k, Vector3::right()) * start);
    EXPECT_NEAR(j.GetValue(), -10.0f + 100.0f * k, 1e-2f);
  }
  j.SetValue(-370);
  EXPECT_NEAR(j.GetValue(), -370, 1e-2f) << "a set value is the new turn count";
}

TEST_F(AngularJointTest, TheArmHoldsAThinWindowAtItsPhase) {
  auto& arm = Joint<ArmJoint>(Body({0, 0, 1}));
  arm.minValue = -1;
  arm.maxValue = 1;
  arm.phase = 0.5f;
  Build(arm);
  arm.PhysicsTick();
  EXPECT_FLOAT_EQ(arm.joint->LowAngularXLimit().limit, 0);
  EXPECT_FLOAT_EQ(arm.joint->HighAngularXLimit().limit, 0.01f);
  arm.phase = 1;
  arm.PhysicsTick();
  EXPECT_FLOAT_EQ(arm.joint->LowAngularXLimit().limit, -1);
  EXPECT_FALSE(arm.limitJoint);
}

TEST_F(AngularJointTest, AKinematicHingeHasNoEngineJointAndTurnsItsBodyDirectly) {
  AngularJoint& j = Hinge(-90, 90, true);
  EXPECT_TRUE(j.isKinematic());
  EXPECT_FALSE(j.jointCreated());
  EXPECT_EQ(j.body->GetComponent<engine::ConfigurableJoint>(), nullptr);
  const Quaternion before = j.body->GetTransform().Rotation();
  j.SetValue(45);
  // A kinematic body is handed the move and takes its rotation at the step, carrying what
  // rests on it.
  ExpectNear(j.body->GetTransform().Rotation(), before);
  Steps(1);
  EXPECT_NEAR(j.GetValue(), 45, 1e-2f);
  j.PhysicsTick();  // no drive, no guard: nothing to do, nothing breaks
  j.ResetState(0);
  Steps(1);
  EXPECT_NEAR(j.GetValue(), 0, 1e-2f);
  EXPECT_FALSE(j.jointCreated());
}

TEST_F(AngularJointTest, OnAJoinedClientTheJointCanSwitchItselfOff) {
  AngularJoint& j = Hinge(-90, 90);
  j.disableOnClient = true;
  j.PhysicsTick();
  EXPECT_TRUE(j.Enabled());
  Multiplayer::NetGame::isClient = true;
  j.PhysicsTick();
  EXPECT_FALSE(j.Enabled());
}

TEST_F(AngularJointTest, AHingeDrivenTo90SettlesWithinItsTensionDistance) {
  // A door on a vertical hinge (the joint's right vector turned to +y), its leaf reaching 1 unit
  // out along +z, under gravity: only the drive turns it.
  auto& j = Joint<AngularJoint>(Body({0, 0, 1}, false, true), {0, 0, 0}, Quaternion::AngleAxis(90, Vector3::forward()));
  j.minValue = -10;
  j.maxValue = 180;
  j.maxForce = 40;
  j.tensionDist = 4;
  j.maxSpeed = 120;
  Build(j);
  j.SetTarget(90);
  Steps(250);
  EXPECT_NEAR(j.GetValue(), 90, j.tensionDist);
  EXPECT_NEAR(j.body->GetTransform().Position().y, 0, 0.05f) << "the hinge holds the leaf up";
  // The leaf swung about the vertical through the pivot and stays 1 unit from it.
  const Vector3 p = j.body->GetTransform().Position();
  EXPECT_NEAR(std::sqrt(p.x * p.x + p.z * p.z), 1, 0.05f);
}
