// The angular and linear servos: how each sets up its joint, drives it, jumps inside a reset and
// reads back, the kinematic linear servo under a parent, and the mapping that pins a linear
// servo with a range not starting at 0 against its lower limit (kept as levels were tuned).
#include <gtest/gtest.h>

#include "engine/physics/ConfigurableJoint.h"
#include "levelkit/Servos.h"
#include "tests/levelkit/JointFixture.h"
#include "tests/support/ExpectNear.h"

using namespace FloppetAPI;
using namespace levelkit_test;
using engine::Quaternion;
using engine::Vector3;
using floppet_test::ExpectNear;

namespace {

class ServosTest : public JointFixture {
 protected:
  /// A dynamic body at the origin with a configurable joint about / along x, and the servo.
  template <typename T>
  T& Servo(float minValue, float maxValue, float initialValue = 0) {
    engine::Object& o = Body({0, 0, 0});
    o.SetActive(false);
    o.AddComponent<engine::ConfigurableJoint>();
    T& s = o.AddComponent<T>();
    s.minValue = minValue;
    s.maxValue = maxValue;
    s.initialValue = initialValue;
    s.maxForce = 50;
    return s;
  }
};

}  // namespace

TEST_F(ServosTest, AngularServoLimitsDriveAndResetJump) {
  auto& s = Servo<AngularServo>(-45, 45);
  Build(s);
  engine::ConfigurableJoint& j = *s.joint.Get();
  EXPECT_FLOAT_EQ(j.LowAngularXLimit().limit, -45);
  EXPECT_FLOAT_EQ(j.HighAngularXLimit().limit, 45);
  EXPECT_FLOAT_EQ(j.AngularXDrive().maximumForce, 50);
  OutsideReset();
  s.SetJoint(30, 7, 3);
  ExpectNear(j.TargetRotation(), Quaternion::AngleAxis(-30, Vector3::right()));
  EXPECT_FLOAT_EQ(j.AngularXDrive().positionSpring, 7);
  EXPECT_FLOAT_EQ(j.AngularXDrive().positionDamper, 3);
  EXPECT_FLOAT_EQ(j.AngularXDrive().maximumForce, 50) << "the maximum force is kept";
  EXPECT_NEAR(s.GetActualPosition(), 0, 1e-3f) << "outside a reset the drive moves it, not the servo";
  SignalManager::skipTransitions = true;
  s.SetJoint(30, 7, 3);
  EXPECT_NEAR(s.GetActualPosition(), 30, 1e-3f);
  ExpectNear(s.GetTransform().Rotation(), Quaternion::AngleAxis(30, Vector3::right()));
}

TEST_F(ServosTest, LinearServoAnchorsDriveAndResetJump) {
  auto& s = Servo<LinearServo>(0, 2);
  Build(s);
  engine::ConfigurableJoint& j = *s.joint.Get();
  ExpectNear(j.ConnectedAnchor(), {1, 0, 0});
  EXPECT_FLOAT_EQ(j.LinearLimit().limit, 1);
  OutsideReset();
  s.SetJoint(2, 5, 1);
  ExpectNear(j.TargetPosition(), {-1, 0, 0});
  EXPECT_FLOAT_EQ(j.XDrive().positionSpring, 5);
  SignalManager::skipTransitions = true;
  s.SetJoint(2, 5, 1);
  ExpectNear(s.GetTransform().Position(), {2, 0, 0});
  EXPECT_NEAR(s.GetActualPosition(), 2, 1e-4f);
}

TEST_F(ServosTest, KinematicLinearServoMovesRelativeToItsParent) {
  engine::Object& parent = engine.CreateObject("parent");
  parent.GetTransform().SetPositionAndRotation({5, 1, 0}, Quaternion::AngleAxis(90, Vector3::up()));
  engine::Object& o = Body({5, 1, 0}, true);
  o.SetActive(false);
  o.SetParent(&parent);
  auto& s = o.AddComponent<LinearServo>();
  s.axis = {0, 0, 1};
  s.initialValue = 0.2f;
  Build(s);
  // The body kept its world rotation (identity) when parented: its own z is the world's.
  s.SetStatic(0.5f);
  ExpectNear(o.GetTransform().Position(), {5, 1, 0.5f});
  EXPECT_NEAR(s.GetActualPosition(), 0.5f - 0.2f, 1e-5f);
  parent.GetTransform().SetPosition({6, 1, 0});
  EXPECT_NEAR(s.GetActualPosition(), 0.5f - 0.2f, 1e-5f) << "measured against the parent";
  s.SetStatic(0);
  ExpectNear(o.GetTransform().Position(), {6, 1, 0});
}

