// Run-time meshes: validation, normals, tangents, bounds, and skinning with a baked pose.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"

using namespace engine;

namespace {

// Builds meshes from arrays and checks what is derived from them: normals, tangents, bounds and
// the version number. Vertices go in first, because triangles, normals and blend shapes are
// validated against their count. The skinning tests then attach a mesh to a renderer and bake it,
// which writes the posed vertices into a second mesh and leaves the shared one as it was. Expected
// positions come from the bones' own transforms or from small offsets worked out by hand.
TEST(MeshBuild, ShapesFaceOutwardAndRecalculatedNormalsAgree) {
  for (auto mesh : {Mesh::CreateCube(2), Mesh::CreateSphere(1, 16, 12), Mesh::CreateQuad(), Mesh::CreatePlane()}) {
    SCOPED_TRACE(mesh->Name());
    // A copy, because RecalculateNormals replaces the normals it is compared with.
    std::vector<Vector3> given = mesh->Normals();
    mesh->RecalculateNormals();
    const auto& v = mesh->Vertices();
    const auto& n = mesh->Normals();
    ASSERT_EQ(n.size(), v.size());
    for (size_t i = 0; i < v.size(); ++i) {
      // A pole vertex of the sphere that only touches collapsed triangles has no normal to average.
      if (n[i].SqrMagnitude() == 0 && std::fabs(v[i].x) < 1e-5f && std::fabs(v[i].z) < 1e-5f) continue;
      // Smooth normals of the sphere match the radial ones; flat shapes keep their face normals.
      EXPECT_GT(Vector3::Dot(n[i], given[i]), mesh->Name() == "Cube" ? 0.5f : 0.95f) << i;
    }
  }
}

TEST(MeshBuild, ArraysAreCheckedAgainstTheVertices) {
  auto m = Mesh::Make("tri");
  std::vector<Vector3> v{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
  m->SetVertices(v);
  // With three vertices the valid indices are 0 to 2, so 3 is out of range. Two indices do not
  // make a whole triangle, and two normals do not match three vertices.
  EXPECT_THROW(m->SetTriangles(std::vector<int>{0, 1, 3}), std::out_of_range);
  EXPECT_THROW(m->SetTriangles(std::vector<int>{0, 1}), std::runtime_error);
  EXPECT_THROW(m->SetNormals(std::vector<Vector3>(2)), std::runtime_error);
  m->SetTriangles(std::vector<int>{0, 1, 2});
  // Writing submesh 2 grows the count to 3 and leaves submesh 1 empty. Triangles() joins them all:
  // 3 + 0 + 3 = 6 indices.
  m->SetTriangles(std::vector<int>{2, 1, 0}, 2);
  EXPECT_EQ(m->SubMeshCount(), 3);
  EXPECT_TRUE(m->GetTriangles(1).empty());
  EXPECT_EQ(m->Triangles().size(), 6u);
  std::vector<Vector2> uv{{0, 0}, {0, 1}, {1, 0}};
  m->SetUV(uv);
  m->SetUV2(uv);
  m->RecalculateNormals();
  ASSERT_EQ(m->Normals().size(), 3u);
  EXPECT_NEAR(m->Normals()[0].z, 0.0f, 1e-6f);  // the opposite winding in submesh 2 cancels it out
  // Drops submeshes 1 and 2, so only the winding 0, 1, 2 is left. Its edges (0, 1, 0) and (1, 0,
  // 0) have the cross product (0, 0, -1).
  m->SetSubMeshCount(1);
  m->RecalculateNormals();
  EXPECT_NEAR(m->Normals()[0].z, -1.0f, 1e-6f);  // clockwise seen from -z faces -z
  m->RecalculateTangents();
  ASSERT_EQ(m->Tangents().size(), 3u);
  EXPECT_NEAR(m->Tangents()[0].x, 1.0f, 1e-5f);  // u grows along +x
  EXPECT_EQ(m->GetBounds().min(), Vector3(0, 0, 0));
  EXPECT_EQ(m->GetBounds().max(), Vector3(1, 1, 0));
  // Any change to the vertex data has to raise the version, colours included.
  uint64_t before = m->Version();
  m->SetColors32(std::vector<Color32>(3, Color32(255, 0, 0, 128)));
  EXPECT_GT(m->Version(), before);
  EXPECT_EQ(m->Colors32()[2], Color32(255, 0, 0, 128));
}

class Skinning : public testing::Test {
 protected:
  // Each test gets a new engine, so objects and bones do not carry over from one test to the next.
  Engine engine;
};

TEST_F(Skinning, BakedVerticesFollowARotatedBone) {
  // Two bones along +y: the root at the origin and a child at y = 1. Vertices above y = 1 follow
  // the child, the one at y = 1 is shared half and half.
  Object& root = engine.CreateObject("Root");
  Object& upper = engine.CreateObject("Upper", &root);
  upper.GetTransform().SetLocalPosition({0, 1, 0});
  Object& body = engine.CreateObject("Body");
  auto mesh = Mesh::Make("Limb");
  std::vector<Vector3> v{{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {1, 2, 0}};
  mesh->SetVertices(v);
  mesh->SetTriangles(std::vector<int>{0, 1, 3, 1, 2, 3});
  std::vector<BoneWeight> w(4);
  // The bone index keeps its default, which has to mean bone 0, the root. If this vertex followed
  // the upper bone it would move when that bone bends.
  w[0].weight = {1, 0, 0, 0};
  w[1].boneIndex = {0, 1, 0, 0};
  w[1].weight = {0.5f, 0.5f, 0, 0};
  w[2].boneIndex = {1, 0, 0, 0};
  w[2].weight = {1, 0, 0, 0};
  w[3] = w[2];
  mesh->SetBoneWeights(w);
  // A bind pose takes a vertex from the body's space into the bone's space, as both stand now, so
  // it is computed before anything moves. Vertex (0, 2, 0) becomes (0, 1, 0) for the upper bone,
  // whose joint is at y = 1.
  std::vector<Matrix4x4> bind{root.GetTransform().WorldToLocalMatrix() * body.GetTransform().LocalToWorldMatrix(),
                              upper.GetTransform().WorldToLocalMatrix() * body.GetTransform().LocalToWorldMatrix()};
  mesh->SetBindposes(bind);
  auto& smr = body.AddComponent<SkinnedMeshRenderer>();
  smr.SetSharedMesh(mesh);
  smr.SetBones({&root, &upper});
  smr.SetRootBone(&root);
  EXPECT_EQ(smr.RootBone(), &root);

  Mesh baked;
  smr.BakeMesh(baked);
  ASSERT_EQ(baked.VertexCount(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR((baked.Vertices()[i] - v[i]).Magnitude(), 0.0f, 1e-5f) << "bind pose";

  // Bend the upper bone 90 degrees about z: (0, 2) swings round its joint at (0, 1).
  upper.GetTransform().SetLocalRotation(Quaternion::AngleAxis(90, {0, 0, 1}));
  smr.BakeMesh(baked);
  // In the upper bone's space vertex 2 is (0, 1, 0) and vertex 3 is (1, 1, 0), so the bone's
  // transform alone gives where they should land.
  Vector3 tip = upper.GetTransform().TransformPoint({0, 1, 0});
  EXPECT_NEAR((baked.Vertices()[2] - tip).Magnitude(), 0.0f, 1e-5f);
  EXPECT_NEAR((baked.Vertices()[3] - upper.GetTransform().TransformPoint({1, 1, 0})).Magnitude(), 0.0f, 1e-5f);
  EXPECT_NEAR((baked.Vertices()[0] - v[0]).Magnitude(), 0.0f, 1e-5f);  // the root did not move
  EXPECT_NEAR((baked.Vertices()[1] - v[1]).Magnitude(), 0.0f, 1e-5f);  // on the joint itself
  // Baked vertices are in the renderer's own space.
  body.GetTransform().SetPosition({5, 0, 0});
  smr.BakeMesh(baked);
  EXPECT_NEAR((baked.Vertices()[2] - (tip - Vector3(5, 0, 0))).Magnitude(), 0.0f, 1e-5f);
  // The result is a plain mesh: the pose is already in its vertices, so it carries no weights, but
  // it keeps the triangles.
  EXPECT_TRUE(baked.BoneWeights().empty());
  EXPECT_EQ(baked.Triangles(), mesh->Triangles());
  // A destroyed bone leaves its vertices with the renderer.
  engine.DestroyImmediate(upper);
  smr.BakeMesh(baked);
  // The body still stands at x = 5, yet the rest position is expected unchanged, since baked
  // vertices are in the body's own space.
  EXPECT_NEAR((baked.Vertices()[2] - v[2]).Magnitude(), 0.0f, 1e-5f);
}

TEST(MeshUpdate, VerticesAreRewrittenInPlaceAndTheCountMayNotChange) {
  auto m = Mesh::Make("Cloth");
  std::vector<Vector3> v{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  m->SetVertices(v);
  // Kept to show that updates write into the same array instead of allocating another.
  const Vector3* storage = m->Vertices().data();
  const uint64_t before = m->Version();
  std::vector<Vector3> moved{{0, 0, 1}, {2, 0, 1}, {0, 3, 1}};
  // Repeated on purpose: if updates appended, the count would grow to 12.
  for (int step = 0; step < 3; ++step) m->UpdateVertices(moved);
  EXPECT_EQ(m->VertexCount(), 3u) << "nothing appended";
  EXPECT_EQ(m->Vertices().data(), storage) << "the same array";
  EXPECT_EQ(m->Vertices()[2], Vector3(0, 3, 1));
  EXPECT_GT(m->Version(), before);
  EXPECT_EQ(m->GetBounds().max(), Vector3(2, 3, 1)) << "bounds follow";
  std::vector<Vector3> longer(4);
  // A count that differs is refused before anything is written, so the mesh still has its three
  // vertices.
  EXPECT_THROW(m->UpdateVertices(longer), std::logic_error);
  EXPECT_EQ(m->VertexCount(), 3u);
}

TEST_F(Skinning, BlendShapeWeightsMixTheirOffsetsFromZeroToAHundred) {
  Object& body = engine.CreateObject("Sail");
  auto mesh = Mesh::Make("Sail");
  std::vector<Vector3> v{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  mesh->SetVertices(v);
  mesh->SetTriangles(std::vector<int>{0, 1, 2});
  // These are offsets from the rest position, one for each vertex: "fill" moves vertex 1 by 2
  // along z, "open" moves vertex 2 by 1 along x.
  std::vector<Vector3> fill{{0, 0, 0}, {0, 0, 2}, {0, 0, 0}}, open{{0, 0, 0}, {0, 0, 0}, {1, 0, 0}};
  EXPECT_EQ(mesh->AddBlendShape("fill", fill), 0);
  EXPECT_EQ(mesh->AddBlendShape("open", open), 1);
  EXPECT_EQ(mesh->BlendShapeCount(), 2);
  EXPECT_EQ(mesh->GetBlendShapeIndex("open"), 1);
  EXPECT_EQ(mesh->GetBlendShapeIndex("none"), -1);
  EXPECT_EQ(mesh->GetBlendShapeName(1), "open");
  EXPECT_EQ(mesh->GetBlendShapeName(7), "");
  EXPECT_THROW(mesh->AddBlendShape("short", std::vector<Vector3>(2)), std::logic_error);
  // The mesh has no bone weights and the renderer no bones, so the baked result shows the blend
  // shapes alone.
  auto& smr = body.AddComponent<SkinnedMeshRenderer>();
  smr.SetSharedMesh(mesh);

  // Weights are percentages; v1 and v2 are the expected positions of vertices 1 and 2. At a fill
  // of 50, vertex 1 moves by 0.5 * 2 = 1, from (1, 0, 0) to (1, 0, 1).
  struct Case {
    float fill, open;
    Vector3 v1, v2;
  };
  const Case cases[] = {
      {0, 0, {1, 0, 0}, {0, 1, 0}},
      {50, 0, {1, 0, 1}, {0, 1, 0}},
      {100, 100, {1, 0, 2}, {1, 1, 0}},
      {150, -20, {1, 0, 2}, {0, 1, 0}},  // clamped to 100 and 0
  };
  // One mesh serves all rows, so each bake has to start from the rest shape: the last row puts
  // vertex 2 back where it began.
  Mesh baked;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fill << " " << c.open);
    smr.SetBlendShapeWeight(0, c.fill);
    smr.SetBlendShapeWeight(1, c.open);
    EXPECT_EQ(smr.GetBlendShapeWeight(0), std::clamp(c.fill, 0.0f, 100.0f));
    smr.BakeMesh(baked);
    ASSERT_EQ(baked.VertexCount(), 3u);
    EXPECT_NEAR((baked.Vertices()[1] - c.v1).Magnitude(), 0.0f, 1e-5f);
    EXPECT_NEAR((baked.Vertices()[2] - c.v2).Magnitude(), 0.0f, 1e-5f);
  }
  smr.SetBlendShapeWeight(5, 40);  // no such shape
  EXPECT_EQ(smr.GetBlendShapeWeight(5), 0.0f);
  EXPECT_EQ(mesh->Vertices()[1], Vector3(1, 0, 0)) << "the shared mesh keeps its rest shape";
}

}  // namespace
