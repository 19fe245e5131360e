// The older family's sliding door pair and elevator: the commanded width's speed and tension
// limits with the leaves' half-width targets, the motor sounds while the target moves, the
// elevator's on/off targets at its speed (0.5 is off), kinematic and jointed elevators, and an
// elevator without a parent reported at load.
#include <gtest/gtest.h>

#include "audio/ServoSound.h"
#include "engine/core/Log.h"
#include "engine/physics/ConfigurableJoint.h"
#include "levelkit/DoorServos.h"
#include "tests/levelkit/JointFixture.h"

using namespace levelkit_test;

namespace {

class DoorServosTest : public JointFixture {
 protected:
  SignalBase& Signal(float v) {
    auto& s = engine.CreateObject("signal").AddComponent<SignalBase>();
    s.value = v;
    return s;
  }
  ServoSound& Sound(const char* name) { return engine.CreateObject(name).AddComponent<ServoSound>(); }
};

TEST_F(DoorServosTest, DoorWidthMovesAtItsSpeedWithinTheTensionOfTheLeaves) {
  SignalBase& signal = Signal(0);
  engine::Object& left = Body({0, 0, 0}, true, false, "left");
  engine::Object& right = Body({0, 0, 3}, true, false, "right");  // apart in z, so never touching
  auto& lj = left.AddComponent<engine::ConfigurableJoint>();
  auto& rj = right.AddComponent<engine::ConfigurableJoint>();
  engine::Object& o = engine.CreateObject("door");
  o.SetActive(false);
  auto& door = o.AddComponent<DoorServo>();
  door.triggerSignal.Reset(&signal);
  door.leftDoor.Reset(left.GetComponent<engine::RigidBody>());
  door.rightDoor.Reset(right.GetComponent<engine::RigidBody>());
  door.minWidth = 3;  // the leaves' distance when closed
  door.maxWidth = 5;
  door.servoSound1.Reset(&Sound("s1"));
  door.servoSound2.Reset(&Sound("s2"));
  o.SetActive(true);
  engine.Frame();  // first frame: the joints are found and set to the closed width
  EXPECT_EQ(door.leftJoint.Get(), &lj);
  EXPECT_FLOAT_EQ(door.targetWidth, 3);
  for (engine::ConfigurableJoint* j : {&lj, &rj}) {
    EXPECT_FLOAT_EQ(j->TargetPosition().x, -1.5f);
    EXPECT_FLOAT_EQ(j->TargetPosition().y, 0) << "each leaf's target lies on its sliding axis only";
    EXPECT_FLOAT_EQ(j->TargetPosition().z, 0);
  }

  signal.SetValue(1.0f);
  const float step = engine.fixedDeltaTime;  // maxVelocity 1: 0.02 a step
  // Blocked leaves: the command runs ahead by at most 0.2, then stops, and the sounds with it.
  for (int i = 1; i <= 10; ++i) {
    door.PhysicsTick();
    EXPECT_NEAR(door.targetWidth, 3 + step * i, 1e-5f) << "step " << i;
    EXPECT_TRUE(door.servoSound1->isPlaying);
  }
  door.PhysicsTick();
  door.PhysicsTick();  // (the last step of the run may differ from 3.2 by a rounding)
  EXPECT_NEAR(door.targetWidth, 3.2f, 1e-5f) << "held 0.2 from the measured width";
  EXPECT_FALSE(door.servoSound1->isPlaying) << "the target no longer moves";
  EXPECT_FALSE(door.servoSound2->isPlaying);
  EXPECT_NEAR(lj.TargetPosition().x, -1.6f, 1e-5f);
  EXPECT_NEAR(rj.TargetPosition().x, -1.6f, 1e-5f);

  // Leaves that follow: the width reaches the open width, each leaf's target half of it.
  for (int i = 0; i < 200; ++i) {
    right.GetTransform().SetPosition({0, 0, door.targetWidth});
    door.PhysicsTick();
  }
  EXPECT_FLOAT_EQ(door.targetWidth, 5);
  for (engine::ConfigurableJoint* j : {&lj, &rj}) {
    EXPECT_FLOAT_EQ(j->TargetPosition().x, -2.5f);
    EXPECT_FLOAT_EQ(j->TargetPosition().y, 0);
    EXPECT_FLOAT_EQ(j->TargetPosition().z, 0);
  }
}

TEST_F(DoorServosTest, ALeafWithoutAJointLeavesTheOtherDriven) {
  SignalBase& signal = Signal(1);
  engine::Object& left = Body({0, 0, 0}, true, false, "left");  // no joint
  engine::Object& right = Body({0, 0, 1}, true, false, "right");
  auto& rj = right.AddComponent<engine::ConfigurableJoint>();
  engine::Object& o = engine.CreateObject("door");
  o.SetActive(false);
  auto& door = o.AddComponent<DoorServo>();
  door.triggerSignal.Reset(&signal);
  door.leftDoor.Reset(left.GetComponent<engine::RigidBody>());
  door.rightDoor.Reset(right.GetComponent<engine::RigidBody>());
  door.minWidth = 1;
  door.maxWidth = 2;
  o.SetActive(true);
  engine.Frame();
  EXPECT_EQ(door.leftJoint.Get(), nullptr);
  door.PhysicsTick();
  EXPECT_NEAR(rj.TargetPosition().x, -(1 + 0.2f) * 0.5f, 1e-5f);

  // A leaf left unset in the scene: the door does nothing rather than fail.
  door.leftDoor.Reset();
  const float width = door.targetWidth;
  door.PhysicsTick();
  EXPECT_FLOAT_EQ(door.targetWidth, width);
}

TEST_F(DoorServosTest, KinematicElevatorClimbsAtItsSpeedAboveHalf) {
  struct Case {
    float signal;
    float height;  // after 3 s
  };
  for (const Case& c : {Case{1, 3}, Case{0.5f, 0}, Case{0.51f, 3}}) {
    SCOPED_TRACE(c.signal);
    SignalBase& signal = Signal(0);
    engine::Object& shaft = engine.CreateObject("shaft");
    shaft.GetTransform().SetPosition({0, 10, 0});
    engine::Object& cage = Body({0, 10, 0}, true, false, "cage");
    cage.SetParent(&shaft);
    cage.SetActive(false);
    auto& e = cage.AddComponent<ElevatorServo>();
    e.triggerSignal.Reset(&signal);
    e.onPos = {0, 3, 0};
    e.servoSound.Reset(&Sound("motor"));
    cage.SetActive(true);
    EXPECT_EQ(e.targetPos, engine::Vector3::zero());
    signal.SetValue(c.signal);
    Steps(75);
    EXPECT_NEAR(e.targetPos.y, c.height / 2, 1e-3f) << "half way after 1.5 s";
    EXPECT_EQ(e.servoSound->isPlaying, c.height > 0);
    Steps(80);
    EXPECT_NEAR(e.targetPos.y, c.height, 1e-5f);
    EXPECT_NEAR(cage.GetTransform().Position().y, 10 + c.height, 1e-3f) << "from where it was at activation";
    EXPECT_FALSE(e.servoSound->isPlaying) << "stopped once the target rests";
    engine.DestroyImmediate(shaft);
  }
}

TEST_F(DoorServosTest, JointedElevatorSetsItsJointsTarget) {
  SignalBase& signal = Signal(1);
  engine::Object& cage = Body({0, 0, 0}, false, false, "cage");
  cage.SetActive(false);
  auto& joint = cage.AddComponent<engine::ConfigurableJoint>();
  auto& e = cage.AddComponent<ElevatorServo>();
  e.triggerSignal.Reset(&signal);
  e.offPos = {0, 1, 0};
  e.onPos = {0, -1, 0};
  cage.SetActive(true);
  EXPECT_EQ(joint.TargetPosition(), engine::Vector3(0, -1, 0)) << "the target of the signal at activation";
  signal.SetValue(0.0f);
  Steps(10);
  EXPECT_NEAR(joint.TargetPosition().y, -1 + 10 * engine.fixedDeltaTime, 1e-5f);

  // A kinematic elevator moves its body itself: a joint on it is left alone.
  engine::Object& shaft = engine.CreateObject("shaft");
  engine::Object& kinematic = Body({4, 0, 0}, true, false, "kinematic cage");
  kinematic.SetParent(&shaft);
  kinematic.SetActive(false);
  auto& unused = kinematic.AddComponent<engine::ConfigurableJoint>();
  auto& k = kinematic.AddComponent<ElevatorServo>();
  k.triggerSignal.Reset(&signal);
  k.offPos = {0, 1, 0};
  kinematic.SetActive(true);
  EXPECT_EQ(k.joint.Get(), nullptr);
  EXPECT_EQ(unused.TargetPosition(), engine::Vector3::zero());
}

TEST_F(DoorServosTest, KinematicElevatorWithoutAParentIsReportedAndStaysPut) {
  SignalBase& signal = Signal(1);
  engine::LogCapture log;
  engine::Object& cage = Body({0, 2, 0}, true, false, "loose cage");
  cage.SetActive(false);
  auto& e = cage.AddComponent<ElevatorServo>();
  e.triggerSignal.Reset(&signal);
  e.onPos = {0, 3, 0};
  cage.SetActive(true);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ElevatorServo on loose cage has no parent"));
  Steps(20);
  EXPECT_NEAR(cage.GetTransform().Position().y, 2, 1e-5f);
}

}  // namespace
