// Joints: hinge motor, linear limits, drives and their sign conventions, breaking, springs.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/math/Mathf.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace physics_test;

namespace {

// The level kit reads a one-axis joint's angle like this: the signed turn of the body about the
// joint axis from its initial local rotation.
float GetXAngle(const Quaternion& invInitial, const Quaternion& now, const Vector3& axis) {
  Quaternion q = invInitial * now;
  float deg;
  Vector3 a;
  q.ToAngleAxis(deg, a);
  if (deg > 180) deg -= 360;
  return Vector3::Dot(a, axis) < 0 ? -deg : deg;
}

struct BreakRecorder : Component {
  std::vector<float> forces;
  void OnJointBroken(float f) override { forces.push_back(f); }
};

constexpr JointMotion L = JointMotion::Limited, K = JointMotion::Locked, F = JointMotion::Free;

// Linear X, Y, Z then angular X, Y, Z.
void SetMotions(ConfigurableJoint& j, std::array<JointMotion, 6> m) {
  j.SetXMotion(m[0]);
  j.SetYMotion(m[1]);
  j.SetZMotion(m[2]);
  j.SetAngularXMotion(m[3]);
  j.SetAngularYMotion(m[4]);
  j.SetAngularZMotion(m[5]);
}

// A plate hinged at its left edge (x = 0) about the world Y axis, without gravity.
HingeJoint& HingedPlate(const Vector3& size) {
  PhysicsWorld::Get().SetGravity(Vector3::zero());
  Object& o = Engine::Instance().CreateObject("plate");
  o.GetTransform().SetPosition({0.5f, 0, 0});
  o.AddComponent<BoxCollider>().SetSize(size);
  o.AddComponent<RigidBody>();
  HingeJoint& h = o.AddComponent<HingeJoint>();
  h.SetAnchor({-0.5f, 0, 0});
  h.SetAxis(Vector3::up());
  return h;
}

}  // namespace

TEST_F(PhysicsTest, HingeMotorReachesTargetVelocityInTheSenseOfTheAxis) {
  HingeJoint& h = HingedPlate({1, 1, 0.1f});
  Object& door = h.GetObject();
  h.SetUseMotor(true);
  h.SetMotor({90.0f, 50.0f, false});
  Steps(50);
  EXPECT_NEAR(h.Velocity(), 90.0f, 0.5f);
  EXPECT_NEAR(door.GetComponent<RigidBody>()->AngularVelocity().y, 90.0f * Mathf::Deg2Rad, 0.01f);
  // Positive means a right-handed turn about the axis: +Y carries +X toward -Z.
  EXPECT_GT(h.Angle(), 0.0f);
  EXPECT_LT(door.GetTransform().Position().z, -0.1f);
  // The pivot stays put.
  Vector3 pivot = door.GetTransform().TransformPoint({-0.5f, 0, 0});
  EXPECT_NEAR(pivot.Magnitude(), 0.0f, 0.01f);
}

TEST_F(PhysicsTest, HingeLimitsAndSpringCountInTheTurnSense) {
  HingeJoint& h = HingedPlate({1, 0.1f, 1});
  h.SetUseLimits(true);
  h.SetLimits({-10.0f, 30.0f});
  h.SetUseMotor(true);
  h.SetMotor({120.0f, 100.0f, false});
  Steps(60);
  EXPECT_NEAR(h.Angle(), 30.0f, 1.0f);
  h.SetMotor({-120.0f, 100.0f, false});
  Steps(60);
  EXPECT_NEAR(h.Angle(), -10.0f, 1.0f);
  h.SetUseMotor(false);
  h.SetUseSpring(true);
  h.SetSpring({200.0f, 20.0f, 15.0f});
  Steps(150);
  EXPECT_NEAR(h.Angle(), 15.0f, 0.5f);
}

TEST_F(PhysicsTest, ConfigurableLinearLimitStopsAtItsLimit) {
  world.SetGravity(Vector3::zero());
  for (float push : {3.0f, -3.0f}) {
    Object& slider = Box({0, 0, 0}, Vector3::one(), "slider");
    ConfigurableJoint& j = slider.AddComponent<ConfigurableJoint>();
    SetMotions(j, {L, K, K, K, K, K});
    j.SetLinearLimit({0.5f});
    engine.Step();
    slider.GetComponent<RigidBody>()->SetVelocity({push, 0.5f, 0});
    Steps(60);
    Vector3 p = slider.GetTransform().Position();
    EXPECT_NEAR(p.x, push > 0 ? 0.5f : -0.5f, 0.01f);
    EXPECT_NEAR(p.y, 0.0f, 0.005f);
    engine.DestroyImmediate(slider);
  }
}

