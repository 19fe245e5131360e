// The impact layer: the cells it cuts (they tile the face on both sides, one fan per face per
// cell, walls only along the outer border), the dent law, dents adding up, exact resets, stored
// layers, and the plane mappings it shares with shattering.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <stdexcept>
#include <utility>

#include "destruction/ShatterPlane.h"
#include "destruction/VoronoiCells.h"
#include "destruction/VoronoiTriangulate.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "tests/support/ExpectNear.h"

using engine::Vector2;
using engine::Vector3;
using floppet_test::ExpectNear;

namespace {

class ImpactLayer : public testing::Test {
 protected:
  VoronoiTriangulate& Plate(const Vector3& size, ShatterAxis axis = ShatterAxis::X, const Vector3& scale = {1, 1, 1}) {
    engine::Object& o = engine.CreateObject("Plate");
    o.SetActive(false);
    o.GetTransform().SetLocalScale(scale);
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.SetSize(size);
    box.SetCenter({0.5f, 0, 0});
    filter = &o.AddComponent<engine::MeshFilter>();
    auto& layer = o.AddComponent<VoronoiTriangulate>();
    layer.thicknessLocalAxis = axis;
    o.SetActive(true);
    return layer;
  }
  static float Area(const Vector3& a, const Vector3& b, const Vector3& c) {
    return Vector3::Cross(b - a, c - a).Magnitude() / 2;
  }
  engine::Engine engine;
  engine::MeshFilter* filter = nullptr;
};

TEST_F(ImpactLayer, CellsTileBothFacesWithOneFanEachAndWallsOnlyAlongTheBorder) {
  // The diagram drops the edge between sites closer than 0.1, so the cells tile the face only
  // when no two sites are that close: take the first generator seed whose 100 draws on a
  // 20 x 30 face (x then y per site, as the layer draws them) keep them apart.
  uint32_t seed = 1;
  for (;; ++seed) {
    engine::Random rng(seed);
    std::vector<Vector2> sites;
    for (int i = 0; i < 100; ++i) {
      const float x = rng.Range(-10.0f, 10.0f);
      sites.push_back({x, rng.Range(-15.0f, 15.0f)});
    }
    bool apart = true;
    for (size_t i = 0; i < sites.size() && apart; ++i)
      for (size_t j = i + 1; j < sites.size() && apart; ++j) apart = (sites[i] - sites[j]).SqrMagnitude() > 0.01f;
    if (apart) break;
  }
  engine::Random::Shared().InitState(seed);
  // 0.1 thick along x, a 20 x 30 face, centred at x = 0.5.
  VoronoiTriangulate& layer = Plate({0.1f, 20, 30});
  layer.OnFirstFrame();
  ASSERT_TRUE(layer.mesh);
  EXPECT_EQ(layer.mesh->Name(), "impactlayer");
  EXPECT_EQ(filter->SharedMesh(), layer.mesh);
  EXPECT_EQ(layer.mesh->Vertices().size(), layer.vertices.size());
  EXPECT_EQ(layer.vertexBackup, layer.vertices);
  ASSERT_EQ(layer.triangles.size() % 3, 0u);

  float front = 0, back = 0, walls = 0;
  int wallFrontEdges = 0, wallBackEdges = 0;
  std::set<int> fans;
  const auto& v = layer.vertices;
  for (size_t i = 0; i < layer.triangles.size(); i += 3) {
    const int a = layer.triangles[i], b = layer.triangles[i + 1], c = layer.triangles[i + 2];
    ASSERT_LT(static_cast<size_t>(std::max({a, b, c})), v.size());
    const float area = Area(v[a], v[b], v[c]);
    const bool allFront = v[a].x > 0.54f && v[b].x > 0.54f && v[c].x > 0.54f;
    const bool allBack = v[a].x < 0.46f && v[b].x < 0.46f && v[c].x < 0.46f;
    if (allFront) {
      front += area;
      fans.insert(a);  // a front fan always starts at its cell's first vertex
    } else if (allBack) {
      back += area;
    } else {
      walls += area;
      // A wall stands on the face's edge and faces out of the plate, so that it is drawn.
      for (int k : {a, b, c}) EXPECT_TRUE(std::fabs(std::fabs(v[k].y) - 10) < 0.011f || std::fabs(std::fabs(v[k].z) - 15) < 0.011f);
      const Vector3 centroid = (v[a] + v[b] + v[c]) / 3;
      EXPECT_GT(Vector3::Dot(Vector3::Cross(v[b] - v[a], v[c] - v[a]), Vector3(0, centroid.y, centroid.z)), 0.0f) << i;
      // Each wall piece is cut along its diagonal: one triangle holds the front edge, the other
      // the back edge, so the two cover the piece with no hole.
      for (auto [p, q] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}}) {
        wallFrontEdges += v[p].x > 0.54f && v[q].x > 0.54f;
        wallBackEdges += v[p].x < 0.46f && v[q].x < 0.46f;
      }
    }
  }
  EXPECT_NEAR(front, 600.0f, 0.05f);
  EXPECT_NEAR(back, 600.0f, 0.05f);
  EXPECT_NEAR(walls, 100.0f * 0.1f, 1e-3f);  // the perimeter times the thickness
  EXPECT_GT(wallFrontEdges, 0);
  EXPECT_EQ(wallFrontEdges, wallBackEdges);
  EXPECT_EQ(fans.size(), 100u);
  for (const Vector3& p : v) {
    EXPECT_TRUE(std::fabs(p.x - 0.55f) < 1e-6f || std::fabs(p.x - 0.45f) < 1e-6f);
    EXPECT_LE(std::fabs(p.y), 10.0f + 1e-4f);
    EXPECT_LE(std::fabs(p.z), 15.0f + 1e-4f);
  }
}

