// The skinned rope: its tube mesh, the bone weights of its rings, and the chain it lays out.
#include <gtest/gtest.h>

#include <array>

#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Renderer.h"
#include "mechanisms/SkinnedRope.h"
#include "tests/mechanisms/MechanismsFixture.h"

namespace mechanisms_test {
namespace {

using engine::Vector3;

TEST(SkinnedRopeWeights, RingsAreWeightedToTheirTwoNearestBones) {
  struct Case {
    int ring;
    std::array<int, 4> bones;
    std::array<float, 4> weights;
  };
  // 20 rings over 10 bones: ring 0 half to bone 0 twice; ring 1 at bone 0's centre (1 to it, 0
  // to the next); ring 2 halfway between bones 0 and 1 (of equal weights the earlier bone first);
  // ring 3 at bone 1's centre; ring 20 half to the last bone twice.
  const Case cases[] = {
      {0, {0, 0, 0, 1}, {0.5f, 0.5f, 0.0f, 0.0f}},
      {1, {0, 0, 1, 2}, {1.0f, 0.0f, 0.0f, 0.0f}},
      {2, {0, 1, 0, 2}, {0.5f, 0.5f, 0.0f, 0.0f}},
      {3, {1, 0, 2, 3}, {1.0f, 0.0f, 0.0f, 0.0f}},
      {20, {9, 9, 8, 9}, {0.5f, 0.5f, 0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    const engine::BoneWeight w = SkinnedRope::RingWeights(c.ring, 20, 10);
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(w.boneIndex[i], c.bones[i]) << c.ring << " " << i;
      EXPECT_FLOAT_EQ(w.weight[i], c.weights[i]) << c.ring << " " << i;
    }
  }
  // Off-centre: the nearer bone first.
  const engine::BoneWeight o = SkinnedRope::RingWeights(3, 16, 10);  // x = 1.375
  EXPECT_EQ(o.boneIndex[0], 1);
  EXPECT_FLOAT_EQ(o.weight[0], 0.625f);
  EXPECT_EQ(o.boneIndex[1], 2);
  EXPECT_FLOAT_EQ(o.weight[1], 0.375f);
}

class SkinnedRopeTest : public MechanismsFixture {};

TEST_F(SkinnedRopeTest, LaysTenBonesAlongZFromOneUnitUp) {
  engine::Object& o = engine.CreateObject("skinned");
  o.SetActive(false);
  auto& renderer = o.AddComponent<engine::SkinnedMeshRenderer>();
  auto& r = o.AddComponent<SkinnedRope>();
  r.start = &Point(Vector3(0, 0, 0));
  r.end = &Point(Vector3(0, 0, 10));
  o.SetActive(true);
  ASSERT_TRUE(r.mesh);
  EXPECT_EQ(r.mesh->Name(), "rope skinned");
  EXPECT_EQ(r.mesh->VertexCount(), 21u * 6u);
  EXPECT_EQ(r.mesh->Triangles().size(), static_cast<size_t>(6 * 6 * 20));
  EXPECT_EQ(r.mesh->BoneWeights().size(), 21u * 6u);
  EXPECT_EQ(r.mesh->Bindposes().size(), 10u);
  EXPECT_NEAR(r.mesh->Vertices()[20 * 6].z, 10.0f, 1e-5f);
  EXPECT_NEAR(r.mesh->Vertices()[0].x, 0.1f, 1e-6f);
  EXPECT_NEAR(r.mesh->Vertices()[1].x, 0.05f, 1e-6f);
  EXPECT_NEAR(r.mesh->Vertices()[1].y, 0.0866025f, 1e-6f);
  EXPECT_NEAR(r.mesh->Vertices()[6 + 4].z, 0.5f, 1e-6f);
  ASSERT_EQ(r.bones.size(), 10u);
  EXPECT_EQ(r.bones[0].Get(), &o);
  EXPECT_EQ(renderer.Bones().size(), 10u);
  EXPECT_EQ(renderer.RootBone(), &o);
  EXPECT_EQ(renderer.SharedMesh(), r.mesh);
  for (int i = 0; i < 10; ++i) {
    engine::Object& b = *r.bones[static_cast<size_t>(i)].Get();
    SCOPED_TRACE(i);
    EXPECT_NEAR((b.GetTransform().Position() - Vector3(0, 1, static_cast<float>(i))).Magnitude(), 0.0f, 1e-4f);
    EXPECT_EQ(b.Tag(), "Target");
    EXPECT_EQ(b.Layer(), 10);
    EXPECT_FLOAT_EQ(b.GetComponent<engine::RigidBody>()->Mass(), 20.0f);
    EXPECT_FLOAT_EQ(b.GetComponent<engine::CapsuleCollider>()->Height(), 1.0f);
    auto* j = b.GetComponent<engine::ConfigurableJoint>();
    EXPECT_EQ(j != nullptr, i > 0);
    if (j) {
      EXPECT_EQ(j->ConnectedBody(), r.bones[static_cast<size_t>(i - 1)]->GetComponent<engine::RigidBody>());
      EXPECT_EQ(j->Anchor(), Vector3(0, 0, -0.5f));
      EXPECT_EQ(j->ConnectedAnchor(), Vector3(0, 0, 0.5f));
      EXPECT_FLOAT_EQ(j->HighAngularXLimit().limit, 20.0f);
    }
  }
  // Bind pose of bone 1: the inverse of its placement when laid out, before the whole chain moved
  // up with bone 0.
  const Vector3 bound = r.mesh->Bindposes()[1].MultiplyPoint(Vector3(0, 0, 1.5f));
  EXPECT_NEAR(bound.Magnitude(), 0.0f, 1e-5f);
}

TEST_F(SkinnedRopeTest, SizesFromALevelAreRaisedToWhatATubeNeeds) {
  SkinnedRope r;
  r.SetRigidSegments(0);
  r.SetMeshSegments(-2);
  r.SetSegmentsAround(2);
  EXPECT_EQ(r.rigidSegments, 1);
  EXPECT_EQ(r.meshSegments, 1);
  EXPECT_EQ(r.segmentsAround, 3);
  r.SetRigidSegments(4);
  r.SetSegmentsAround(8);
  EXPECT_EQ(r.rigidSegments, 4);
  EXPECT_EQ(r.segmentsAround, 8);
}

TEST_F(SkinnedRopeTest, RefusesToBuildWithoutItsPieces) {
  engine::LogCapture log;
  engine::Object& o = engine.CreateObject("bare");
  o.SetActive(false);
  auto& r = o.AddComponent<SkinnedRope>();
  r.start = &Point(Vector3(0, 0, 0));
  r.end = &Point(Vector3(0, 0, 10));
  o.SetActive(true);
  EXPECT_FALSE(r.mesh);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "skinned-mesh renderer"));
}

}  // namespace
}  // namespace mechanisms_test