TEST_F(PhysicsTest, LinearDriveTargetCountsOppositeToTheSlide) {
  // A slide set up the way the level kit does: minValue -1, maxValue 3, so the joint's zero
  // (the connected anchor) sits 1 unit along the axis and the limit is 2. A target value of 3
  // is the drive target (1 - 3, 0, 0) and brings the body 3 units along the axis.
  world.SetGravity(Vector3::zero());
  Object& door = Box({0, 0, 0}, Vector3::one(), "door");
  ConfigurableJoint& j = door.AddComponent<ConfigurableJoint>();
  j.SetAxis(Vector3::forward());
  j.SetSecondaryAxis(Vector3::right());
  j.SetAutoConfigureConnectedAnchor(false);
  j.SetConnectedAnchor({0, 0, 1});
  SetMotions(j, {L, K, K, K, K, K});
  j.SetLinearLimit({2.0f});
  const float centerValue = 1.0f, maxForce = 100.0f, tension = 0.1f, maxSpeed = 1.0f;
  j.SetXDrive({maxForce / tension, maxForce / maxSpeed, maxForce});
  for (float target : {3.0f, -1.0f, 0.5f}) {
    j.SetTargetPosition({centerValue - target, 0, 0});
    Steps(250);
    EXPECT_NEAR(door.GetTransform().Position().z, target, 0.02f) << target;
    EXPECT_NEAR(door.GetTransform().Position().x, 0.0f, 0.005f);
  }
  // Beyond the range the limit holds while the drive pushes.
  j.SetTargetPosition({centerValue - 5.0f, 0, 0});
  Steps(200);
  EXPECT_NEAR(door.GetTransform().Position().z, 3.0f, 0.02f);
}

TEST_F(PhysicsTest, AngularDriveHoldsTargetAngleUnderGravity) {
  // A bar hinged at one end about the world Z axis, driven to a value of +30 degrees the way the
  // level kit does it: target rotation = rotation of -30 degrees about X.
  Object& bar = Box({0.5f, 0, 0}, {1, 0.1f, 0.1f}, "bar");
  Quaternion inv = Quaternion::Inverse(bar.GetTransform().Rotation());
  ConfigurableJoint& j = bar.AddComponent<ConfigurableJoint>();
  j.SetAnchor({-0.5f, 0, 0});
  j.SetAxis(Vector3::forward());
  j.SetSecondaryAxis(Vector3::up());
  SetMotions(j, {K, K, K, F, K, K});
  const float maxForce = 200.0f, tensionDeg = 1.0f, maxSpeedDeg = 90.0f;
  j.SetAngularXDrive({maxForce / (tensionDeg * 0.017453292f), maxForce / (maxSpeedDeg * 0.017453292f), maxForce});
  j.SetTargetRotation(Quaternion::AngleAxis(-30.0f, Vector3::right()));
  Steps(200);
  // The load is m g L / 2 = 4.9 N m against a spring of 11459 N m per radian: 0.02 degrees off.
  float value = GetXAngle(inv, bar.GetTransform().Rotation(), Vector3::forward());
  EXPECT_NEAR(value, 30.0f, 0.5f);
  EXPECT_NEAR(j.CurrentAngleX(), -30.0f, 0.5f);
  EXPECT_GT(bar.GetTransform().Position().y, 0.2f);  // turned up, against gravity
  // A weak drive sags under the same load.
  j.SetAngularXDrive({20.0f, 5.0f, kInfinity});
  Steps(300);
  float sagged = GetXAngle(inv, bar.GetTransform().Rotation(), Vector3::forward());
  EXPECT_LT(sagged, 30.0f - 5.0f);
}

