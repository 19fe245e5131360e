// Padded texture-space meshes: open edges found around texture islands (shared edges closed,
// seams kept open on both sides), the strip's vertices and triangles, and its margin.
#include <gtest/gtest.h>

#include "customization/BuildPaddedMesh.h"

using engine::Vector2;
using engine::Vector3;

namespace {

std::shared_ptr<engine::Mesh> MakeMesh(std::vector<Vector3> v, std::vector<Vector2> uv, std::vector<int> t) {
  auto m = engine::Mesh::Make("Source");
  m->SetVertices(v);
  m->SetUV(uv);
  m->SetTriangles(t);
  return m;
}

TEST(BuildPaddedMesh, OneTriangleGetsAStripAlongItsThreeEdges) {
  auto src = MakeMesh({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {{0, 0}, {0, 1}, {1, 0}}, {0, 1, 2});
  const float pad = 1.0f / 256;
  auto out = BuildPaddedMesh::GeneratePadded(*src, pad);
  ASSERT_EQ(out->VertexCount(), 6u);
  const std::vector<int> tris = out->Triangles();
  ASSERT_EQ(tris.size(), 3u + 18u);
  EXPECT_EQ(std::vector<int>(tris.begin(), tris.begin() + 3), (std::vector<int>{0, 1, 2}));
  // Edge 0 runs 0 -> 1, its next edge is 1 -> 2 (open edge 1): triangles (1, 0, 3), (3, 4, 1).
  EXPECT_EQ(std::vector<int>(tris.begin() + 3, tris.begin() + 9), (std::vector<int>{1, 0, 3, 3, 4, 1}));
  // Each new vertex sits on its source vertex, pushed outward in texture space by the margin.
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(out->Vertices()[static_cast<size_t>(3 + k)], src->Vertices()[static_cast<size_t>(k)]);
    const Vector2 d = out->UV()[static_cast<size_t>(3 + k)] - src->UV()[static_cast<size_t>(k)];
    EXPECT_NEAR(d.Magnitude(), pad, 1e-6f);
  }
  // Vertex 0 (the right angle): edges 0->1 (normal -x... turned clockwise) and 1->2 meet; the
  // push of new vertex 3 goes out of the triangle, away from its other corners.
  const Vector2 push = out->UV()[3] - out->UV()[0];
  EXPECT_LT(push.x, 0.0f);
  EXPECT_TRUE(out->UV2().empty());
  EXPECT_EQ(out->Normals().size(), 6u);
}

TEST(BuildPaddedMesh, SharedEdgesCloseAndSeamsStayOpen) {
  // Two triangles of a quad share the edge 1-2 (vertices 1 and 2 both times).
  auto quad = MakeMesh({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}}, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}, {0, 1, 2, 2, 1, 3});
  auto joined = BuildPaddedMesh::GeneratePadded(*quad, 0.1f);
  EXPECT_EQ(joined->VertexCount(), 4u + 4u);
  EXPECT_EQ(joined->Triangles().size(), 6u + 4u * 6u);
  // The same edge made of separate vertices with equal positions and UVs is shared too.
  auto split = MakeMesh({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}},
                        {{0, 0}, {0, 1}, {1, 0}, {1, 0}, {0, 1}, {1, 1}}, {0, 1, 2, 3, 4, 5});
  EXPECT_EQ(BuildPaddedMesh::GeneratePadded(*split, 0.1f)->VertexCount(), 6u + 4u);
  // On a texture seam (same positions, different UVs) both sides keep their edge.
  auto seam = MakeMesh({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}},
                       {{0, 0}, {0, 1}, {1, 0}, {2, 0}, {2, 1}, {3, 1}}, {0, 1, 2, 3, 4, 5});
  EXPECT_EQ(BuildPaddedMesh::GeneratePadded(*seam, 0.1f)->VertexCount(), 6u + 6u);
  // Edges running the same way (not back along each other) do not close.
  auto flipped = MakeMesh({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}}, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}, {0, 1, 2, 1, 2, 3});
  EXPECT_EQ(BuildPaddedMesh::GeneratePadded(*flipped, 0.1f)->VertexCount(), 4u + 6u);
}

}  // namespace
