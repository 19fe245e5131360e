// The bendable bar: its kinematic bones and segments, the impulse window that decides when it
// dents, the bounded dent and its falloff, tools that hit harder, and the reset that straightens it.
#include <gtest/gtest.h>

#include "engine/physics/RigidBody.h"
#include "mechanisms/Bendable.h"
#include "tests/mechanisms/MechanismsFixture.h"

namespace mechanisms_test {
namespace {

using engine::Vector3;

CollisionReport Hit(const Vector3& impulse) {
  CollisionReport r;
  ContactPointReport c;
  c.point = Vector3(5, 1, 0);
  c.normal = Vector3(0, 0, 1);
  r.contacts.push_back(c);
  r.impulse = impulse;
  return r;
}

class BendableTest : public MechanismsFixture {
 protected:
  Bendable& Bar() {
    Bendable& b = MakeRope<Bendable>({Vector3(0, 1, 0), Vector3(10, 1, 0)});
    Build(b);
    engine::Object& h = engine.CreateObject("hammer");
    hammer = &h.AddComponent<engine::RigidBody>();
    return b;
  }
  BendableSegment& Segment(Bendable& b, int i) { return *b.bones[static_cast<size_t>(i)]->GetComponent<BendableSegment>(); }
  Vector3 Offset(Bendable& b, int i) {
    return b.bones[static_cast<size_t>(i)]->GetTransform().Position() - b.originalPositions[static_cast<size_t>(i)];
  }
  engine::RigidBody* hammer = nullptr;
};

TEST_F(BendableTest, BonesAreKinematicAndCarryTheirSegments) {
  Bendable& b = Bar();
  for (int i = 0; i < 10; ++i) {
    EXPECT_TRUE(b.BoneBody(i)->IsKinematic());
    BendableSegment& s = Segment(b, i);
    EXPECT_EQ(s.bandable.Get(), &b);
    EXPECT_EQ(s.index, i);
    EXPECT_FLOAT_EQ(s.treshold, 500.0f);
  }
  // A second activation adds no second segment.
  b.GetObject().SetActive(false);
  b.GetObject().SetActive(true);
  EXPECT_EQ(b.bones[0]->GetComponents<BendableSegment>().size(), 1u);
}

TEST_F(BendableTest, PositionWeightFallsOffTowardTheEnds) {
  const std::pair<int, float> cases[] = {{0, 0.0f}, {1, 0.104f}, {9, 0.104f}, {5, 1.0f}, {3, 0.648f}};
  for (const auto& [bone, w] : cases) EXPECT_NEAR(Bendable::PositionWeight(bone, 10), w, 1e-5f) << bone;
}

TEST_F(BendableTest, AHeldImpactDentsOnTheFifthStepAndASingleHitAddsNothing) {
  Bendable& b = Bar();
  BendableSegment& s = Segment(b, 5);
  // One step of 1000, then nothing: the window gets min(previous, this) = 0 both times.
  s.Collect(Hit(Vector3(0, 0, 1000)), hammer);
  s.PhysicsTick();
  EXPECT_FLOAT_EQ(s.total, 0.0f);
  s.PhysicsTick();
  EXPECT_FLOAT_EQ(s.total, 0.0f);
  EXPECT_FALSE(b.isBent);
  EXPECT_EQ(Offset(b, 5), Vector3::zero());
  // Held: 130 (clamped) from the second step on; 4 x 130 = 520 > 500 on the fifth.
  for (int step = 1; step <= 5; ++step) {
    s.Collect(Hit(Vector3(0, 0, 1000)), hammer);
    s.PhysicsTick();
    EXPECT_FLOAT_EQ(s.total, 130.0f * static_cast<float>(step - 1)) << step;
    EXPECT_EQ(Offset(b, 5) == Vector3::zero(), step < 5) << step;
  }
  EXPECT_FLOAT_EQ(s.maxTotal, 520.0f);
  EXPECT_EQ(s.maxImpactThisFrame, 0.0f);
  // The push of one step is at most a quarter of the radius.
  EXPECT_NEAR(Offset(b, 5).z, 0.01f, 1e-5f);
}

TEST_F(BendableTest, TheWindowForgetsAfterTwentySteps) {
  Bendable& b = Bar();
  BendableSegment& s = Segment(b, 2);
  s.treshold = 1e9f;
  for (int i = 0; i < 3; ++i) {
    s.Collect(Hit(Vector3(0, 0, 50)), hammer);
    s.PhysicsTick();
  }
  EXPECT_FLOAT_EQ(s.total, 100.0f);
  for (int i = 0; i < 30; ++i) s.PhysicsTick();
  EXPECT_FLOAT_EQ(s.total, 0.0f);
  EXPECT_EQ(s.impacts.size(), 20u);
  EXPECT_FLOAT_EQ(s.maxTotal, 100.0f);
}

TEST_F(BendableTest, ToolsHitHarderAndBodilessContactsDoNotCount) {
  Bendable& b = Bar();
  BendableSegment& s = Segment(b, 4);
  hammer->GetObject().AddComponent<BendableTool>();
  s.Collect(Hit(Vector3(0, 0, -40)), hammer);  // turned along the normal, doubled
  EXPECT_FLOAT_EQ(s.maxImpactThisFrame, 80.0f);
  EXPECT_EQ(s.maxImpactVector, Vector3(0, 0, 80));
  s.Collect(Hit(Vector3(0, 0, 60)), hammer);
  EXPECT_FLOAT_EQ(s.maxImpactThisFrame, 120.0f);
  s.Collect(Hit(Vector3(0, 0, 30)), hammer);  // smaller: kept
  EXPECT_FLOAT_EQ(s.maxImpactThisFrame, 120.0f);
  BendableSegment& t = Segment(b, 6);
  CollisionReport far = Hit(Vector3(0, 0, 900));
  far.contacts[0].point = Vector3(1, 2, 3);
  t.Collect(far, nullptr);
  EXPECT_EQ(t.point, Vector3(1, 2, 3));
  EXPECT_FLOAT_EQ(t.maxImpactThisFrame, 0.0f);
  t.Collect(CollisionReport{}, hammer);
  EXPECT_FLOAT_EQ(t.maxImpactThisFrame, 0.0f);
}

TEST_F(BendableTest, DentsStayBoundedAndTheFirstBoneNeverMoves) {
  Bendable& b = Bar();
  for (int step = 0; step < 400; ++step) b.ReportBend(5, Vector3(0, 0, 1e6f));
  EXPECT_TRUE(b.isBent);
  EXPECT_EQ(Offset(b, 0), Vector3::zero());
  for (int i = 1; i < 10; ++i) {
    const float w = Bendable::PositionWeight(i, 10);
    EXPECT_LE(Offset(b, i).Magnitude(), w * 0.5f + 1e-5f) << i;
    EXPECT_NEAR(Offset(b, i).Magnitude(), w * 0.5f, 1e-3f) << i;
  }
  // The inner bones turn along the dented bar.
  const Vector3 along = b.bones[6]->GetTransform().Position() - b.bones[4]->GetTransform().Position();
  EXPECT_NEAR((b.bones[5]->GetTransform().Forward() - along.Normalized()).Magnitude(), 0.0f, 1e-4f);
}

TEST_F(BendableTest, SmallDentsDoNotCountAsBent) {
  Bendable& b = Bar();
  for (int step = 0; step < 3; ++step) b.ReportBend(5, Vector3(0, 0, 1e6f));  // 3 x 0.025
  EXPECT_FALSE(b.isBent);
  b.ReportBend(5, Vector3(0, 0, 1e6f));
  b.ReportBend(5, Vector3(0, 0, 1e6f));
  EXPECT_TRUE(b.isBent);
}

TEST_F(BendableTest, ASmallDentFallsOffAlongTheBarFromWhereItHit) {
  // Below the per-step cap the push is impulse x bendMultiplier x wPos x wHit.
  Bendable& b = Bar();
  b.ReportBend(5, Vector3(0, 0, 1000));
  const float f1 = 2 * 0.001f - 3 * 0.01f + 1;  // the falloff one bone from the hit
  const float f4 = 2 * 0.064f - 3 * 0.16f + 1;  // four bones from it
  const float w4 = 2 * 0.008f - 3 * 0.04f + 1;  // bones 4 and 6 along the bar
  struct Case {
    int bone;
    float z;
  };
  const Case cases[] = {{0, 0.0f}, {1, 0.01f * 0.104f * f4}, {4, 0.01f * w4 * f1}, {5, 0.01f}, {6, 0.01f * w4 * f1}, {9, 0.01f * 0.104f * f4}};
  for (const Case& c : cases) EXPECT_NEAR(Offset(b, c.bone).z, c.z, 1e-6f) << c.bone;
}

TEST_F(BendableTest, ADentOfExactlyATenthIsNotYetBent) {
  // A radius of 0.4 caps one push at exactly 0.1 (a quarter of it): the first dent of the middle
  // bone is 0.1 and does not count; the second does.
  Bendable& b = MakeRope<Bendable>({Vector3(0, 1, 0), Vector3(10, 1, 0)});
  b.radius = 0.4f;
  Build(b);
  b.ReportBend(5, Vector3(0, 0, 1e6f));
  EXPECT_EQ(Offset(b, 5).Magnitude(), 0.1f);
  EXPECT_FALSE(b.isBent);
  b.ReportBend(5, Vector3(0, 0, 1e6f));
  EXPECT_TRUE(b.isBent);
}

TEST_F(BendableTest, ResetStraightensTheBar) {
  Bendable& b = Bar();
  for (int step = 0; step < 40; ++step) b.ReportBend(3, Vector3(0, 1e6f, 0));
  ASSERT_TRUE(b.isBent);
  b.meshDirty = false;
  b.ResetState(0);
  EXPECT_FALSE(b.isBent);
  EXPECT_TRUE(b.meshDirty);
  EXPECT_TRUE(b.isDirty);
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(Offset(b, i).Magnitude(), 0.0f, 0.005f) << i;
  // The mesh-dirty flag hands over one rebuild.
  b.isDirty = false;
  b.CheckDirty();
  EXPECT_TRUE(b.isDirty);
  EXPECT_FALSE(b.meshDirty);
  b.isDirty = false;
  b.CheckDirty();
  EXPECT_FALSE(b.isDirty) << "kinematic bones never mark the bar dirty";
}

TEST_F(BendableTest, BendBoneMovesOneValidBone) {
  Bendable& b = Bar();
  b.bendMultiplier = 1.0f;
  b.BendBone(-1, Vector3(0, 1, 0));
  b.BendBone(10, Vector3(0, 1, 0));
  b.BendBone(5, Vector3(0, 1, 0));
  b.BendBone(7, Vector3(0, 1, 0));  // (1 - |10 - 14| / 10)^2 = 0.36
  Steps(1);
  EXPECT_NEAR(Offset(b, 5).y, 1.0f, 1e-4f);
  EXPECT_NEAR(Offset(b, 7).y, 0.36f, 1e-4f);
  EXPECT_NEAR(Offset(b, 4).y, 0.0f, 1e-6f);
}

}  // namespace
}  // namespace mechanisms_test