TEST_F(PhysicsTest, AngularLimitsAreSymmetricAboutTheCentredZero) {
  // minValue 10, maxValue 90: the body is turned to the centre (50) before the joint is made;
  // limits -40..40; a target past the top end stops at value 90.
  world.SetGravity(Vector3::zero());
  Object& lever = Box({0, 0, 0}, {0.2f, 1, 0.2f}, "lever");
  Quaternion rest = lever.GetTransform().Rotation();
  lever.GetTransform().SetRotation(Quaternion::AngleAxis(50.0f, Vector3::right()) * rest);
  ConfigurableJoint& j = lever.AddComponent<ConfigurableJoint>();
  j.SetAxis(Vector3::right());
  j.SetSecondaryAxis(Vector3::forward());
  SetMotions(j, {K, K, K, L, K, K});
  j.SetLowAngularXLimit({10.0f - 50.0f});
  j.SetHighAngularXLimit({90.0f - 50.0f});
  j.SetAngularXDrive({5000.0f, 200.0f, 300.0f});
  // Set up, the body goes back to its rest pose at once (as the level kit's SetValue(0) does):
  // the joint keeps the zero it was configured with.
  lever.GetTransform().SetRotation(rest);
  Quaternion inv = Quaternion::Inverse(rest);
  struct Case {
    float target, expected;
  } cases[] = {{90, 90}, {30, 30}, {150, 90}, {-40, 10}};
  for (const Case& c : cases) {
    j.SetTargetRotation(Quaternion::AngleAxis(50.0f - c.target, Vector3::right()));
    Steps(150);
    EXPECT_NEAR(GetXAngle(inv, lever.GetTransform().Rotation(), Vector3::right()), c.expected, 1.0f) << c.target;
  }
}

TEST_F(PhysicsTest, BreakForceAndTorqueBreakAboveTheLoadOnly) {
  // A unit mass hanging still: the joint carries m g = 9.81 N. Hanging 1 m to the side of its
  // anchor it also carries 9.81 N m.
  struct Case {
    const char* name;
    float breakForce, breakTorque;
    Vector3 anchor;
    bool breaks;
  } cases[] = {
      {"force above load", 8.0f, kInfinity, {0, 0, 0}, true},
      {"force below load", 12.0f, kInfinity, {0, 0, 0}, false},
      {"torque above load", kInfinity, 8.0f, {-1, 0, 0}, true},
      {"torque below load", kInfinity, 12.0f, {-1, 0, 0}, false},
  };
  for (const Case& c : cases) {
    Object& o = Box({0, 0, 0}, {0.5f, 0.5f, 0.5f}, "hung");
    auto& rec = o.AddComponent<BreakRecorder>();
    FixedJoint& j = o.AddComponent<FixedJoint>();
    j.SetAnchor(c.anchor);
    j.SetBreakForce(c.breakForce);
    j.SetBreakTorque(c.breakTorque);
    Ref<Joint> ref(&j);
    Steps(100);
    EXPECT_EQ(!rec.forces.empty(), c.breaks) << c.name;
    EXPECT_EQ(!ref, c.breaks) << c.name;  // a broken joint is removed
    if (c.breaks) {
      ASSERT_EQ(rec.forces.size(), 1u) << c.name;
      EXPECT_NEAR(rec.forces[0], 9.81f, 1.0f) << c.name;  // the force, or the torque about the anchor
      EXPECT_LT(o.GetTransform().Position().y, -0.5f) << c.name;  // falls once free
    } else {
      // Bullet's iterative solver lets a light body on a long lever sag a little.
      EXPECT_NEAR(o.GetTransform().Position().y, 0.0f, 0.05f) << c.name;
      EXPECT_NEAR(j.CurrentForce().Magnitude(), 9.81f, 0.05f) << c.name;
    }
    engine.DestroyImmediate(o);
  }
}

TEST_F(PhysicsTest, BreakForceChangedAtRunTime) {
  Object& o = Box({0, 0, 0}, {0.5f, 0.5f, 0.5f}, "hung");
  auto& rec = o.AddComponent<BreakRecorder>();
  FixedJoint& j = o.AddComponent<FixedJoint>();
  j.SetBreakForce(20.0f);
  Steps(20);
  EXPECT_TRUE(rec.forces.empty());
  j.SetBreakForce(5.0f);
  Steps(2);
  EXPECT_EQ(rec.forces.size(), 1u);
}

TEST_F(PhysicsTest, SpringJointHangsAtItsStretch) {
  Object& o = Box({0, -1, 0}, {0.2f, 0.2f, 0.2f}, "weight");
  SpringJoint& s = o.AddComponent<SpringJoint>();
  s.SetAutoConfigureConnectedAnchor(false);
  s.SetConnectedAnchor({0, 0, 0});
  s.SetSpring(100.0f);
  s.SetDamper(10.0f);
  s.SetMinDistance(0.0f);
  s.SetMaxDistance(1.0f);
  Steps(400);
  // Slack up to 1 m, then k x = m g.
  EXPECT_NEAR(o.GetTransform().Position().y, -1.0f - 9.81f / 100.0f, 0.01f);
}

