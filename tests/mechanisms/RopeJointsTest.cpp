// The small rope helpers: the string joint, the sliding anchor, the chain that pulls itself back
// and the tire's sideways grip.
#include <gtest/gtest.h>

#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "mechanisms/SlidingAnchor.h"
#include "mechanisms/StringJoint.h"
#include "mechanisms/Tire.h"
#include "mechanisms/UnhookChainOnStretch.h"
#include "tests/mechanisms/MechanismsFixture.h"

namespace mechanisms_test {
namespace {

using engine::Vector3;

class RopeJointsTest : public MechanismsFixture {
 protected:
  // The body is dynamic and has gravity unless the test changes that, so anything meant as a fixed
  // support is made kinematic afterwards.
  engine::RigidBody& Body(const Vector3& p, const char* name = "body") {
    engine::Object& o = engine.CreateObject(name);
    o.GetTransform().SetPosition(p);
    return o.AddComponent<engine::RigidBody>();
  }
};

TEST_F(RopeJointsTest, AStringJointStartsTautAndLimitsOnlyDistance) {
  engine::RigidBody& ceiling = Body(Vector3(0, 10, 0), "ceiling");
  ceiling.SetIsKinematic(true);
  engine::Object& weight = engine.CreateObject("weight");
  // The object stays inactive while the fields are filled in, because the string joint builds its
  // engine joint from them on activation.
  weight.SetActive(false);
  weight.GetTransform().SetPosition(Vector3(3, 6, 0));
  weight.AddComponent<engine::RigidBody>();
  auto& s = weight.AddComponent<StringJoint>();
  s.connectedBody = &ceiling;
  s.anchor = Vector3(0, 0.5f, 0);
  s.autoConfigureConnectedAnchor = true;
  s.autoconfigureStringLength = true;
  weight.SetActive(true);
  engine::ConfigurableJoint* j = s.Joint();
  ASSERT_NE(j, nullptr);
  // The anchor is at (3, 6.5, 0) in the world; seen from the ceiling at (0, 10, 0) that is (3,
  // -3.5, 0).
  EXPECT_NEAR((s.connectedAnchor - Vector3(3, -3.5f, 0)).Magnitude(), 0.0f, 1e-5f);
  EXPECT_NEAR(s.stringLength, 0.0f, 1e-5f) << "the connected anchor is the anchor itself";
  EXPECT_EQ(j->ConnectedBody(), &ceiling);
  EXPECT_EQ(j->Anchor(), Vector3(0, 0.5f, 0));
  // The engine's own configuration must be off, or it would replace the connected anchor worked
  // out by the string joint.
  EXPECT_FALSE(j->AutoConfigureConnectedAnchor());
  // Limited linear axes share one distance limit, and free angular axes let the weight turn as it
  // likes on its string.
  EXPECT_EQ(j->XMotion(), engine::JointMotion::Limited);
  EXPECT_EQ(j->YMotion(), engine::JointMotion::Limited);
  EXPECT_EQ(j->ZMotion(), engine::JointMotion::Limited);
  EXPECT_EQ(j->AngularXMotion(), engine::JointMotion::Free);
  EXPECT_EQ(j->AngularZMotion(), engine::JointMotion::Free);

  // A connected anchor given by the level: the limit is the distance to it.
  engine::Object& lamp = engine.CreateObject("lamp");
  lamp.SetActive(false);
  lamp.GetTransform().SetPosition(Vector3(0, 6, 0));
  lamp.AddComponent<engine::RigidBody>();
  auto& t = lamp.AddComponent<StringJoint>();
  t.connectedBody = &ceiling;
  t.connectedAnchor = Vector3(0, 0, 0);
  t.autoconfigureStringLength = true;
  lamp.SetActive(true);
  // No anchor was set on the lamp, so the length is measured from its origin: 10 - 6 = 4.
  EXPECT_FLOAT_EQ(t.stringLength, 4.0f);
  EXPECT_FLOAT_EQ(t.Joint()->LinearLimit().limit, 4.0f);
  EXPECT_EQ(t.Joint()->ConnectedAnchor(), Vector3(0, 0, 0));
  // The string holds the lamp within its length as it falls.
  Steps(100);
  // The extra 0.1 allows for the solver letting a limit give a little under load.
  EXPECT_LT(Vector3::Distance(lamp.GetTransform().Position(), Vector3(0, 10, 0)), 4.1f);
  // A fixed length is kept as given.
  engine::Object& fixed = engine.CreateObject("fixed");
  fixed.SetActive(false);
  fixed.AddComponent<engine::RigidBody>();
  auto& u = fixed.AddComponent<StringJoint>();
  // The length is set before the joint exists and has to reach the limit once activation creates
  // it.
  u.SetStringLength(2.5f);
  fixed.SetActive(true);
  EXPECT_FLOAT_EQ(u.Joint()->LinearLimit().limit, 2.5f);
  // A negative length has no meaning as a limit and is raised to zero.
  u.SetStringLength(-1.0f);
  EXPECT_FLOAT_EQ(u.stringLength, 0.0f);
}

TEST_F(RopeJointsTest, ASlidingAnchorScalesBothAnchorsWithDistance) {
  engine::RigidBody& cable = Body(Vector3(0, 10, 0), "cable");
  cable.SetIsKinematic(true);
  engine::Object& ref = Point(Vector3(0, 10, 0), "top");
  engine::Object& car = engine.CreateObject("car");
  car.GetTransform().SetPosition(Vector3(0, 7, 0));
  auto& body = car.AddComponent<engine::RigidBody>();
  body.SetIsKinematic(true);
  auto& joint = car.AddComponent<engine::ConfigurableJoint>();
  joint.SetConnectedBody(&cable);
  auto& s = car.AddComponent<SlidingAnchor>();
  s.anchor = &ref;
  s.direction = Vector3(0, 1, 0);
  // The first-frame call is made by hand, as no frame runs here. It finds the joint on the same
  // object and records the offset from the reference point, 7 - 10 = -3, which the later ticks
  // build on.
  s.OnFirstFrame();
  EXPECT_EQ(s.joint.Get(), &joint);
  EXPECT_NEAR((s.offset - Vector3(0, -3, 0)).Magnitude(), 0.0f, 1e-5f);
  EXPECT_NEAR((s.connectedDirection - Vector3(0, 1, 0)).Magnitude(), 0.0f, 1e-5f);
  // The distance d is taken in a straight line to the reference point: for (4, 7, 0) it is sqrt(16
  // + 9) = 5, not the height difference of 3.
  const std::pair<Vector3, float> cases[] = {{Vector3(0, 7, 0), 3.0f}, {Vector3(0, 5, 0), 5.0f}, {Vector3(4, 7, 0), 5.0f}};
  for (const auto& [at, d] : cases) {
    car.GetTransform().SetPosition(at);
    s.PhysicsTick();
    EXPECT_FALSE(joint.AutoConfigureConnectedAnchor());
    EXPECT_NEAR((joint.Anchor() - Vector3(0, d, 0)).Magnitude(), 0.0f, 1e-4f) << d;
    // The connected anchor is the recorded offset plus d along the direction, so it is zero at the
    // starting distance of 3 and 2 at a distance of 5.
    EXPECT_NEAR((joint.ConnectedAnchor() - Vector3(0, d - 3, 0)).Magnitude(), 0.0f, 1e-4f) << d;
  }
}

TEST_F(RopeJointsTest, AStretchedChainPullsBackAFifthOfAUnitPerFrame) {
  engine::Object& root = Point(Vector3(0, 10, 0), "root");
  engine::Object& end = Point(Vector3(0, 4, 0), "end");
  auto& u = end.AddComponent<UnhookChainOnStretch>();
  u.chainRoot = &root;
  u.maxLength = 5.1f;
  // The end starts 6 units from the root. At y 4.8 the distance is 5.2, still over 5.1, so one
  // more pull follows; at 5.0 it is within the length and the last frame leaves it there. The
  // limit lies between two steps, so rounding cannot change the number of pulls.
  const float expected[] = {4.2f, 4.4f, 4.6f, 4.8f, 5.0f, 5.0f};
  for (float y : expected) {
    u.FrameTick();
    EXPECT_NEAR(end.GetTransform().Position().y, y, 1e-4f);
  }
  // Within the length nothing moves.
  end.GetTransform().SetPosition(Vector3(3, 10, 0));
  u.FrameTick();
  EXPECT_EQ(end.GetTransform().Position(), Vector3(3, 10, 0));
}

TEST_F(RopeJointsTest, ATireGripsAgainstSidewaysSlip) {
  engine::Object& wheel = engine.CreateObject("wheel");
  auto& body = wheel.AddComponent<engine::RigidBody>();
  body.SetUseGravity(false);
  auto& hinge = wheel.AddComponent<engine::HingeJoint>();
  // The axis is deliberately not of unit length: the expected impulses hold only if the tire
  // normalises it.
  hinge.SetAxis(Vector3(2, 0, 0));
  auto& tire = wheel.AddComponent<Tire>();
  // The tire picks up the hinge and the body from its own object as it is added, so both must be
  // there before it.
  EXPECT_EQ(tire.joint.Get(), &hinge);
  EXPECT_EQ(tire.body.Get(), &body);
  CollisionReport report;
  ContactPointReport c;
  c.point = Vector3(0, -0.5f, 0);
  c.normal = Vector3(0, 1, 0);
  report.contacts.push_back(c);
  report.impulse = Vector3(0, -5, 0);  // turned along the normal: up 5
  struct Case {
    Vector3 velocity;
    Vector3 impulse;
  };
  // The impulse is the slip along the axle times the contact impulse, with the sign reversed: 2 *
  // 5 gives -10 along X. Rolling speed along Z adds nothing, and a slip of 0.005 is ignored, since
  // its 0.025 would exceed the tolerance below.
  const Case cases[] = {
      {Vector3(2, 0, 0), Vector3(-10, 0, 0)},
      {Vector3(-2, 0, 3), Vector3(10, 0, 0)},
      {Vector3(0.005f, 0, 4), Vector3(0, 0, 0)},
      {Vector3(0, 0, 4), Vector3(0, 0, 0)},
  };
  for (const Case& k : cases) {
    body.SetVelocity(k.velocity);
    // Without spin the contact point moves exactly as fast as the body, so the velocity of the
    // case is the slip.
    body.SetAngularVelocity(Vector3::zero());
    const Vector3 j = tire.GripImpulse(report);
    EXPECT_NEAR((j - k.impulse).Magnitude(), 0.0f, 1e-4f) << k.velocity.x;
  }
  // The axle turns with the wheel.
  wheel.GetTransform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
  // A yaw of 90 degrees lays the axle along Z, so what was rolling speed before is now slip, and 2
  // * 5 is opposed along Z.
  body.SetVelocity(Vector3(0, 0, 2));
  EXPECT_NEAR((tire.GripImpulse(report) - Vector3(0, 0, -10)).Magnitude(), 0.0f, 1e-4f);
  // A report without contacts has no point or normal to work from and must give no impulse.
  EXPECT_EQ(tire.GripImpulse(CollisionReport{}), Vector3::zero());
}

}  // namespace
}  // namespace mechanisms_test
