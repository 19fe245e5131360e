// The two torque operations every muscle turns parts with, on the figure's own ball (a sphere:
// the same inertia about every axis) and head, in a world without gravity.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/character/MuscleFixture.h"
#include "tests/support/ExpectNear.h"

using engine::Quaternion;
using engine::Vector3;
using floppet_test::ExpectNear;
using namespace figure_test;

namespace {
constexpr float kPi = 3.14159265f;
}

TEST_F(MuscleTest, AlignLookTurnsTowardTheRotationAndDampsTheSpin) {
  // Acceleration mode: the change of spin per second is the torque, whatever the inertia.
  struct Case {
    const char* name;
    Quaternion target;
    Vector3 spin;  // before
    float spring, damping;
    Vector3 acceleration;
  };
  const Case cases[] = {
      {"a quarter turn of yaw", Quaternion::Euler(0, 90, 0), {}, 0.02f, 0, {0, 1.8f, 0}},
      {"30 of pitch", Quaternion::Euler(30, 0, 0), {}, 0.1f, 0, {3, 0, 0}},
      {"turning already, damped", Quaternion::Euler(0, 90, 0), {0, 1, 0}, 0.02f, 0.5f, {0, 1.3f, 0}},
      {"at the target, spinning: only the damping", Quaternion::identity(), {1, 0, 0}, 4, 2, {-2, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Floppet& f = Loose();
    const FloppetSegment& head = f.ragdoll->partHead;
    head.rigidbody->SetAngularDrag(0);  // only the torque changes the spin
    engine.Step();
    head.rigidbody->SetAngularVelocity(c.spin);
    FloppetMotion2::AlignLook(head, c.target, c.spring, c.damping);
    engine.Step();
    ExpectNear((head.rigidbody->AngularVelocity() - c.spin) / kStep, c.acceleration, 0.02f);
    engine.Destroy(f.GetObject());
    engine.Step();
  }
}

TEST_F(MuscleTest, AlignToVectorAimsWhereTheAxisWillBeInATenthOfASecond) {
  // The ball's up axis (0, 1, 0) turned toward a target; torque = the angle's radians x the
  // spring about the cross product, at most maxTorque, a continuous torque.
  struct Case {
    const char* name;
    Vector3 target;
    Vector3 spin;  // before, rad/s
    float spring, maxTorque;
    Vector3 torque;
  };
  const Case cases[] = {
      {"a right angle", {0, 0, 1}, {}, 1, 100, {kPi / 2, 0, 0}},
      {"a right angle, capped", {0, 0, 1}, {}, 1, 1, {1, 0, 0}},
      {"45 degrees", {0, 1, 1}, {}, 1, 100, {kPi / 4, 0, 0}},
      // Spinning toward the target at 5 rad/s: in 0.1 s the axis is 0.5 rad along, so only the
      // rest of the angle (pi/2 - 0.5) pulls.
      {"spinning toward it", {0, 0, 1}, {5, 0, 0}, 1, 100, {kPi / 2 - 0.5f, 0, 0}},
      {"already there", {0, 1, 0}, {}, 1, 100, {}},
      {"no target", {}, {}, 1, 100, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Floppet& f = Loose();
    engine::RigidBody& ball = *f.ragdoll->partBall.rigidbody;
    ball.SetAngularDrag(0);  // only the torque changes the spin
    engine.Step();
    ball.SetAngularVelocity(c.spin);
    FloppetMotion2::AlignToVector(ball, Vector3::up(), c.target, c.spring, c.maxTorque);
    engine.Step();
    const float inertia = ball.InertiaTensor().x;
    ExpectNear((ball.AngularVelocity() - c.spin) / kStep * inertia, c.torque, 0.01f);
    engine.Destroy(f.GetObject());
    engine.Step();
  }
}