TEST_F(PhysicsTest, AllThreeLinearAxesLimitedIsASphere) {
  // A tether: the body may come no farther than the limit from the anchor, in any direction.
  Object& load = Box({0, -2, 0}, {0.3f, 0.3f, 0.3f}, "load");
  ConfigurableJoint& j = load.AddComponent<ConfigurableJoint>();
  j.SetAnchor({0, 0, 0});
  j.SetAutoConfigureConnectedAnchor(false);
  j.SetConnectedAnchor({0, 0, 0});
  j.SetXMotion(JointMotion::Limited);
  j.SetYMotion(JointMotion::Limited);
  j.SetZMotion(JointMotion::Limited);
  j.SetLinearLimit({2.0f});
  engine.Step();
  load.GetComponent<RigidBody>()->SetVelocity({3, 0, 1});
  float maxDist = 0;
  for (int i = 0; i < 100; ++i) {
    engine.Step();
    maxDist = std::max(maxDist, load.GetTransform().Position().Magnitude());
  }
  EXPECT_LT(maxDist, 2.02f);
  EXPECT_GT(maxDist, 1.98f);
  // Shortening the tether lifts the hanging load.
  j.SetLinearLimit({1.5f});
  Steps(200);
  EXPECT_NEAR(load.GetTransform().Position().Magnitude(), 1.5f, 0.02f);
}

TEST_F(PhysicsTest, JointToAnotherBodyAndEnableCollision) {
  Ground();
  Object& a = Box({0, 2, 0}, Vector3::one(), "a");
  Object& b = Box({0, 1.2f, 0}, Vector3::one(), "b");  // overlaps a
  FixedJoint& j = a.AddComponent<FixedJoint>();
  j.SetConnectedBody(b.GetComponent<RigidBody>());
  Steps(100);
  // Joined bodies do not collide by default: they keep their overlap and fall together.
  EXPECT_NEAR(a.GetTransform().Position().y - b.GetTransform().Position().y, 0.8f, 0.01f);
  EXPECT_TRUE(j.IsBuilt());
}

TEST_F(PhysicsTest, JointWhoseConnectedBodyIsDestroyedHoldsToTheWorld) {
  Object& a = Box({0, 2, 0}, Vector3::one(), "a");
  Object& b = Box({0, 3, 0}, Vector3::one(), "b");
  b.GetComponent<RigidBody>()->SetUseGravity(false);
  b.GetComponent<RigidBody>()->SetIsKinematic(true);
  FixedJoint& j = a.AddComponent<FixedJoint>();
  j.SetConnectedBody(b.GetComponent<RigidBody>());
  Steps(10);
  EXPECT_NEAR(a.GetTransform().Position().y, 2.0f, 0.01f);
  engine.Destroy(b);
  Steps(30);
  EXPECT_EQ(j.ConnectedBody(), nullptr);
  EXPECT_TRUE(j.IsBuilt());
  EXPECT_NEAR(a.GetTransform().Position().y, 2.0f, 0.02f);
}

TEST_F(PhysicsTest, SeveralJointsPerObjectInOrder) {
  world.SetGravity(Vector3::zero());
  Object& o = Box({0, 0, 0});
  auto& first = o.AddComponent<ConfigurableJoint>();
  auto& second = o.AddComponent<ConfigurableJoint>();
  second.SetXMotion(JointMotion::Locked);
  std::vector<ConfigurableJoint*> all = o.GetComponents<ConfigurableJoint>();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], &first);
  EXPECT_EQ(all[1], &second);
  engine.Step();
  EXPECT_TRUE(first.IsBuilt());
  EXPECT_TRUE(second.IsBuilt());
  // The second one alone holds X: a push along X does not move the body.
  o.GetComponent<RigidBody>()->SetVelocity({1, 1, 0});
  Steps(10);
  EXPECT_NEAR(o.GetTransform().Position().x, 0.0f, 0.005f);
  EXPECT_GT(o.GetTransform().Position().y, 0.15f);
}

