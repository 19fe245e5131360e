// The figure on the walk course, loaded as the game loads it: the run, and the ledge at its end.
#include <gtest/gtest.h>

#include <algorithm>

#include "character/Carryable.h"
#include "character/CollisionSensor.h"
#include "engine/scene/Object.h"
#include "tests/character/MuscleFixture.h"

using engine::Vector3;
using namespace figure_test;

namespace {

class WalkCourseTest : public MuscleTest {
 protected:
  void SetUp() override {
    MuscleTest::SetUp();
    Scene("WalkCourse.json");
  }
  engine::Object* Find(std::string_view name) {
    for (engine::Object* o : engine.ActiveScene().Roots())
      if (o->Name() == name) return o;
    return nullptr;
  }
};

}  // namespace

TEST_F(WalkCourseTest, TheCourseHoldsItsPieces) {
  engine::Object* box = Find("Box");
  ASSERT_TRUE(box && Find("Floor") && Find("Table") && Find("Ledge"));
  ASSERT_TRUE(box->GetComponent<engine::RigidBody>());
  EXPECT_FLOAT_EQ(box->GetComponent<engine::RigidBody>()->Mass(), 2);
  EXPECT_TRUE(box->GetComponent<Carryable>());
  // The box rests on its table.
  const Vector3 start = box->GetTransform().Position();
  Frames(50);
  EXPECT_NEAR(Vector3::Distance(box->GetTransform().Position(), start), 0, 0.01f);
}

TEST_F(WalkCourseTest, WalksTheRunAndStopsAtTheLedge) {
  Floppet& f = Stand(false);
  f.GetTransform().SetPosition({2, 0.2f, 0});  // beside the table
  Awake();
  Frames(50);
  Walk(0);
  float lowest = Head();
  for (int i = 0; i < 250; ++i) {
    Frame();
    lowest = std::min(lowest, Head());
  }
  // Measured: as on the plain floor, 16.7 in 5 s.
  EXPECT_NEAR(f.GetTransform().Position().z, 16.7f, 1.0f);
  EXPECT_GT(lowest, 1.6f);
  // On into the 1 unit ledge at 32: too high to walk up, the figure is held at its face.
  Frames(500);
  EXPECT_LT(f.GetTransform().Position().z, 32.0f);
  EXPECT_GT(f.GetTransform().Position().z, 29.0f);
  EXPECT_GT(Head(), 1.6f) << "upright against the ledge";
}

TEST_F(WalkCourseTest, ReachesGrabsLiftsAndCarriesTheBox) {
  Floppet& f = Stand(false);
  engine::Object& box = *Find("Box");
  engine::RigidBody& body = *box.GetComponent<engine::RigidBody>();
  CollisionSensor& left = *f.ragdoll->partLeftHand.sensor;
  CollisionSensor& right = *f.ragdoll->partRightHand.sensor;
  auto holds = [&] { return left.grabBody == &body || right.grabBody == &body; };
  auto chest = [&] { return f.ragdoll->partChest.transform->GetTransform().Position().y; };
  auto look = [&](float pitch) {
    controls->targetPitchAngle = controls->targetLeftArmPitch = controls->targetRightArmPitch = pitch;
  };
  // Half a step in front of the table, awake.
  f.GetTransform().SetPosition({0, 0.2f, 0.5f});
  Awake();
  Frames(50);

  // Reach: both arms out, looking 30 down at the box, both grab buttons held.
  look(30);
  controls->leftExtend = controls->rightExtend = 1;
  controls->leftGrab = controls->rightGrab = true;
  int reached = 0;
  while (!(left.grabBody == &body && right.grabBody == &body) && reached < 150) {
    Frame();
    ++reached;
  }
  // Measured: both hands hold it about 1.2 s in.
  ASSERT_LT(reached, 150) << "both hands take the box";
  EXPECT_TRUE(f.grabManager->IsGrabbed(&box));
  Frames(75);

  // Lift: looking steeply up, the carry force raises the box over the chest.
  look(-80);
  Frames(100);
  ASSERT_TRUE(holds());
  // Measured: the box's centre about 0.1 above the chest's.
  EXPECT_GT(body.WorldCenterOfMass().y, chest() + 0.05f);
  EXPECT_GT(Head(), 1.6f) << "standing";

  // Carry: walk backwards, away from the table, 1.5 s.
  const Vector3 start = body.WorldCenterOfMass();
  controls->walkDirection = {0, 0, -1};
  controls->walkSpeed = controls->unsmoothedWalkSpeed = 1;
  int below = 0;
  for (int i = 0; i < 75; ++i) {
    Frame();
    ASSERT_TRUE(holds()) << "dropped at " << i * kStep << " s";
    if (body.WorldCenterOfMass().y <= chest()) ++below;
  }
  const Vector3 moved = body.WorldCenterOfMass() - start;
  // Measured: 3.6 in 1.5 s, the box held over the chest all the way.
  EXPECT_GT(-moved.z, 3.0f);
  EXPECT_NEAR(-moved.z, 3.6f, 0.5f);
  EXPECT_EQ(below, 0) << "steps with the box at or below chest height";
  EXPECT_EQ(f.state, FloppetState::Walk);
}
