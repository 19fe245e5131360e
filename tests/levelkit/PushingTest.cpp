// Pushing apart what squeezes an object from both sides, and the retired proportional servos
// that report themselves and leave when a scene holding one is loaded.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/SceneFile.h"
#include "levelkit/ProportionalServos.h"
#include "levelkit/Pushing.h"
#include "tests/levelkit/JointFixture.h"

using namespace levelkit_test;
using engine::Vector3;

namespace {

// Feeds hand-made contacts to a Pushing component, so no real collision is needed and the pressing
// forces are exact. A test reports contacts through OnContactStay or OnContactEnter, runs
// PhysicsTick to turn the collected forces into pushes, then steps the engine so the pushes show
// up as velocity. The bodies must have joined the world through an earlier step.
class PushingTest : public JointFixture {
 protected:
  /// A contact as this object sees it: `other` presses with `force` (newtons, over one step)
  /// along `along` (its direction of pressing).
  engine::Contact Press(engine::Object& other, const Vector3& along, float force) {
    engine::Contact c;
    c.object = &other;
    c.rigidBody = other.GetComponent<engine::RigidBody>();
    // Contacts carry an impulse, not a force, so the force is multiplied by the step length here
    // and ContactForce gets that same length to undo it.
    c.impulse = along * (force * engine.fixedDeltaTime);
    // One point is enough, but it is needed: a contact without points adds no force.
    c.contacts.push_back({other.GetTransform().Position(), along, 0, nullptr, nullptr});
    return c;
  }
};

TEST_F(PushingTest, SqueezedFromBothSidesPushesEachBodyAway) {
  struct Case {
    const char* what;
    float negative, positive;  // pressing forces
    float speed;               // of both pressing bodies
    int layer;
    float pushed;  // force each body gets, away from the object
  };
  // Both sides have to press hard enough: 401 on each gives the full 1000, while 500 against 300
  // gives nothing. Speed then scales the push down, from 1000 at rest to 500 at 1 unit per second
  // and 0 at 2.
  const Case cases[] = {
      {"500 each side: clamped to 1000", 500, 500, 0, 0, 1000},
      {"just above the threshold", 401, 401, 0, 0, 1000},
      {"small pushes scale", 150, 450, 0, 0, 0},
      {"one side only", 500, 300, 0, 0, 0},
      {"at 1 unit per second half", 500, 500, 1, 0, 500},
      {"at 2 units per second none", 500, 500, 2, 0, 0},
      {"another layer never counts", 500, 500, 0, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Object& o = engine.CreateObject("squeezed");
    auto& p = o.AddComponent<Pushing>();
    p.direction = {1, 0, 0};
    engine::Object& left = Body({-3, 0, 0}, false, false, "left");
    engine::Object& right = Body({3, 0, 0}, false, false, "right");
    left.SetLayer(c.layer);
    right.SetLayer(c.layer);
    engine.Step();  // the bodies join the world
    auto* lb = left.GetComponent<engine::RigidBody>();
    auto* rb = right.GetComponent<engine::RigidBody>();
    // Moving along the other axis, so the push shows apart from it.
    lb->SetVelocity({0, c.speed, 0});
    rb->SetVelocity({0, c.speed, 0});
    engine.Step();
    // The left body presses along +x, which is stored as a negative force, and the right one
    // against it as a positive force. One arrives as Stay and the other as Enter, because both
    // callbacks must feed the same sums.
    p.OnContactStay(Press(left, {1, 0, 0}, c.negative));
    p.OnContactEnter(Press(right, {-1, 0, 0}, c.positive));
    if (c.layer == 0) {
      EXPECT_NEAR(p.negativeForce, -c.negative, 1e-2f);
      EXPECT_NEAR(p.positiveForce, c.positive, 1e-2f);
    }
    p.PhysicsTick();
    EXPECT_FLOAT_EQ(p.negativeForce, 0) << "cleared every step";
    engine.Step();
    // A force held for one step changes the velocity by force * step / mass. With a step of 0.02
    // s, 1000 would give 20.
    const float dv = c.pushed * engine.fixedDeltaTime;  // mass 1
    EXPECT_NEAR(lb->Velocity().x, -dv, 1e-3f);
    EXPECT_NEAR(rb->Velocity().x, dv, 1e-3f);
    // The next case puts its bodies at the same places, so these have to be gone at once.
    for (engine::Object* x : {&o, &left, &right}) engine.DestroyImmediate(*x);
  }
}

// A later contact replaces the kept body only if it presses harder; a tie leaves the first, and
// only the kept body is pushed.
TEST_F(PushingTest, OfEqualPushesOnOneSideTheFirstIsKept) {
  engine::Object& o = engine.CreateObject("squeezed");
  auto& p = o.AddComponent<Pushing>();
  p.direction = {1, 0, 0};
  engine::Object& left = Body({-3, 0, 0}, false, false, "left");
  engine::Object& first = Body({3, 0, 0}, false, false, "first");
  engine::Object& second = Body({3, 3, 0}, false, false, "second");
  engine.Step();
  p.OnContactStay(Press(left, {1, 0, 0}, 500));
  p.OnContactStay(Press(first, {-1, 0, 0}, 500));
  p.OnContactStay(Press(second, {-1, 0, 0}, 500));
  EXPECT_EQ(p.positiveBody.Get(), first.GetComponent<engine::RigidBody>());
  p.PhysicsTick();
  engine.Step();
  EXPECT_GT(first.GetComponent<engine::RigidBody>()->Velocity().x, 1);
  EXPECT_NEAR(second.GetComponent<engine::RigidBody>()->Velocity().x, 0, 1e-4f);
}

TEST_F(PushingTest, ContactsCountByHowWellTheyLineUpWithTheAxis) {
  engine::Object& o = engine.CreateObject("squeezed");
  auto& p = o.AddComponent<Pushing>();
  p.direction = {1, 0, 0};
  struct Case {
    float degrees;  // between the pressing direction and the axis
    float weight;
  };
  // Up to 45 degrees a contact counts in full, at 60 by a third and at 70 not at all. This weight
  // comes on top of the cosine: 100 at 60 degrees gives -100 * 0.5 / 3, about -16.7.
  for (const Case& c : {Case{0, 1}, Case{45, 1}, Case{60, 1.0f / 3}, Case{70, 0}}) {
    const float r = c.degrees * 3.14159265f / 180;
    const Vector3 along{std::cos(r), std::sin(r), 0};
    const Vector3 impulse = along * (100 * engine.fixedDeltaTime);
    EXPECT_NEAR(p.ContactForce(impulse, along, engine.fixedDeltaTime), -100 * std::cos(r) * c.weight, 0.05f) << c.degrees;
    EXPECT_NEAR(p.ContactForce(-impulse, along, engine.fixedDeltaTime), -100 * std::cos(r) * c.weight, 0.05f)
        << "the impulse is taken along the normal whichever way it came";
  }
  engine::Contact empty;
  empty.object = &o;
  p.OnContactStay(empty);
  EXPECT_FLOAT_EQ(p.negativeForce, 0) << "a contact without points";
}

TEST_F(PushingTest, RetiredProportionalServosReportAndRemoveThemselves) {
  for (const char* type : {"ProportionalLinearServo", "ProportionalAngularServo", "ProportionalSpringServo"}) {
    SCOPED_TRACE(type);
    // Capturing starts before the load, so the single expected error covers loading and activation
    // together: an unknown field would raise the count.
    engine::LogCapture log;
    const std::string scene = std::string(R"({"objects": [{"name": "old", "components": [{"type": ")") + type +
                              R"(", "fields": {"maxVelocity": 2, "deadzoneTo": 0.2}}]}]})";
    auto roots = engine::SceneFile::Load(scene, "old.json");
    ASSERT_EQ(roots.size(), 1u);
    engine.Frame();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << "its settings load without complaint";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ProportionalServoMotor"));
    // Only the component leaves; its object is still there and is destroyed below.
    EXPECT_EQ(roots[0]->GetComponent<ProportionalServoMotor>(), nullptr) << "gone once activated";
    engine.DestroyImmediate(*roots[0]);
  }
}

}  // namespace