TEST_F(PhysicsTest, ProjectionPullsADriftedBodyBack) {
  // A heavy weight on a light link: the solver lets the joint stretch; projection caps the drift.
  float drift[2];
  for (int project = 0; project < 2; ++project) {
    Object& link = Box({0, -0.5f, 0}, {0.1f, 1, 0.1f}, "link");
    link.GetComponent<RigidBody>()->SetMass(0.05f);
    auto& top = link.AddComponent<ConfigurableJoint>();
    top.SetAnchor({0, 0.5f, 0});
    SetMotions(top, {K, K, K, F, F, F});
    Object& weight = Box({0, -1.5f, 0}, {1, 1, 1}, "weight");
    weight.GetComponent<RigidBody>()->SetMass(200.0f);
    auto& j = weight.AddComponent<ConfigurableJoint>();
    j.SetAnchor({0, 0.5f, 0});
    j.SetConnectedBody(link.GetComponent<RigidBody>());
    SetMotions(j, {K, K, K, F, F, F});
    if (project) {
      j.SetProjectionMode(JointProjection::PositionAndRotation);
      j.SetProjectionDistance(0.02f);
    }
    float worst = 0;
    for (int i = 0; i < 60; ++i) {
      weight.GetComponent<RigidBody>()->AddForce({300, 0, 0}, ForceMode::Acceleration);
      engine.Step();
      Vector3 a = weight.GetTransform().TransformPoint({0, 0.5f, 0});
      Vector3 b = link.GetTransform().TransformPoint({0, -0.5f, 0});
      worst = std::max(worst, (a - b).Magnitude());
    }
    drift[project] = worst;
    engine.DestroyImmediate(weight);
    engine.DestroyImmediate(link);
  }
  EXPECT_GT(drift[0], 0.05f);
  EXPECT_LT(drift[1], 0.0201f);
}

namespace {
// A unit box held at its centre by a configurable joint to the world (axis X, secondary Y),
// without gravity; linear axes locked.
ConfigurableJoint& Pivoted(std::array<JointMotion, 3> angular) {
  PhysicsWorld::Get().SetGravity(Vector3::zero());
  Object& o = Engine::Instance().CreateObject("pivoted");
  o.AddComponent<BoxCollider>();
  o.AddComponent<RigidBody>().SetAngularDrag(0);
  ConfigurableJoint& j = o.AddComponent<ConfigurableJoint>();
  SetMotions(j, {K, K, K, angular[0], angular[1], angular[2]});
  return j;
}
}  // namespace

TEST_F(PhysicsTest, AngularLimitsStopTheBodysOwnTurn) {
  // Engine-sense limits: X low -40, high 10 let the body turn from -10 to +40 about X; Y and Z
  // limits are symmetric.
  struct Case {
    const char* what;
    Vector3 axis;
    float torque, stopsAt;
  } cases[] = {
      {"X, positive turn: -low", Vector3::right(), 5.0f, 40.0f},
      {"X, negative turn: -high", Vector3::right(), -5.0f, -10.0f},
      {"Y, positive", Vector3::up(), 5.0f, 20.0f},
      {"Y, negative", Vector3::up(), -5.0f, -20.0f},
      {"Z, positive", Vector3::forward(), 5.0f, 30.0f},
      {"Z, negative", Vector3::forward(), -5.0f, -30.0f},
  };
  for (const Case& c : cases) {
    bool x = c.axis.x != 0, y = c.axis.y != 0;
    ConfigurableJoint& j = Pivoted({x ? L : K, y ? L : K, !x && !y ? L : K});
    j.SetLowAngularXLimit({-40.0f});
    j.SetHighAngularXLimit({10.0f});
    j.SetAngularYLimit({20.0f});
    j.SetAngularZLimit({30.0f});
    Object& o = j.GetObject();
    RigidBody& rb = *o.GetComponent<RigidBody>();
    Quaternion inv = Quaternion::Inverse(o.GetTransform().Rotation());
    for (int i = 0; i < 150; ++i) {
      rb.AddTorque(c.axis * c.torque);
      engine.Step();
    }
    EXPECT_NEAR(GetXAngle(inv, o.GetTransform().Rotation(), c.axis), c.stopsAt, 1.0f) << c.what;
    engine.DestroyImmediate(o);
  }
}

