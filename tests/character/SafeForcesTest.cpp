// The force gate: what it lets through, what it drops, and the exact log line of a drop.
#include "character/SafeForces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "tests/support/ExpectNear.h"

using engine::ForceMode;
using floppet_test::ExpectNear;
using engine::Vector3;

namespace {

// Every ordered comparison with NaN is false, so a gate that only asks whether a force is too long
// would let it through. That is why NaN has its own cases.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// One weightless body per test, named hips because the expected log lines end in that name. The
// engine owns it; the pointer is valid while the fixture lives.
class SafeForcesTest : public testing::Test {
 protected:
  void SetUp() override {
    // With no gravity, any velocity read later comes from the call under test.
    engine::PhysicsWorld::Get().SetGravity(Vector3::zero());
    engine::Object& o = engine.CreateObject("hips");
    o.AddComponent<engine::SphereCollider>();
    body = &o.AddComponent<engine::RigidBody>();
    body->SetMass(1);
    // A step brings the new body into the simulation before any force is applied.
    engine.Step();
  }
  engine::Engine engine;
  engine::RigidBody* body = nullptr;
};

}  // namespace

TEST_F(SafeForcesTest, ForcesAndTorquesAtTheirLimits) {
  struct Case {
    const char* name;
    bool torque;
    Vector3 v;
    bool applied;
    const char* logged;
  };
  // The next float above the limit is 500000.03125, which the log rounds to 500000.0. The logged
  // number therefore looks allowed although the force was dropped.
  const float justAbove = std::nextafter(500000.0f, 1e9f);
  // The diagonal (300000, 400000, 0) is exactly 500000 long although its components add up to
  // 700000, so the limit applies to the length. For torque the cases only place the limit between
  // 100000 and 200000.
  const Case cases[] = {
      {"force exactly 500000", false, {500000, 0, 0}, true, nullptr},
      {"force just longer", false, {justAbove, 0, 0}, false, "invalid force (500000.0, 0.0, 0.0) for hips"},
      {"force along a diagonal at the limit", false, {300000, 400000, 0}, true, nullptr},
      {"force NaN", false, {1, kNaN, 0}, false, "invalid force (1.0, NaN, 0.0) for hips"},
      {"force infinite", false, {0, 0, -kInf}, false, "invalid force "},
      {"zero force", false, {0, 0, 0}, true, nullptr},
      {"torque 100000", true, {0, 100000, 0}, true, nullptr},
      {"torque 200000", true, {0, 200000, 0}, false, "invalid torque (0.0, 200000.0, 0.0) for hips"},
      {"torque NaN", true, {kNaN, 0, 0}, false, "invalid torque (NaN, 0.0, 0.0) for hips"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one body, so what the previous one left must be cleared.
    body->SetVelocity(Vector3::zero());
    body->SetAngularVelocity(Vector3::zero());
    engine::LogCapture log;
    // VelocityChange ignores mass and shows in the velocity at once, so the result can be compared
    // with the input without a step.
    if (c.torque) SafeForces::SafeAddTorque(*body, c.v, ForceMode::VelocityChange);
    else SafeForces::SafeAddForce(*body, c.v, ForceMode::VelocityChange);
    const Vector3 got = c.torque ? body->AngularVelocity() : body->Velocity();
    if (c.applied) {
      EXPECT_EQ(log.Entries().size(), 0u);
      if (c.v != Vector3::zero()) {
        EXPECT_GT(got.Magnitude(), 0.0f);
      }
      // The tolerance of 1 leaves room for rounding at values near 500000; the check for a nonzero
      // result catches a dropped push.
      ExpectNear(got, c.v, 1.0f);
    } else {
      EXPECT_EQ(got, Vector3::zero()) << "nothing reaches the body";
      ASSERT_EQ(log.Entries().size(), 1u);
      EXPECT_EQ(log.Entries()[0].level, engine::LogLevel::Info);
      // A trailing space marks an expected text that is only the beginning of the line, as for the
      // infinite force; other texts must match in full.
      if (std::string(c.logged).back() == ' ') {
        EXPECT_TRUE(log.Contains(c.logged));
      } else {
        EXPECT_EQ(log.Entries()[0].text, c.logged);
      }
    }
  }
}

TEST_F(SafeForcesTest, ForceAtPositionTestsTheForceFirstThenThePosition) {
  struct Case {
    const char* name;
    Vector3 force, position;
    const char* logged;  // null: applied
  };
  // With both arguments bad, only the force is reported, which proves the order of the tests and
  // that the first failure ends the call.
  const Case cases[] = {
      {"both valid", {0, 10, 0}, {1, 0, 0}, nullptr},
      {"position 600000 away", {0, 10, 0}, {600000, 0, 0}, "invalid position (600000.0, 0.0, 0.0) for hips"},
      {"bad force at a bad position", {kNaN, 0, 0}, {600000, 0, 0}, "invalid force (NaN, 0.0, 0.0) for hips"},
      {"NaN position", {0, 10, 0}, {0, kNaN, 0}, "invalid position (0.0, NaN, 0.0) for hips"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    body->SetVelocity(Vector3::zero());
    body->SetAngularVelocity(Vector3::zero());
    engine::LogCapture log;
    SafeForces::SafeAddForceAtPosition(*body, c.force, c.position, ForceMode::VelocityChange);
    if (!c.logged) {
      EXPECT_EQ(log.Entries().size(), 0u);
      // The point of attack doesn't change the linear part: the body gains the full 10 upward and
      // turns as well.
      ExpectNear(body->Velocity(), c.force, 1e-3f);
      EXPECT_GT(body->AngularVelocity().Magnitude(), 0.0f) << "off-centre, so it turns the body";
    } else {
      EXPECT_EQ(body->Velocity(), Vector3::zero());
      EXPECT_EQ(body->AngularVelocity(), Vector3::zero());
      // Fatal, because the next line reads the first entry.
      ASSERT_EQ(log.Entries().size(), 1u);
      EXPECT_EQ(log.Entries()[0].text, c.logged);
    }
  }
}
