// Water bodies answering depth and flow: the plane, the height grid (sampling with its
// borrowing and clamping, the scan that builds its map, a grid with no usable map) and the
// blended flow of currents.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Engine.h"
#include "power/Current.h"
#include "power/WaterGrid.h"
#include "power/WaterPlane.h"
#include "tests/support/ExpectNear.h"

namespace {

using engine::Vector3;
using floppet_test::ExpectNear;
constexpr float M = WaterGrid::kMin;

class Water : public testing::Test {
 protected:
  engine::Engine engine;
  engine::PhysicsWorld& world = engine::PhysicsWorld::Get();
  void TearDown() override { Current::all.clear(); }
};

// ---------------------------------------------------------------- plane

TEST_F(Water, PlaneDepthIsAlongItsDownDirectionFromItsStartingSurface) {
  struct Case {
    const char* name;
    Vector3 position, euler, scale, down, flow;
    Vector3 point;
    float depth;
    Vector3 velocity;
  };
  const std::vector<Case> cases = {
      {"level at 2, point below", {0, 2, 0}, {}, {1, 1, 1}, {0, -1, 0}, {1, 0, 0}, {3, 1.5f, -4}, 0.5f, {1, 0, 0}},
      {"level at 2, point above", {0, 2, 0}, {}, {1, 1, 1}, {0, -1, 0}, {1, 0, 0}, {0, 3, 0}, -1.0f, {1, 0, 0}},
      // Turned a quarter about z, down becomes +x; the flow turns and scales, down only turns.
      {"turned and scaled", {1, 0, 0}, {0, 0, 90}, {2, 2, 2}, {0, -1, 0}, {1, 0, 0}, {3, 7, 7}, 2.0f, {0, 2, 0}},
      {"down of length 2 counts double", {0, 2, 0}, {}, {1, 1, 1}, {0, -2, 0}, {}, {0, 1, 0}, 2.0f, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Object& o = engine.CreateObject(c.name);
    o.GetTransform().SetPosition(c.position);
    o.GetTransform().SetRotation(engine::Quaternion::Euler(c.euler));
    o.GetTransform().SetLocalScale(c.scale);
    WaterPlane& plane = o.AddComponent<WaterPlane>();
    plane.down = c.down;
    plane.flow = c.flow;
    engine.Frame();
    Vector3 v;
    EXPECT_NEAR(plane.SampleDepth(c.point, v), c.depth, 1e-5f);
    ExpectNear(v, c.velocity, 1e-5f);
  }
}

TEST_F(Water, AMovedPlaneKeepsItsStartingSurface) {
  engine::Object& o = engine.CreateObject("Pond");
  o.GetTransform().SetPosition({0, 2, 0});
  WaterPlane& plane = o.AddComponent<WaterPlane>();
  engine.Frame();
  o.GetTransform().SetPosition({0, 10, 0});
  engine.Frame();
  Vector3 v;
  EXPECT_NEAR(plane.SampleDepth({0, 1, 0}, v), 1.0f, 1e-5f);
}

// ---------------------------------------------------------------- grid

class Grid : public Water {
 protected:
  /// A grid of nodes one metre apart from the origin; heights at i + width * j.
  WaterGrid& Make(int width, int height, std::vector<float> map) {
    WaterGrid& g = engine.CreateObject("River").AddComponent<WaterGrid>();
    g.gridWidth = width;
    g.gridHeight = height;
    g.x0 = g.z0 = 0;
    g.dx = g.dz = 1;
    g.heightmap = std::move(map);
    g.flow = {0, 0, 2};
    engine.Frame();
    return g;
  }
};

TEST_F(Grid, SamplesInterpolateBorrowAlongZAndClampAtTheEdges) {
  struct Case {
    const char* name;
    std::vector<float> map;  // 2 x 2: (0,0), (1,0), (0,1), (1,1); 3 x 3 likewise by rows of z
    Vector3 point;
    float depth;
  };
  const std::vector<Case> cases = {
      {"on a node", {1, 3, 5, 7}, {1, 0.25f, 1}, 6.75f},
      {"half way along x", {1, 3, 1, 3}, {0.5f, 0, 0}, 2},
      {"half way along z", {1, 1, 3, 3}, {0, 0, 0.5f}, 2},
      {"inside a cell", {1, 3, 5, 7}, {0.5f, 1, 0.5f}, 3},
      {"a dry node takes its z neighbour", {M, 1, 4, 1}, {0, 0, 0}, 4},
      {"a dry node takes the node before it along z", {1, 3, M, 7}, {0, 0, 0.5f}, 1},
      {"a dry column takes the other column", {M, 2, M, 4}, {0.25f, 0, 0.5f}, 3},
      {"beyond -x", {1, 3, 5, 7}, {-5, 0, 0.5f}, 3},
      {"beyond +x", {1, 3, 5, 7}, {9, 0, 0.5f}, 5},
      {"beyond -z", {1, 3, 5, 7}, {0.5f, 0, -7}, 2},
      {"beyond +z", {1, 3, 5, 7}, {0.5f, 0, 8}, 6},
      {"beyond a corner", {1, 3, 5, 7}, {-3, 0, -3}, 1},
      // Heights i + 10 j: inside the far cell both weights are read from that cell's corner.
      {"inside the far cell of three", {0, 1, 2, 10, 11, 12, 20, 21, 22}, {1.25f, 0, 1.75f}, 18.75f},
      {"no water at all: deep above it", {M, M, M, M}, {0.5f, 2, 0.5f}, M - 2},
      // On the last column exactly, a dry column stays dry: nothing is read beyond the edge.
      {"on a dry last column", {1, 1, M, 2, 2, M, 4, 4, 4}, {2, 0, 0.5f}, M},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int side = c.map.size() == 9 ? 3 : 2;
    WaterGrid& g = Make(side, side, c.map);
    Vector3 v;
    EXPECT_NEAR(g.SampleDepth(c.point, v), c.depth, 1e-5f);
    ExpectNear(v, Vector3(0, 0, 2), 1e-6f);
  }
}

TEST_F(Grid, AGridWithoutAUsableMapHoldsNoWaterAndSaysSoOnce) {
  struct Case {
    const char* name;
    int width, height;
    std::vector<float> map;
  };
  const std::vector<Case> cases = {
      {"never rebuilt", 10, 10, {}},
      {"one node wide", 1, 3, {1, 1, 1}},
      {"one node deep", 3, 1, {1, 1, 1}},
      {"a map of the wrong size", 2, 2, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WaterGrid& g = Make(c.width, c.height, c.map);
    engine::LogCapture log;
    Vector3 v;
    EXPECT_EQ(g.SampleDepth({0, 1, 0}, v), M - 1);
    EXPECT_EQ(g.SampleDepth({0.5f, -3, 0.5f}, v), M + 3);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
  }
}

TEST_F(Grid, RebuildScansTheVolumesFromAbove) {
  // Two boxes of water with a dry gap between them: x in [0.6, 2] with its top at 0, x in [4, 6]
  // with its top at 0.5; both 4 deep along z. A thin slab at x in [0, 0.2], too deep for the
  // scan to reach, widens the grid to x = 0.
  WaterGrid& g = engine.CreateObject("River").AddComponent<WaterGrid>();
  auto box = [&](const char* name, Vector3 centre, Vector3 size) {
    engine::Object& o = engine.CreateObject(name);
    o.GetTransform().SetPosition(centre);
    auto& b = o.AddComponent<engine::BoxCollider>();
    b.SetIsTrigger(true);
    b.SetSize(size);
    g.volumes.emplace_back(&b);
  };
  box("Slab", {0.1f, -1.95f, 2}, {0.2f, 0.1f, 4});
  box("Low", {1.3f, -1, 2}, {1.4f, 2, 4});
  box("High", {5, -0.5f, 2}, {2, 2, 4});
  g.gridWidth = 4;
  g.gridHeight = 2;
  engine.Step();
  g.Rebuild();
  EXPECT_NEAR(g.x0, 0.1f, 1e-5f);
  EXPECT_NEAR(g.z0, 0.1f, 1e-5f);
  EXPECT_NEAR(g.dx, 2.0f, 1e-5f);
  EXPECT_NEAR(g.dz, 4.0f, 1e-5f);
  // Scanned at x = 1.1, 2.1, 4.1, 5.1 (the outer ones moved in by half a cell; unmoved, the
  // first would miss the low box).
  const std::vector<float> row = {0, M, 0.5f, 0.5f};
  ASSERT_EQ(g.heightmap.size(), 8u);
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(g.heightmap[size_t(i + 4 * j)], row[size_t(i)], 1e-4f) << i << "," << j;
  // The map answers from then on: over the low box (its dry neighbour column takes its height),
  // and on the dry column itself, which takes the high box's column beyond it.
  Vector3 v;
  EXPECT_NEAR(g.SampleDepth({0.1f, -1, 2}, v), 1.0f, 1e-4f);
  EXPECT_NEAR(g.SampleDepth({2.5f, -1, 2}, v), 1.5f, 1e-4f);
}

TEST_F(Grid, WhereVolumesOverlapTheHighestSurfaceWins) {
  WaterGrid& g = engine.CreateObject("Lock").AddComponent<WaterGrid>();
  for (float top : {1.0f, 0.0f}) {  // the higher one first: a later, lower hit must not win
    engine::Object& o = engine.CreateObject("Basin");
    o.GetTransform().SetPosition({0, top - 1, 0});
    auto& b = o.AddComponent<engine::BoxCollider>();
    b.SetIsTrigger(true);
    b.SetSize({4, 2, 4});
    g.volumes.emplace_back(&b);
  }
  g.gridWidth = g.gridHeight = 2;
  engine.Step();
  g.Rebuild();
  for (float h : g.heightmap) EXPECT_NEAR(h, 1.0f, 1e-4f);
}

TEST_F(Grid, RebuildWithoutAVolumeKeepsTheMap) {
  WaterGrid& g = Make(2, 2, {1, 2, 3, 4});
  g.volumes.clear();
  engine::LogCapture log;
  g.Rebuild();
  EXPECT_EQ(g.heightmap, (std::vector<float>{1, 2, 3, 4}));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

TEST_F(Grid, AnEmptyVolumeListIsTheObjectsOwnMeshCollider) {
  engine::Object& o = engine.CreateObject("Pool");
  auto& mc = o.AddComponent<engine::MeshCollider>();
  auto mesh = std::make_shared<engine::PhysicsMesh>();
  mesh->vertices = {{-2, 1, -2}, {2, 1, -2}, {2, 1, 2}, {-2, 1, 2}, {-2, -1, -2}, {2, -1, -2}, {2, -1, 2}, {-2, -1, 2}};
  mesh->triangles = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7};
  mc.SetMesh(mesh);
  mc.SetIsTrigger(true);
  WaterGrid& g = o.AddComponent<WaterGrid>();
  g.gridWidth = g.gridHeight = 3;
  engine.Frame();
  ASSERT_EQ(g.volumes.size(), 1u);
  EXPECT_EQ(g.volumes[0].Get(), &mc);
  g.Rebuild();
  for (float h : g.heightmap) EXPECT_NEAR(h, 1.0f, 1e-4f);
}

// ---------------------------------------------------------------- currents

TEST_F(Water, CurrentsBlendByFalloffWithTheirWeightCappedAtOne) {
  struct Spot {
    Vector3 position, flow;
    float radius, power;
  };
  struct Case {
    const char* name;
    std::vector<Spot> currents;
    Vector3 point;
    float weight;
    Vector3 flow;
  };
  const std::vector<Case> cases = {
      {"none", {}, {0, 0, 0}, 0, {}},
      {"half its radius, power 1", {{{0, 0, 0}, {4, 0, 0}, 10, 1}}, {5, 0, 0}, 0.5f, {2, 0, 0}},
      {"half its radius, power 2", {{{0, 0, 0}, {4, 0, 0}, 10, 2}}, {0, 5, 0}, 0.25f, {1, 0, 0}},
      {"on the rim", {{{0, 0, 0}, {4, 0, 0}, 10, 1}}, {0, 0, 10}, 0, {}},
      {"beyond the rim", {{{0, 0, 0}, {4, 0, 0}, 10, 1}}, {0, 0, 11}, 0, {}},
      {"two at their centres: averaged", {{{0, 0, 0}, {4, 0, 0}, 10, 1}, {{0, 0, 0}, {0, 0, 2}, 10, 1}}, {0, 0, 0}, 1,
       {2, 0, 1}},
      {"two partly: summed under 1", {{{0, 0, 0}, {4, 0, 0}, 10, 1}, {{10, 0, 0}, {0, 0, 4}, 10, 1}}, {2, 0, 0}, 1,
       {3.2f / 1.0f, 0, 0.8f}},
      {"one near, one out of reach", {{{0, 0, 0}, {4, 0, 0}, 4, 1}, {{8, 0, 0}, {0, 0, 4}, 4, 1}}, {3, 0, 0}, 0.25f,
       {1, 0, 0}},
      {"a current without reach", {{{0, 0, 0}, {4, 0, 0}, 0, 1}}, {0, 0, 0}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<engine::Object*> made;
    for (const Spot& s : c.currents) {
      engine::Object& o = engine.CreateObject("Current");
      o.SetActive(false);
      o.GetTransform().SetPosition(s.position);
      Current& cur = o.AddComponent<Current>();
      cur.flow = s.flow;
      cur.radius = s.radius;
      cur.power = s.power;
      o.SetActive(true);
      made.push_back(&o);
    }
    float w = -1;
    const Vector3 flow = Current::Sample(c.point, w);
    EXPECT_NEAR(w, c.weight, 1e-5f);
    ExpectNear(flow, c.flow, 1e-5f);
    for (engine::Object* o : made) o->SetActive(false);
    EXPECT_TRUE(Current::all.empty());
  }
}

TEST_F(Water, ACurrentThatGoesStopsCountingAndItsFlowTurnsWithIt) {
  engine::Object& o = engine.CreateObject("Current");
  o.SetActive(false);
  o.GetTransform().SetRotation(engine::Quaternion::Euler({0, 90, 0}));  // +x becomes -z
  o.AddComponent<Current>().flow = {1, 0, 0};
  o.SetActive(true);
  float w = 0;
  ExpectNear(Current::Sample({}, w), Vector3(0, 0, -1), 1e-5f);
  EXPECT_FLOAT_EQ(w, 1);
  Current::Sample({}, w);  // sampled again: from the cached copy
  o.SetActive(false);
  ExpectNear(Current::Sample({}, w), Vector3::zero(), 1e-6f);
  EXPECT_FLOAT_EQ(w, 0);
}

}  // namespace
