// The figure on the walk course, loaded as the game loads it: the run, and the ledge at its end.
#include <gtest/gtest.h>

#include <algorithm>

#include "character/Carryable.h"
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
  // Measured: as on the plain floor, about 16.8 in 5 s.
  EXPECT_NEAR(f.GetTransform().Position().z, 16.8f, 1.5f);
  EXPECT_GT(lowest, 1.6f);
  // On into the 1 unit ledge at 32: too high to walk up, the figure is held at its face.
  Frames(500);
  EXPECT_LT(f.GetTransform().Position().z, 32.0f);
  EXPECT_GT(f.GetTransform().Position().z, 29.0f);
  EXPECT_GT(Head(), 1.6f) << "upright against the ledge";
}
