// The hip ball's step kick against the course's 0.1 kerb, on a figure that is the ball alone
// (no ragdoll), pushed by a stand-in for the legs; the kick of single contacts against the
// kerb, the post and what the figure stands on; and its time stamp of upward impulses.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "character/FloppetControls.h"
#include "character/FloppetMotion2.h"
#include "character/HipBall.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Time.h"
#include "tests/character/GrabRig.h"
#include "tests/support/ExpectNear.h"

using engine::Vector3;
using floppet_test::ExpectNear;
using namespace grab_test;

namespace {

/// The legs' stand-in: a steady push on the ball.
struct Push : engine::Component {
  Vector3 force;
  void PhysicsTick() override { GetObject().GetComponent<engine::RigidBody>()->AddForce(force); }
};

class HipBallTest : public GrabTest {
 protected:
  void SetUp() override {
    GrabTest::SetUp();
    engine::PhysicsWorld::Get().SetGravity({0, -9.81f, 0});
    LoadCourse();
  }
  /// A figure that is only its ball (radius 0.2, 8 kg) resting on the floor at `at`.
  Ball& MakeBall(const Vector3& at) {
    engine::Object& o = engine.CreateObject("ballFigure");
    o.GetTransform().SetPosition(at);
    o.AddComponent<engine::SphereCollider>().SetRadius(0.2f);
    o.AddComponent<engine::RigidBody>().SetMass(8);
    o.AddComponent<CollisionSensor>().groundCheck = true;
    o.AddComponent<GrabManager>();
    o.AddComponent<GroundManager>();
    controls = &o.AddComponent<FloppetControls>();
    figure = &o.AddComponent<Floppet>();
    body = o.GetComponent<engine::RigidBody>();
    push = &o.AddComponent<Push>();
    return o.AddComponent<Ball>();
  }
  FloppetControls* controls = nullptr;
  Floppet* figure = nullptr;
  engine::RigidBody* body = nullptr;
  Push* push = nullptr;
};

}  // namespace

