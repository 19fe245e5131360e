// The hip ball's step kick against the course's 0.1 kerb, on a figure that is the ball alone
// (no ragdoll), pushed by a stand-in for the legs; and its time stamp of upward impulses.
#include <gtest/gtest.h>

#include <algorithm>

#include "character/FloppetControls.h"
#include "character/HipBall.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Time.h"
#include "tests/character/GrabRig.h"

using engine::Vector3;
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
  EXPECT_NEAR(ball.timeSinceLastNonzeroImpulse, engine::Time::TimeSinceStart(), 1e-4) << "resting on the floor";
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