TEST_F(PhysicsTest, AngularYZDriveHoldsATargetAboutYAndZUnderLoad) {
  // A bar along X hinged at its left end, gravity on, gravity pulling about the joint's Z axis
  // (secondary axis up: Z is world forward) or its Y axis (secondary forward: Y is world
  // forward). The drive lifts the bar to the target and holds it there. Engine sense: a target of
  // +a about a joint axis turns the body by -a about it.
  struct Case {
    const char* what;
    Vector3 secondary;
    Quaternion target;
    Vector3 worldAxis;  // the joint axis the target turns about, in the world
    float bodyTurn;     // about worldAxis, degrees
  } cases[] = {
      {"about Z", Vector3::up(), Quaternion::AngleAxis(-25.0f, Vector3::forward()), Vector3::forward(), 25.0f},
      {"about Y", Vector3::forward(), Quaternion::AngleAxis(-25.0f, Vector3::up()), Vector3::forward(), 25.0f},
  };
  for (const Case& c : cases) {
    Object& bar = Box({0.5f, 0, 0}, {1, 0.1f, 0.1f}, "bar");
    Quaternion inv = Quaternion::Inverse(bar.GetTransform().Rotation());
    ConfigurableJoint& j = bar.AddComponent<ConfigurableJoint>();
    j.SetAnchor({-0.5f, 0, 0});
    j.SetAxis(Vector3::right());
    j.SetSecondaryAxis(c.secondary);
    SetMotions(j, {K, K, K, K, F, F});
    j.SetAngularYZDrive({2000.0f, 50.0f, 500.0f});
    j.SetTargetRotation(c.target);
    Steps(200);
    float turn = GetXAngle(inv, bar.GetTransform().Rotation(), c.worldAxis);
    EXPECT_NEAR(turn, c.bodyTurn, 0.5f) << c.what;
    EXPECT_GT(bar.GetTransform().Position().y, 0.15f) << c.what;  // lifted against gravity
    engine.DestroyImmediate(bar);
  }
}

TEST_F(PhysicsTest, TargetVelocitiesDriveTheBodyTheOtherWay) {
  // Engine sense: a target velocity of +v along (or about) an axis moves the body at -v.
  struct Case {
    const char* what;
    bool angular;
    float target;
  } cases[] = {{"linear +", false, 1.5f}, {"linear -", false, -1.5f}, {"angular +", true, 2.0f}, {"angular -", true, -2.0f}};
  for (const Case& c : cases) {
    ConfigurableJoint& j = Pivoted({c.angular ? F : K, K, K});
    if (!c.angular) j.SetXMotion(F);
    JointDrive velocityOnly{0.0f, 500.0f, kInfinity};
    if (c.angular) {
      j.SetAngularXDrive(velocityOnly);
      j.SetTargetAngularVelocity({c.target, 0, 0});
    } else {
      j.SetXDrive(velocityOnly);
      j.SetTargetVelocity({c.target, 0, 0});
    }
    Steps(30);
    RigidBody& rb = *j.GetObject().GetComponent<RigidBody>();
    float got = c.angular ? rb.AngularVelocity().x : rb.Velocity().x;
    EXPECT_NEAR(got, -c.target, 0.02f) << c.what;
    engine.DestroyImmediate(j.GetObject());
  }
}

TEST_F(PhysicsTest, LimitSpringsLetASteadyLoadPastTheLimit) {
  // With a spring the limit gives way by load / spring (hard without one).
  struct Case {
    const char* what;
    bool angular;
    float spring, expected;  // expected: metres, or degrees of the body's turn
  } cases[] = {
      {"linear, hard", false, 0.0f, 0.5f},
      {"linear, spring 100 under 20 N", false, 100.0f, 0.5f + 20.0f / 100.0f},
      {"angular, hard", true, 0.0f, 10.0f},
      {"angular, spring 50 under 5 N m", true, 50.0f, 10.0f + 5.0f / 50.0f * Mathf::Rad2Deg},
  };
  for (const Case& c : cases) {
    ConfigurableJoint& j = Pivoted({c.angular ? L : K, K, K});
    Object& o = j.GetObject();
    RigidBody& rb = *o.GetComponent<RigidBody>();
    Quaternion inv = Quaternion::Inverse(o.GetTransform().Rotation());
    if (c.angular) {
      j.SetLowAngularXLimit({-10.0f});
      j.SetHighAngularXLimit({10.0f});
      j.SetAngularXLimitSpring({c.spring, 5.0f});
    } else {
      j.SetXMotion(L);
      j.SetLinearLimit({0.5f});
      j.SetLinearLimitSpring({c.spring, 20.0f});
    }
    for (int i = 0; i < 300; ++i) {
      if (c.angular) rb.AddTorque({5.0f, 0, 0});
      else rb.AddForce({20.0f, 0, 0});
      engine.Step();
    }
    float got = c.angular ? GetXAngle(inv, o.GetTransform().Rotation(), Vector3::right()) : o.GetTransform().Position().x;
    EXPECT_NEAR(got, c.expected, c.angular ? 0.5f : 0.01f) << c.what;
    engine.DestroyImmediate(o);
  }
}