TEST_F(ImpactLayer, ThePlateScaleAndAxisShapeTheFace) {
  // Thin along z on an object scaled 2 along x: the face is cut in world units and mapped back.
  engine::Random::Shared().InitState(3);
  VoronoiTriangulate& layer = Plate({1, 1, 0.2f}, ShatterAxis::Z, {2, 2, 2});
  layer.OnFirstFrame();
  EXPECT_FLOAT_EQ(layer.scale, 2);
  for (const Vector3& p : layer.vertices) {
    EXPECT_TRUE(std::fabs(p.z - 0.1f) < 1e-6f || std::fabs(p.z + 0.1f) < 1e-6f);
    EXPECT_LE(std::fabs(p.x - 0.5f), 0.5f + 1e-5f);
  }
}

TEST_F(ImpactLayer, DentsFollowTheWeightLawAndAddUp) {
  VoronoiTriangulate& layer = Plate({0.1f, 4, 4});
  // A stored layer is used as it is (no cutting).
  layer.vertices = {{0, 0, 0}, {0, 0.5f, 0}, {0, 0, 0.9f}, {0, 1, 0}, {0, 0, 1.5f}, {0, -3, 0}};
  layer.triangles = {0, 1, 2, 3, 4, 5};
  layer.depth = 0.1f;
  layer.OnFirstFrame();
  ASSERT_EQ(layer.vertices.size(), 6u);
  const std::vector<Vector3> flat = layer.vertices;

  // An impact of (-2, 0, 0) at the origin pushes along +2x: moved by 0.2 x clamp(1 - d^2, 0, 1).
  layer.Deform({0, 0, 0}, {-2, 0, 0});
  const float dist[] = {0, 0.5f, 0.9f, 1, 1.5f, 3};
  for (size_t i = 0; i < flat.size(); ++i) {
    SCOPED_TRACE(i);
    const float w = 0.1f * std::clamp(1 - dist[i] * dist[i], 0.0f, 1.0f);
    ExpectNear(layer.vertices[i], flat[i] + Vector3(2 * w, 0, 0), 1e-6f);
  }
  EXPECT_EQ(layer.mesh->Vertices()[0], layer.vertices[0]);
  // The same crack again: about twice as deep (from where the first left the vertices).
  layer.Deform({0, 0, 0}, {-2, 0, 0});
  EXPECT_NEAR(layer.vertices[1].x, 2 * 0.2f * 0.75f, 0.01f);
  EXPECT_NEAR(layer.vertices[0].x, 0.2f + 0.2f * (1 - 0.04f), 1e-5f);
  // A crack far from everything changes nothing but gives the filter the layer again.
  const std::vector<Vector3> dented = layer.vertices;
  filter->SetSharedMesh(nullptr);
  layer.Deform({0, 50, 50}, {-2, 0, 0});
  EXPECT_EQ(layer.vertices, dented);
  EXPECT_EQ(filter->SharedMesh(), layer.mesh);
  // A reset restores every vertex exactly.
  layer.ResetState(0);
  EXPECT_EQ(layer.vertices, flat);
  EXPECT_EQ(layer.mesh->Vertices(), flat);
}

TEST_F(ImpactLayer, DentsAreInTheObjectsSpace) {
  VoronoiTriangulate& layer = Plate({0.1f, 4, 4}, ShatterAxis::X, {2, 2, 2});
  layer.GetTransform().SetPosition({10, 0, 0});
  layer.vertices = {{0, 0.4f, 0}, {0, 0, 0}, {0, 0, 0}};
  layer.triangles = {0, 1, 2};
  layer.depth = 1;
  layer.OnFirstFrame();
  // World point (10, 0, 0) is local (0, 0, 0); a world impact of -1 along x is -0.5 local.
  layer.Deform({10, 0, 0}, {-1, 0, 0});
  ExpectNear(layer.vertices[0], {0.5f * (1 - 0.16f), 0.4f, 0}, 1e-5f);
  ExpectNear(layer.vertices[1], {0.5f, 0, 0}, 1e-5f);
}