TEST_F(HipBallTest, WalkingIntoAKerbKicksTheBallOverItWalkingAwayDoesNot) {
  struct Case {
    const char* name;
    Vector3 walk;
    bool over;
  };
  // The kerb's near face is at x = 3.5, its top at y = 0.1; the ball starts 0.05 short of it.
  const Case cases[] = {
      {"walking into it", {1, 0, 0}, true},
      {"walking away while pushed against it", {-1, 0, 0}, false},
      {"stopped in front of it, last walk toward it", {1, 0, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ball& ball = MakeBall({3.5f - 0.25f, 0.2f, 0});
    controls->walkDirection = c.walk;
    controls->walkSpeed = c.name[0] == 's' ? 0.0f : 1.0f;  // the walk vector stays after a stop
    push->force = {40, 0, 0};
    float highest = 0;
    for (int i = 0; i < 100; ++i) {
      Step();
      highest = std::max(highest, ball.GetTransform().Position().y);
    }
    // Over: up on the kerb's top (ball centre 0.3) and on beyond it; else held at its face.
    const Vector3 at = ball.GetTransform().Position();
    EXPECT_EQ(highest > 0.29f, c.over) << "highest " << highest;
    EXPECT_EQ(at.x > 4.5f, c.over) << "at " << at.x;
    if (!c.over) {
      EXPECT_LT(highest, 0.25f) << "never kicked up";
      EXPECT_LT(at.x, 3.4f) << "wedged at the edge";
    }
    engine.Destroy(ball.GetObject());
    Step();
  }
}

TEST_F(HipBallTest, AnUpwardImpulseOnTheGroundRenewsTheTimeStamp) {
  Ball& ball = MakeBall({-8, 0.2f, -8});
  Steps(5);
  EXPECT_NEAR(ball.timeSinceLastNonzeroImpulse, engine::Time::FixedTime(), 1e-4) << "resting on the floor";
  // Not standing (just after a jump) while it still touches: the stamp stays.
  figure->groundDelay = 1.0f;
  const float stamp = ball.timeSinceLastNonzeroImpulse;
  Steps(5);
  EXPECT_EQ(ball.timeSinceLastNonzeroImpulse, stamp);
  // Airborne, no contact at all.
  figure->groundDelay = 0;
  body->SetVelocity({0, 6, 0});
  Steps(3);
  const float inAir = ball.timeSinceLastNonzeroImpulse;
  Steps(10);
  EXPECT_EQ(ball.timeSinceLastNonzeroImpulse, inAir);
}

namespace {

/// A contact of the ball with `other` at one point, as the physics reports it.
engine::Contact ContactWith(engine::Collider& other, const Vector3& point, const Vector3& normal,
                            const Vector3& impulse) {
  engine::Contact c;
  c.collider = &other;
  c.object = &other.GetObject();
  c.contacts.push_back({point, normal, -0.001f, nullptr, &other});
  c.impulse = impulse;
  return c;
}

}  // namespace

TEST_F(HipBallTest, TheKickIsOneAndAHalfTimesTheHorizontalImpulseUpAndHalfOfItForward) {
  engine::PhysicsWorld::Get().SetGravity(Vector3::zero());
  struct Case {
    const char* name;
    Vector3 walk;
    float speed;
    Vector3 ball, point, normal, impulse;
    const char* against;
    Vector3 kick;
  };
  // The kerb's near top edge is at (3.5, 0.1); the post's +x face at x = -3.75.
  const Vector3 edge{3.5f, 0.1f, 0}, back{-1, 0, 0};
  const Case cases[] = {
      {"walking into the kerb", {1, 0, 0}, 1, {3.3f, 0.2f, 0}, edge, back, {-2, 0, 0}, "Kerb", {1, 3, 0}},
      {"stopped in front of it", {1, 0, 0}, 0, {3.3f, 0.2f, 0}, edge, back, {-2, 0, 0}, "Kerb", {1, 3, 0}},
      {"an impulse with an upward part", {1, 0, 0}, 1, {3.3f, 0.2f, 0}, edge, back, {-2, 1, 0}, "Kerb", {1, 3, 0}},
      {"walking away from it", {-1, 0, 0}, 1, {3.3f, 0.2f, 0}, edge, back, {-2, 0, 0}, "Kerb", {}},
      {"pushed along the walk", {1, 0, 0}, 1, {3.3f, 0.2f, 0}, edge, {1, 0, 0}, {2, 0, 0}, "Kerb", {}},
      {"a wall, no step", {-1, 0, 0}, 1, {-3.55f, 0.2f, 4}, {-3.75f, 0.1f, 4}, {1, 0, 0}, {2, 0, 0}, "NoGrabPost", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ball& ball = MakeBall(c.ball);
    Step();
    body->SetVelocity(Vector3::zero());
    controls->walkDirection = c.walk;
    controls->walkSpeed = c.speed;
    ball.OnContactStay(ContactWith(ColliderOf(c.against), c.point, c.normal, c.impulse));
    ExpectNear(body->Velocity(), c.kick / 8.0f, 1e-4f);
    engine.Destroy(ball.GetObject());
    Step();
  }
  // A flat top above a face that slopes at 50 degrees (seen by the forward probe 0.08 on): no
  // steep face, no kick. The top is a thin slab the forward probe passes under.
  const Vector3 corner{0, 1, -8};
  engine::Object& top = engine.CreateObject("top");
  top.GetTransform().SetPosition(corner + Vector3{0.5f, -0.005f, 0});
  top.AddComponent<engine::BoxCollider>().SetSize({1, 0.03f, 2});
  engine::Object& face = engine.CreateObject("face");
  const engine::Quaternion tilt = engine::Quaternion::AngleAxis(50, {0, 0, 1});
  const Vector3 slope = tilt * Vector3::up();
  face.GetTransform().SetRotation(tilt);
  face.GetTransform().SetPosition(corner + Vector3{0.01f, -0.07f, 0} - slope * 0.5f);
  face.AddComponent<engine::BoxCollider>().SetSize({1, 1, 2});
  Ball& ball = MakeBall(corner + Vector3{-0.3f, 0.2f, 0});
  Step();
  body->SetVelocity(Vector3::zero());
  controls->walkDirection = {1, 0, 0};
  ball.OnContactStay(ContactWith(*face.GetComponent<engine::Collider>(), corner, slope, slope * 2.0f));
  ExpectNear(body->Velocity(), Vector3::zero(), 1e-4f);
}

TEST_F(HipBallTest, TheKickPushesBackOnWhatTheFigureStandsOn) {
  engine::PhysicsWorld::Get().SetGravity(Vector3::zero());
  Ball& ball = MakeBall({3.3f, 1, 0});  // off the floor: the plank is all it stands on
  engine::Object& plank = engine.CreateObject("plank");
  plank.GetTransform().SetPosition({0, 5, 0});
  plank.AddComponent<engine::BoxCollider>();
  auto& plankBody = plank.AddComponent<engine::RigidBody>();
  plankBody.SetMass(100);
  Step();
  controls->walkDirection = {1, 0, 0};
  figure->groundManager->ObjectEnter(plank);
  ball.OnContactStay(ContactWith(ColliderOf("Kerb"), {3.5f, 0.1f, 0}, {-1, 0, 0}, {-2, 0, 0}));
  engine.Destroy(ball.GetObject());  // keeps the ball's own contacts out of the plank's step
  Step();
  // The reaction -(1, 3, 0) as a force over one step on 100 kg.
  ExpectNear(plankBody.Velocity(), Vector3{-1, -3, 0} / 100.0f, 1e-4f);
}

TEST_F(HipBallTest, HoldingOnWithBothHandsKicksByTheMeanForwardReachOfTheHands) {
  engine::PhysicsWorld::Get().SetGravity(Vector3::zero());
  Floppet& f = Make();
  f.GetTransform().SetPosition({-10, 3, -10});
  auto& controls = f.GetObject().AddComponent<FloppetControls>();
  f.controls = &controls;
  f.motionControl2->SetEnabled(false);  // the hands' grab flags are set here, not by the muscles
  Ball& ball = *f.GetObject().GetComponent<Ball>();
  ASSERT_TRUE(ball.ragdoll);
  // Both hands take hold of a ledge ahead (+z), the left one farther out.
  CollisionSensor& left = *f.ragdoll->partLeftHand.sensor;
  CollisionSensor& right = *f.ragdoll->partRightHand.sensor;
  for (auto [hand, reach] : {std::pair{&left, 0.8f}, std::pair{&right, 0.4f}}) {
    hand->GetTransform().SetPosition(hand->GetTransform().Position() + Vector3{0, 0, reach});
    engine::Object& ledge = engine.CreateObject("ledge");
    ledge.GetTransform().SetPosition(hand->GetTransform().Position());
    Hold(*hand, ledge.AddComponent<engine::SphereCollider>());
  }
  Step();
  ASSERT_TRUE(left.grabJoint && right.grabJoint);
  auto kickOf = [&](engine::Collider& wall, const Vector3& point) {
    auto& body = *f.GetObject().GetComponent<engine::RigidBody>();
    body.SetVelocity(Vector3::zero());
    ball.OnContactStay(ContactWith(wall, point, {0, 0, -1}, {0, 0, -2}));
    return body.Velocity() * 8.0f;
  };
  controls.walkDirection = {0, 0, 1};
  const Vector3 ballAt = f.GetTransform().Position();
  const float reach = ((left.GetTransform().Position() - ballAt).z + (right.GetTransform().Position() - ballAt).z) / 2;
  ASSERT_GT(reach, 0.3f);
  // A wall with no step: the hands alone lift.
  engine::Object& wall = engine.CreateObject("wall");
  wall.GetTransform().SetPosition(ballAt + Vector3{0, 0, 0.7f});
  wall.AddComponent<engine::BoxCollider>().SetSize({2, 4, 0.2f});
  Step();
  const Vector3 at = f.GetTransform().Position();
  const float mean = ((left.GetTransform().Position() - at).z + (right.GetTransform().Position() - at).z) / 2;
  ExpectNear(kickOf(*wall.GetComponent<engine::Collider>(), at + Vector3{0, 0, 0.2f}), {0, 2 * mean, 1}, 1e-3f);
  // One hand only: nothing.
  right.ReleaseGrab(0);
  ExpectNear(kickOf(*wall.GetComponent<engine::Collider>(), at + Vector3{0, 0, 0.2f}), Vector3::zero(), 1e-4f);
}