TEST_F(ServosTest, KinematicAngularServoNeverMovesItsBody) {
  engine::Object& o = Body({0, 0, 0}, true);
  o.SetActive(false);
  auto& s = o.AddComponent<AngularServo>();
  Build(s);
  EXPECT_TRUE(s.isKinematic);
  s.SetStatic(40);
  ExpectNear(o.GetTransform().Rotation(), Quaternion::identity());
}

TEST_F(ServosTest, LinearServoWithARangeAroundZeroIsHeldAtItsLowerLimit) {
  // The drive centres on (max - min) / 2 while the joint's zero lies in the middle of the range:
  // aiming at the middle (0) sends the body to -1; the command itself sits at its goal, so the
  // servo never drives the joint again and the body stays on that limit.
  auto& s = Servo<LinearServo>(-1, 1);
  s.input.initialValue = 0.5f;
  Build(s);
  SignalManager::BeginReset();
  SignalManager::EndReset();
  EXPECT_NEAR(s.GetActualPosition(), -1, 1e-4f);
  Steps(50);
  EXPECT_NEAR(s.GetActualPosition(), -1, 0.02f);
  EXPECT_EQ(s.position, 0) << "the command believes it arrived";
  ExpectNear(s.joint->TargetPosition(), {1, 0, 0});
}

TEST_F(ServosTest, CommandStaysWithinTensionOfABlockedBody) {
  auto& s = Servo<LinearServo>(0, 2);
  s.maxForce = 0;  // a drive without force: the body does not follow
  Build(s);
  SignalManager::BeginReset();
  SignalManager::EndReset();
  s.input.value = 1;
  Steps(100);
  EXPECT_NEAR(s.GetActualPosition(), 0, 1e-3f);
  EXPECT_LE(s.position, s.GetActualPosition() + s.TensionDist() + 1e-4f) << "held back by the body";
  EXPECT_GT(s.position, 0.05f) << "but one tension ahead of it";
}

TEST_F(ServosTest, LinearServoJointBuildsItsSlideAtMidRange) {
  engine::Object& b = Body({0, 0, 3});
  engine::Object& o = engine.CreateObject("servo");
  o.SetActive(false);
  o.GetTransform().SetRotation(Quaternion::AngleAxis(90, Vector3::up()));  // slides along world x
  auto& s = o.AddComponent<LinearServoJoint>();
  s.body.Reset(b.GetComponent<engine::RigidBody>());
  s.minValue = 0;
  s.maxValue = 2;
  s.maxForce = 40;
  Build(s);
  ASSERT_TRUE(s.joint);
  ExpectNear(b.GetTransform().Position(), s.GetTransform().Forward() * 1.0f);
  EXPECT_NEAR(s.GetActualPosition(), 1, 1e-4f);
  EXPECT_FLOAT_EQ(s.joint->LinearLimit().limit, 1);
  EXPECT_EQ(s.joint->YMotion(), engine::JointMotion::Locked);
  SignalManager::skipTransitions = true;
  s.SetJoint(2, 5, 1);
  EXPECT_NEAR(s.GetActualPosition(), 2, 1e-4f) << "the drive and the reading agree with minValue 0";
}

TEST_F(ServosTest, KinematicLinearServoJointMakesNoJoint) {
  engine::Object& b = Body({0, 0, 0}, true);
  auto& s = LevelKitFixture::Make<LinearServoJoint>("servo");
  s.body.Reset(b.GetComponent<engine::RigidBody>());
  Build(s);
  EXPECT_FALSE(s.joint);
  EXPECT_EQ(b.GetComponent<engine::ConfigurableJoint>(), nullptr);
  s.SetStatic(0.5f);
  s.SetEnabled(false);  // only the move, not the servo's own step
  Steps(1);
  ExpectNear(b.GetTransform().Position(), {0, 0, 0.5f});
}
