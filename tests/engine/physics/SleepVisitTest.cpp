// A step carries state in only for the bodies that need it (awake, kinematic, moved, set from
// outside): a scene at rest costs next to nothing, and an asleep body still wakes, follows and
// reports exactly as it did when every body was looked at each step.
#include <vector>

#include "tests/engine/physics/PhysicsFixture.h"

using namespace physics_test;

namespace {

struct ContactCounter : Component {
  int enters = 0;
  void OnContactEnter(const Contact&) override { ++enters; }
};

class SleepVisitTest : public PhysicsTest {
 protected:
  std::vector<Object*> boxes;
  void RestingRow(int n) {
    Ground();
    for (int i = 0; i < n; ++i) boxes.push_back(&Box({float(i) * 2.0f - float(n), 0.5f, 0}));
    for (int i = 0; i < 300 && !AllAsleep(); ++i) engine.Step();
    ASSERT_TRUE(AllAsleep());
  }
  bool AllAsleep() const {
    for (Object* b : boxes)
      if (!b->GetComponent<RigidBody>()->IsSleeping()) return false;
    return true;
  }
};

}  // namespace

TEST_F(SleepVisitTest, AsleepScenesAreNotVisitedAndWokenBodiesAre) {
  RestingRow(10);
  engine.Step();
  EXPECT_EQ(world.LastStepVisits(), 0);
  // Woken by a velocity: that one body is visited, moves, and its transform follows.
  RigidBody& rb = *boxes[3]->GetComponent<RigidBody>();
  rb.SetVelocity({0, 0, 2});
  engine.Step();
  EXPECT_EQ(world.LastStepVisits(), 1);
  engine.Step();
  EXPECT_GT(boxes[3]->GetTransform().Position().z, 0.05f);
  EXPECT_NEAR(boxes[4]->GetTransform().Position().z, 0.0f, 1e-6f);
  // And a body woken by hand alone is visited too.
  for (int i = 0; i < 300 && !AllAsleep(); ++i) engine.Step();
  boxes[5]->GetComponent<RigidBody>()->WakeUp();
  engine.Step();
  EXPECT_EQ(world.LastStepVisits(), 1);
}

TEST_F(SleepVisitTest, AsleepBodySetFromOutsideIsCarriedIn) {
  RestingRow(4);
  Object& b = *boxes[1];
  b.GetTransform().SetPosition({b.GetTransform().Position().x, 3.0f, 5.0f});
  engine.Step();
  EXPECT_EQ(world.LastStepVisits(), 1);
  // Bullet sees it at the new place and it falls from there.
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast({b.GetTransform().Position().x, 10, 5}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->GetObject().Id(), b.Id());
  for (int i = 0; i < 100; ++i) engine.Step();
  EXPECT_NEAR(b.GetTransform().Position().y, 0.5f, 0.05f);
  EXPECT_NEAR(b.GetTransform().Position().z, 5.0f, 0.05f);
}

TEST_F(SleepVisitTest, AsleepBodyHitWakesAndSyncs) {
  RestingRow(3);
  Object& target = *boxes[1];
  auto& counter = target.AddComponent<ContactCounter>();  // added while asleep: must still hear
  Object& ball = Box({target.GetTransform().Position().x - 3.0f, 0.5f, 0});
  ball.GetComponent<RigidBody>()->SetVelocity({8, 0, 0});
  float x0 = target.GetTransform().Position().x;
  for (int i = 0; i < 40; ++i) engine.Step();
  EXPECT_FALSE(target.GetComponent<RigidBody>()->IsSleeping() && target.GetTransform().Position().x == x0);
  EXPECT_GT(target.GetTransform().Position().x, x0 + 0.1f);
  EXPECT_GE(counter.enters, 1);
}

TEST_F(SleepVisitTest, LayerChangedWhileAsleepIsFilteredAgain) {
  RestingRow(2);
  Object& b = *boxes[0];
  world.IgnoreLayerCollision(0, 5);
  b.SetLayer(5);  // no longer collides with the ground: falls through once woken
  b.GetComponent<RigidBody>()->WakeUp();
  for (int i = 0; i < 50; ++i) engine.Step();
  EXPECT_LT(b.GetTransform().Position().y, -1.0f);
  EXPECT_NEAR(boxes[1]->GetTransform().Position().y, 0.5f, 0.01f);
}

TEST_F(SleepVisitTest, KinematicAndMovedBodiesAreVisited) {
  RestingRow(2);
  Object& k = engine.CreateObject("kinematic");
  k.GetTransform().SetPosition({0, 5, 0});
  k.AddComponent<BoxCollider>();
  auto& krb = k.AddComponent<RigidBody>();
  krb.SetIsKinematic(true);
  engine.Step();
  engine.Step();
  EXPECT_EQ(world.LastStepVisits(), 1);
  boxes[0]->GetComponent<RigidBody>()->MovePosition({-2, 0.5f, 3});
  engine.Step();
  EXPECT_EQ(world.LastStepVisits(), 2);
  EXPECT_NEAR(boxes[0]->GetTransform().Position().z, 3.0f, 0.05f);
}

TEST_F(SleepVisitTest, ABodyWithChildrenStillFallsAsleepAndIsLeftAlone) {
  Ground();
  Object& b = Box({0, 2, 0});
  Object& lamp = engine.CreateObject("lamp", &b);  // moved along by every write of the body
  lamp.GetTransform().SetLocalPosition({0, 1, 0});
  boxes.push_back(&b);
  for (int i = 0; i < 400 && !AllAsleep(); ++i) engine.Step();
  ASSERT_TRUE(AllAsleep()) << "its own writes must not count as moves from outside";
  engine.Step();
  EXPECT_EQ(world.LastStepVisits(), 0);
  EXPECT_NEAR(lamp.GetTransform().Position().y, b.GetTransform().Position().y + 1.0f, 1e-4f);
}