TEST_F(PhysicsTest, EnableCollisionPushesJointedOverlappingBoxesApart) {
  struct Case {
    const char* what;
    bool before, after;  // set before the joint is built, then after
    bool apart;          // pushed out of each other (else they keep their overlap)
  } cases[] = {{"off", false, false, false}, {"on", true, true, true}, {"switched on later", false, true, true}};
  for (const Case& c : cases) {
    world.SetGravity(Vector3::zero());
    Object& a = Box({0, 0, 0}, Vector3::one(), "a");
    Object& b = Box({0.5f, 0, 0}, Vector3::one(), "b");
    ConfigurableJoint& j = a.AddComponent<ConfigurableJoint>();
    j.SetConnectedBody(b.GetComponent<RigidBody>());
    SetMotions(j, {F, K, K, K, K, K});  // free to slide apart along X
    j.SetEnableCollision(c.before);
    Steps(5);
    ASSERT_TRUE(j.IsBuilt()) << c.what;
    j.SetEnableCollision(c.after);
    Steps(100);
    float gap = (b.GetTransform().Position() - a.GetTransform().Position()).Magnitude();
    if (c.apart) EXPECT_GT(gap, 0.99f) << c.what;
    else EXPECT_NEAR(gap, 0.5f, 0.01f) << c.what;
    engine.DestroyImmediate(a);
    engine.DestroyImmediate(b);
  }
}

TEST_F(PhysicsTest, HingeFreeSpinNeverBrakesAFasterBody) {
  // The plate's speed after 60 steps from a start speed (degrees per second, turn sense).
  auto spin = [&](float start, bool motor, float target, bool freeSpin) {
    HingeJoint& h = HingedPlate({1, 1, 0.1f});
    RigidBody& rb = *h.GetObject().GetComponent<RigidBody>();
    rb.SetAngularDrag(0);
    h.SetUseMotor(motor);
    h.SetMotor({target, 20.0f, freeSpin});
    engine.Step();
    // Spinning about the hinge: the centre, half a unit out, moves with the turn.
    float w = start * Mathf::Deg2Rad;
    rb.SetAngularVelocity({0, w, 0});
    rb.SetVelocity({0, 0, -0.5f * w});
    Steps(60);
    float v = h.Velocity();
    engine.DestroyImmediate(h.GetObject());
    return v;
  };
  struct Case {
    const char* what;
    float target, start;
    bool freeSpin;
    float expected;  // NAN: as fast as the same plate on a hinge without a motor
  } cases[] = {
      {"free spin, faster the same way", 90.0f, 250.0f, true, NAN},
      {"free spin, faster the same way (negative)", -90.0f, -250.0f, true, NAN},
      {"free spin, slower: driven up", 90.0f, 0.0f, true, 90.0f},
      {"free spin, the other way: driven round", 90.0f, -100.0f, true, 90.0f},
      {"plain motor brakes", 90.0f, 250.0f, false, 90.0f},
  };
  for (const Case& c : cases) {
    float v = spin(c.start, true, c.target, c.freeSpin);
    if (std::isnan(c.expected)) {
      // The hinge alone loses a few percent to Bullet's position correction; the motor adds nothing.
      float unmotored = spin(c.start, false, 0.0f, false);
      EXPECT_GT(std::fabs(unmotored), 200.0f) << c.what;
      EXPECT_NEAR(v, unmotored, 0.5f) << c.what;
    } else {
      EXPECT_NEAR(v, c.expected, 2.0f) << c.what;
    }
  }
}