TEST_F(ImpactLayer, AStoredLayerThatDoesNotFitIsCutAnew) {
  VoronoiTriangulate& layer = Plate({0.1f, 2, 2});
  layer.vertices = {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  layer.triangles = {0, 1, 7};
  engine::LogCapture log;
  layer.OnFirstFrame();
  EXPECT_GT(layer.vertices.size(), 3u);
  EXPECT_EQ(layer.mesh->Vertices(), layer.vertices);
  bool logged = false;
  for (const auto& e : log.Entries()) logged = logged || e.level == engine::LogLevel::Error;
  EXPECT_TRUE(logged);
}

TEST_F(ImpactLayer, RegenerateCutsNewCellsAtTheNextFrame) {
  VoronoiTriangulate& layer = Plate({0.1f, 2, 2});
  layer.OnFirstFrame();
  const std::vector<Vector3> first = layer.vertices;
  layer.FrameTick();
  EXPECT_EQ(layer.vertices, first);
  layer.regenerate = true;
  layer.FrameTick();
  EXPECT_FALSE(layer.regenerate);
  EXPECT_NE(layer.vertices, first);
  EXPECT_EQ(layer.vertexBackup, layer.vertices);
  EXPECT_EQ(layer.mesh->Vertices(), layer.vertices);
}

TEST(ShatterPlaneTest, MapsLocalVectorsToThePlaneAndBack) {
  struct Case {
    ShatterAxis axis;
    Vector3 plane;
  } cases[] = {{ShatterAxis::X, {2, 3, 1}}, {ShatterAxis::Y, {3, 1, 2}}, {ShatterAxis::Z, {1, 2, 3}}};
  for (const Case& c : cases) {
    const ShatterPlane p{c.axis, 2};
    ExpectNear(p.To2D({1, 2, 3}), c.plane * 2);
    ExpectNear(p.To3D(p.To2D({1, 2, 3})), {1, 2, 3});
  }
  const ShatterPlane bad{static_cast<ShatterAxis>(3), 1};
  EXPECT_THROW(bad.To2D({1, 2, 3}), std::logic_error);
  EXPECT_THROW(bad.To3D({1, 2, 3}), std::logic_error);
}

TEST(VoronoiCellsTest, PointListsAndOutlines) {
  // Two sites side by side in a 2 x 2 square: the bisector x = 0 is the one edge.
  const float xs[] = {-0.5f, 0.5f}, ys[] = {0, 0};
  const auto lists = VoronoiCells::GatherPoints(xs, ys, 2, 2);
  ASSERT_EQ(lists.size(), 2u);
  // Each: the edge's two ends, then its two corners.
  ASSERT_EQ(lists[0].size(), 4u);
  ASSERT_EQ(lists[1].size(), 4u);
  EXPECT_EQ(lists[0][2], Vector2(-1, -1));
  EXPECT_EQ(lists[0][3], Vector2(-1, 1));
  EXPECT_EQ(lists[1][2], Vector2(1, -1));
  EXPECT_EQ(lists[1][3], Vector2(1, 1));
  // A corner at equal distance from two sites goes to the lower one: (-1, -1) and (1, 1) are
  // as far from (0, -1) as from (-1, 0).
  const float xs2[] = {0, -1}, ys2[] = {-1, 0};
  const auto tie = VoronoiCells::GatherPoints(xs2, ys2, 2, 2);
  ASSERT_GE(tie[0].size(), 3u);
  const std::vector<Vector2> corners0(tie[0].end() - 3, tie[0].end());
  EXPECT_EQ(corners0, (std::vector<Vector2>{{-1, -1}, {1, -1}, {1, 1}}));
  EXPECT_EQ(tie[1].back(), Vector2(-1, 1));

  // Falling angle atan2(dx, dy) around the mean; a point of equal angle goes first.
  const Vector2 square[] = {{-1, -1}, {1, 1}, {1, -1}, {-1, 1}};
  Vector2 mean;
  const auto out = VoronoiCells::Outline(square, false, &mean);
  ExpectNear(mean, Vector2(0, 0));
  const std::vector<Vector2> want = {{1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
  EXPECT_EQ(out, want);
  const auto rel = VoronoiCells::Outline(square, true);
  EXPECT_EQ(rel, want);  // the mean is zero: offsets are the points
  // (0, 1) and (0, 2) lie straight above the mean (0, -0.75), both at angle 0: the later one
  // in the list goes first.
  const Vector2 inLine[] = {{0, 1}, {0, 2}, {1, -3}, {-1, -3}};
  const auto same = VoronoiCells::Outline(inLine, false);
  EXPECT_EQ(same, (std::vector<Vector2>{{1, -3}, {0, 2}, {0, 1}, {-1, -3}}));
}

}  // namespace
