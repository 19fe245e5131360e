// Candy canes: the tip's slack, the damper giving way as the bend adds up, the break after the
// set total, and canes holding (and breaking) offline as well as on the host.
#include <gtest/gtest.h>

#include "engine/physics/ConfigurableJoint.h"
#include "levels/CandyCane.h"
#include "tests/levels/XmasFixture.h"

namespace {

class CandyCanes : public xmas_test::XmasFixture {
 protected:
  CandyCane& Cane() {
    engine::Object& o = engine.CreateObject("Cane");
    o.SetActive(false);
    o.AddComponent<Multiplayer::NetIdentity>();
    o.AddComponent<engine::RigidBody>();
    o.AddComponent<engine::BoxCollider>();
    engine::Object& pivot = engine.CreateObject("Pivot", &o);
    CandyCane& c = o.AddComponent<CandyCane>();
    c.axis = &pivot;
    o.SetActive(true);
    return c;
  }
  /// Turns the pivot (and so the tip) by `degrees` about the vertical axis from where it is.
  static void Bend(CandyCane& c, float degrees) {
    engine::Transform& t = c.axis->GetTransform();
    t.SetRotation(engine::Quaternion::AngleAxis(degrees, {0, 1, 0}) * t.Rotation());
  }
};

TEST_F(CandyCanes, CanesHoldOnTheHostAndOfflineButNotOnClients) {
  struct Case {
    bool server, client, joint;
  } cases[] = {{true, false, true}, {false, false, true}, {false, true, false}};
  for (const Case& c : cases) {
    SetPeer(c.server, c.client);
    CandyCane& cane = Cane();
    EXPECT_EQ(static_cast<bool>(cane.joint), c.joint) << (c.client ? "client" : c.server ? "host" : "offline");
    if (c.joint) {
      EXPECT_EQ(cane.joint->AngularYZDrive().positionDamper, 5000.0f);
      EXPECT_EQ(cane.joint->XMotion(), engine::JointMotion::Locked);
      EXPECT_EQ(cane.joint->AngularXMotion(), engine::JointMotion::Free);
    }
  }
}

TEST_F(CandyCanes, BendingAddsUpPastTheSlackUntilTheCaneSnaps) {
  CandyCane& cane = Cane();
  // Within the slack, back and forth, nothing counts.
  for (int i = 0; i < 10; ++i) {
    Bend(cane, 5.0f);
    cane.Step();
    Bend(cane, -5.0f);
    cane.Step();
  }
  EXPECT_EQ(cane.totalTravel, 0.0f);
  EXPECT_EQ(cane.joint->AngularYZDrive().positionDamper, 5000.0f);
  // Small steps one way past the slack: the tip's path counts.
  float halfDamper = -1.0f;
  int steps = 0;
  bool broke = false;
  while (!broke && steps < 1000) {
    Bend(cane, 1.0f);
    broke = cane.Step();
    ++steps;
    if (!broke && halfDamper < 0 && cane.totalTravel >= 0.5f) halfDamper = cane.joint->AngularYZDrive().positionDamper;
  }
  ASSERT_TRUE(broke);
  EXPECT_NEAR(halfDamper, 2500.0f, 50.0f);
  // 90 degrees of bend past the slack: about 1.571 m of the tip's travel, at 1 degree a step.
  EXPECT_NEAR(steps, 90 + 6, 3);
  EXPECT_FALSE(cane.joint);
  EXPECT_TRUE(cane.Broken());
  EXPECT_FALSE(cane.Step()) << "a broken cane counts nothing more";
}

TEST_F(CandyCanes, TurningBackTakesUpTheSlackFirst) {
  CandyCane& cane = Cane();
  for (int i = 0; i < 30; ++i) {
    Bend(cane, 1.0f);
    cane.Step();
  }
  const float forward = cane.totalTravel;
  EXPECT_GT(forward, 0.2f);
  // Back by the slack's angle and a little: nothing counts until the anchor is reached.
  for (int i = 0; i < 10; ++i) {
    Bend(cane, -1.0f);
    cane.Step();
  }
  EXPECT_EQ(cane.totalTravel, forward);
  for (int i = 0; i < 10; ++i) {
    Bend(cane, -1.0f);
    cane.Step();
  }
  EXPECT_GT(cane.totalTravel, forward) << "in any direction once past the slack";
}

}  // namespace