TEST_F(PhysicsTest, FixedJointBreakForceZeroAndInfinity) {
  // Rows: break force and torque, gravity on (a load) or off (nothing to hold), whether it breaks.
  struct Case {
    const char* name;
    float breakForce, breakTorque;
    bool load, breaks;
  } cases[] = {
      {"zero under its own weight", 0, 0, true, true},
      {"zero force, endless torque", 0, kInfinity, true, true},
      {"zero with nothing to hold", 0, 0, false, false},
      {"endless under a huge weight", kInfinity, kInfinity, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld::Get().SetGravity(c.load ? Vector3(0, -9.81f, 0) : Vector3::zero());
    Object& o = Box({0, 0, 0}, {0.5f, 0.5f, 0.5f}, "held");
    o.GetComponent<RigidBody>()->SetMass(c.breakForce > 0 ? 1e5f : 1.0f);
    auto& rec = o.AddComponent<BreakRecorder>();
    FixedJoint& j = o.AddComponent<FixedJoint>();
    j.SetBreakForce(c.breakForce);
    j.SetBreakTorque(c.breakTorque);
    Ref<Joint> ref(&j);
    Steps(1);
    EXPECT_EQ(!rec.forces.empty(), c.breaks);
    Steps(20);
    EXPECT_EQ(!ref, c.breaks);
    if (!c.breaks && c.load) {
      EXPECT_NEAR(o.GetTransform().Position().y, 0.0f, 0.05f);
    }
    engine.DestroyImmediate(o);
  }
}

TEST_F(PhysicsTest, MassScalesAreKeptButTheSolverUsesTheBodiesOwnMasses) {
  // A 1 kg box fixed to a 4 kg box, pushed sideways: with mass scales the pair would share the
  // push differently; Bullet solves with the real masses, so the scales change nothing.
  auto run = [&](float massScale, float connectedMassScale) {
    PhysicsWorld::Get().SetGravity(Vector3::zero());
    Object& heavy = Box({0, 0, 0}, {0.5f, 0.5f, 0.5f}, "heavy");
    heavy.GetComponent<RigidBody>()->SetMass(4);
    Object& light = Box({1, 0, 0}, {0.5f, 0.5f, 0.5f}, "light");
    FixedJoint& j = light.AddComponent<FixedJoint>();
    j.SetConnectedBody(heavy.GetComponent<RigidBody>());
    j.SetMassScale(massScale);
    j.SetConnectedMassScale(connectedMassScale);
    EXPECT_FLOAT_EQ(j.MassScale(), massScale);
    EXPECT_FLOAT_EQ(j.ConnectedMassScale(), connectedMassScale);
    Steps(1);
    light.GetComponent<RigidBody>()->AddForce({0, 0, 10}, ForceMode::Impulse);
    Steps(10);
    const Vector3 v = light.GetComponent<RigidBody>()->Velocity();
    const Vector3 momentum = v + heavy.GetComponent<RigidBody>()->Velocity() * 4.0f;
    EXPECT_NEAR(momentum.z, 10.0f, 0.1f);
    EXPECT_NEAR(Vector3::Distance(light.GetTransform().Position(), heavy.GetTransform().Position()), 1.0f, 0.05f);  // the solver lets a spinning pair stretch a little
    engine.DestroyImmediate(light);
    engine.DestroyImmediate(heavy);
    return v;
  };
  const Vector3 plain = run(1, 1);
  const Vector3 scaled = run(3, 0.25f);
  EXPECT_EQ(scaled, plain);
  FixedJoint& j = Box({0, 5, 0}).AddComponent<FixedJoint>();
  EXPECT_FLOAT_EQ(j.MassScale(), 1);
  EXPECT_FLOAT_EQ(j.ConnectedMassScale(), 1);
  j.SetMassScale(0);
  j.SetConnectedMassScale(-2);
  EXPECT_FLOAT_EQ(j.MassScale(), 1);
  EXPECT_FLOAT_EQ(j.ConnectedMassScale(), 1);
}

TEST_F(PhysicsTest, ABodyAsleepOnAJointFallsOnceTheJointGoes) {
  Object& o = Box({0, 3, 0}, {0.5f, 0.5f, 0.5f}, "hung");
  FixedJoint& j = o.AddComponent<FixedJoint>();
  auto& body = *o.GetComponent<RigidBody>();
  for (int i = 0; i < 300 && !body.IsSleeping(); ++i) Steps(1);
  ASSERT_TRUE(body.IsSleeping());
  engine.Destroy(j);
  Steps(10);
  EXPECT_LT(o.GetTransform().Position().y, 2.9f);
}
