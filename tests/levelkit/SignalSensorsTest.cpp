// Sensors of the older family: the dead-zone mapping of a hinge's angle with its snapping
// springs and the respring block after a reset, displacement past a threshold, and the turning
// speed and bellows nodes.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "levelkit/SignalSensors.h"
#include "tests/levelkit/LevelKitFixture.h"

using namespace FloppetAPI;
using namespace levelkit_test;

namespace {

// Feeds the sensors with poses and speeds set by hand and mostly calls their ticks directly, so
// one reading can be checked without a simulation moving the bodies. An angle test builds a lever,
// sets limits and flags while it is inactive, activates it, turns it, ticks it, and then reads the
// signal's value and the hinge's spring. The fixture's `hinge` pointer is the link between these
// parts: it refers to the lever built last and is replaced by each new one.
class SignalSensorsTest : public LevelKitFixture {
 protected:
  /// A lever: a hinge about X on a body, and the angle signal (-90, -10, 10, 90) on it.
  SignalBroadcastAngle& Lever() {
    // The object is switched off before any component is added, so the sensor activates after the
    // test has set its limits and flags. Destroying the lever leaves `hinge` dangling until the
    // next call.
    engine::Object& o = engine.CreateObject("lever");
    o.SetActive(false);
    o.AddComponent<engine::RigidBody>();
    hinge = &o.AddComponent<engine::HingeJoint>();
    engine::JointSpring s;
    s.spring = 10;
    s.damper = 2;
    s.targetPosition = 0;
    hinge->SetSpring(s);
    auto& a = o.AddComponent<SignalBroadcastAngle>();
    a.joint.Reset(hinge);
    a.fromAngle = -90;
    a.fromDeadAngle = -10;
    a.toDeadAngle = 10;
    a.toAngle = 90;
    return a;
  }
  // Sets the rotation outright, about the hinge's own axis X. Turns do not add up: 30 followed by
  // 5 leaves the lever at 5 degrees.
  void Turn(SignalBroadcastAngle& a, float degrees) {
    a.GetTransform().SetLocalRotation(engine::Quaternion::AngleAxis(degrees, {1, 0, 0}));
  }
  engine::HingeJoint* hinge = nullptr;
};

TEST_F(SignalSensorsTest, DeadZoneMapping) {
  struct Case {
    float reading, value;
  };
  // Outside the dead zone each side is scaled by its own width: 50 gives (50 - 10) / (90 - 10) =
  // 0.5. Anything from -10 to 10 gives 0, and 120 is past the limit, so it is held at 1.
  for (const Case& c : {Case{50, 0.5f}, Case{-50, -0.5f}, Case{0, 0}, Case{10, 0}, Case{-10, 0}, Case{120, 1}, Case{-120, -1}, Case{90, 1}})
    EXPECT_NEAR(DeadZoneValue(c.reading, -90, -10, 10, 90), c.value, 1e-6f) << c.reading;
  EXPECT_FLOAT_EQ(DeadZoneValue(5, 0, 0, 0, 0), 0) << "equal limits give 0, not a division by zero";
}

TEST_F(SignalSensorsTest, AngleSignalFollowsTheHingeAndSnapsItsSpring) {
  // The value follows from the lever's limits: 80 degrees give 70 / 80 = 0.875, 70 give 60 / 80 =
  // 0.75, and 42 give 32 / 80 = 0.4. The zero-snap rows start with a target of 30, so a snap to
  // the centre 0 can be told from a target left alone.
  struct Case {
    const char* what;
    bool snapZero, snapPositive, snapNegative;
    float angle;
    float value;
    float startTarget;  // of the spring
    float springTarget;
  };
  const Case cases[] = {
      {"positive snap past 0.75", false, true, false, 80, 0.875f, 0, 90},
      {"no snap at 0.75 exactly", false, true, true, 70, 0.75f, 0, 0},
      {"negative snap", false, false, true, -80, -0.875f, 0, -90},
      {"no snap without its flag", false, false, true, 80, 0.875f, 0, 0},
      {"zero snap inside +-0.5", true, false, false, 42, 0.4f, 30, 0},
      {"no zero snap above 0.5", true, false, false, 51, 0.5125f, 30, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SignalBroadcastAngle& a = Lever();
    a.snapZero = c.snapZero;
    a.snapPositive = c.snapPositive;
    a.snapNegative = c.snapNegative;
    // Spring and damper are carried over by changing a copy and setting it back whole. The sensor
    // has to do the same when it snaps, which the checks on 2 and 10 below confirm.
    engine::JointSpring s = hinge->Spring();
    s.targetPosition = c.startTarget;
    hinge->SetSpring(s);
    a.GetObject().SetActive(true);
    Turn(a, c.angle);
    a.PhysicsTick();
    EXPECT_NEAR(a.value, c.value, 1e-4f);
    EXPECT_NEAR(hinge->Spring().targetPosition, c.springTarget, 1e-4f);
    EXPECT_FLOAT_EQ(hinge->Spring().damper, 2) << "the damper is kept";
    EXPECT_FLOAT_EQ(hinge->Spring().spring, 10) << "and the strength";
    engine.DestroyImmediate(a.GetObject());
  }
  // Exactly +-0.75 does not snap either. A turned hinge never reads a round angle back exactly,
  // so the lever rests at 0 in a range shifted to put 0 at 0.75 of one side.
  struct Edge {
    // At rest the reading is 0. In the first range it lies below the dead zone, 30 of the 40
    // degrees from 30 down to -10, so the value is -0.75. In the second it lies above, 30 of the
    // 40 degrees from -30 up to 10, so it is 0.75.
    float from, fromDead, toDead, to, value;
  };
  for (const Edge& e : {Edge{-10, 30, 40, 90, -0.75f}, Edge{-90, -40, -30, 10, 0.75f}}) {
    SCOPED_TRACE(e.value);
    SignalBroadcastAngle& a = Lever();
    a.fromAngle = e.from;
    a.fromDeadAngle = e.fromDead;
    a.toDeadAngle = e.toDead;
    a.toAngle = e.to;
    a.snapNegative = a.snapPositive = true;
    a.GetObject().SetActive(true);
    a.PhysicsTick();
    EXPECT_FLOAT_EQ(a.value, e.value);
    EXPECT_FLOAT_EQ(hinge->Spring().targetPosition, 0) << "no snap at 0.75 exactly";
    engine.DestroyImmediate(a.GetObject());
  }
}

TEST_F(SignalSensorsTest, AHingeTurnedSlightlyOffItsAxisKeepsTheSignOfItsAngle) {
  // A real hinge never turns exactly about its axis; a little wobble must not flip the reading.
  for (float sign : {1.0f, -1.0f}) {
    SignalBroadcastAngle& a = Lever();
    a.GetObject().SetActive(true);
    // Tilts the axis by about one degree away from X. The sign has to come from the direction of
    // the turn along the hinge's axis, and the tolerance is wider because the tilt shifts the
    // reading a little.
    a.GetTransform().SetLocalRotation(engine::Quaternion::AngleAxis(50 * sign, {1, 0.02f, 0}));
    a.PhysicsTick();
    EXPECT_NEAR(a.value, 0.5f * sign, 1e-3f);
    engine.DestroyImmediate(a.GetObject());
  }
}

TEST_F(SignalSensorsTest, AfterAResetTheSpringHoldsTheCentreForHalfASecond) {
  SignalBroadcastAngle& a = Lever();
  a.snapPositive = true;
  a.fromDeadAngle = -20;  // centre -5
  a.toDeadAngle = 10;
  a.GetObject().SetActive(true);
  // 85 degrees give 75 / 80 = 0.9375, well past the snap limit of 0.75. Without the block, the
  // first tick would already send the target to 90.
  Turn(a, 85);
  a.PostResetState(0);
  EXPECT_FLOAT_EQ(hinge->Spring().targetPosition, -5);
  for (int i = 0; i < 3; ++i) {  // steps of 0.125 s
    a.PhysicsTick();
    EXPECT_FLOAT_EQ(hinge->Spring().targetPosition, -5) << "blocked, step " << i;
    EXPECT_GT(a.value, 0.75f) << "the value is still written";
  }
  // The fourth tick completes 4 * 0.125 = 0.5 s. These steps add up exactly in binary, so the
  // block ends on this tick without a rounding margin.
  a.PhysicsTick();
  EXPECT_FLOAT_EQ(hinge->Spring().targetPosition, 90) << "0.5 s later the snap works again";
}

TEST_F(SignalSensorsTest, HoldZeroSpringHoldsTheCentreOnlyAtZero) {
  SignalBroadcastAngle& a = Lever();
  // The dead zone becomes -20 to 10, with its centre at (-20 + 10) / 2 = -5. No snap flag is set,
  // so the hold spring is what acts on the hinge here.
  a.holdZeroSpringWhenNoSnap = 40;
  a.fromDeadAngle = -20;  // centre -5
  a.GetObject().SetActive(true);
  EXPECT_FLOAT_EQ(hinge->Spring().spring, 40) << "value 0 at activation";
  EXPECT_FLOAT_EQ(hinge->Spring().targetPosition, -5) << "held at the centre";
  // 30 degrees give 20 / 80 = 0.25, which is off zero, so the strength drops to 0.
  Turn(a, 30);
  a.PhysicsTick();
  EXPECT_FLOAT_EQ(hinge->Spring().spring, 0);
  EXPECT_FLOAT_EQ(hinge->Spring().targetPosition, -5) << "off centre the target is left as it is";
  engine::JointSpring moved = hinge->Spring();
  // Plants a target that the sensor would not choose. If a tick off centre wrote the target at
  // all, 12 would be lost.
  moved.targetPosition = 12;
  hinge->SetSpring(moved);
  a.PhysicsTick();
  EXPECT_FLOAT_EQ(hinge->Spring().targetPosition, 12);
  // 5 degrees lie inside the dead zone, so the value is 0 again; strength and target both return.
  Turn(a, 5);
  a.PhysicsTick();
  EXPECT_FLOAT_EQ(hinge->Spring().spring, 40);
  EXPECT_FLOAT_EQ(hinge->Spring().targetPosition, -5);
}

TEST_F(SignalSensorsTest, TwoHingesOnTheHolderAreReportedOnce) {
  engine::LogCapture log;
  engine::Object& o = engine.CreateObject("double");
  o.SetActive(false);
  auto& h1 = o.AddComponent<engine::HingeJoint>();
  o.AddComponent<engine::HingeJoint>();
  auto& a = o.AddComponent<SignalBroadcastAngle>();
  // Names the joint but not its holder. Activation finds the holder from the joint, and on it the
  // second hinge that causes the single error.
  a.joint.Reset(&h1);
  o.SetActive(true);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains("SignalBroadcastAngle has multiple jooints"));
  EXPECT_EQ(a.jointHolder.Get(), &o);
}

TEST_F(SignalSensorsTest, DisplacementLatchesStrictlyBeyondItsThreshold) {
  engine::Object& o = engine.CreateObject("vase");
  auto& d = o.AddComponent<SignalOnDisplace>();
  d.breakDiscplacement = 0.5f;
  // Called by hand to record the rest position, here the origin, from which displacement is
  // measured. It has to come before the first move.
  d.OnFirstFrame();
  // 0.5 is exact in binary, so distance and threshold are truly equal and the check is about
  // strictness, not rounding.
  o.GetTransform().SetPosition({0.5f, 0, 0});
  d.FrameTick();
  EXPECT_FLOAT_EQ(d.value, 0) << "exactly the threshold";
  o.GetTransform().SetPosition({0.5001f, 0, 0});
  d.FrameTick();
  EXPECT_FLOAT_EQ(d.value, 1);
  o.GetTransform().SetPosition({0, 0, 0});
  d.FrameTick();
  EXPECT_FLOAT_EQ(d.value, 1) << "moving back does not clear it";
}

TEST_F(SignalSensorsTest, TurningSpeedAndBellows) {
  engine::Object& o = engine.CreateObject("wheel");
  o.SetActive(false);
  o.GetTransform().SetRotation(engine::Quaternion::AngleAxis(90, {0, 0, 1}));  // local X is world Y
  auto& body = o.AddComponent<engine::RigidBody>();
  auto& n = o.AddComponent<SignalBroadcastAngularVelocity>();
  n.axis = {1, 0, 0};
  n.fromVelocity = -90;
  n.fromDeadVelocity = -10;
  n.toDeadVelocity = 10;
  n.toVelocity = 90;
  o.SetActive(true);
  EXPECT_EQ(n.body.Get(), &body);
  EXPECT_NEAR(n.worldAxis.y, 1, 1e-5f);
  // The body takes radians a second and the limits are in degrees: 50 / 57.29578 is 50 degrees a
  // second, which maps to (50 - 10) / 80 = 0.5.
  body.SetAngularVelocity({0, 50 / 57.29578f, 0});
  n.PhysicsTick();
  EXPECT_NEAR(n.output.value, 0.5f, 1e-4f);
  // With the object turned back, its local X is world X, where the speed is 0. A sensor that
  // recomputed its axis on each tick would now report 0.
  o.GetTransform().SetRotation(engine::Quaternion::identity());
  n.PhysicsTick();
  EXPECT_NEAR(n.output.value, 0.5f, 1e-4f) << "the axis of the activation is kept";

  auto& b = engine.CreateObject("bellows").AddComponent<Bellows>();
  b.topBellow.Reset(&body);
  b.velocityOutputScale = 2;
  // 0.25 * 2 = 0.5. The reverse speed below would give -2 and is cut to 0.
  body.SetAngularVelocity({0.25f, 0, 0});
  b.PhysicsTick();
  EXPECT_FLOAT_EQ(b.output.value, 0.5f);
  body.SetAngularVelocity({-1, 0, 0});
  b.PhysicsTick();
  EXPECT_FLOAT_EQ(b.output.value, 0) << "never negative";
}

}  // namespace
