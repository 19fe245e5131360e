// The tube renderer: its topology, the level of detail from the nearest local figure, and when a
// frame rebuilds the vertices.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "mechanisms/RopeRender.h"
#include "tests/mechanisms/MechanismsFixture.h"

namespace mechanisms_test {
namespace {

using engine::Vector3;

/// A straight line along +X from 0 to `length`, dirty when told.
class LineRender : public RopeRender {
 public:
  float length = 10.0f;
  int reads = 0;
  bool moved = false;
  void GetPoint(float dist, Vector3& pos, Vector3& normal, Vector3& binormal) override {
    pos = Vector3(dist * length, 0, 0);
    normal = Vector3(0, 1, 0);
    binormal = Vector3(0, 0, 1);
  }
  void CheckDirty() override {
    if (moved) isDirty = true;
  }
  void ReadData() override { ++reads; }
};

class RopeRenderTest : public MechanismsFixture {
 protected:
  LineRender& Make() {
    engine::Object& o = engine.CreateObject("tube");
    o.AddComponent<engine::MeshFilter>();
    return o.AddComponent<LineRender>();
  }
};

TEST_F(RopeRenderTest, DefaultsGiveTheFullTopology) {
  LineRender& r = Make();
  ASSERT_TRUE(r.mesh);
  EXPECT_EQ(r.mesh->Name(), "rope tube");
  EXPECT_EQ(r.meshVerts.size(), 138u);
  EXPECT_EQ(r.mesh->VertexCount(), 138u);
  EXPECT_EQ(r.triangles.size(), 744u);
  // The first side quad and both caps, as laid out.
  EXPECT_EQ(std::vector<int>(r.triangles.begin(), r.triangles.begin() + 6), (std::vector<int>{0, 1, 6, 6, 1, 7}));
  const size_t caps = 2u * 6u * 20u * 3u;
  EXPECT_EQ(std::vector<int>(r.triangles.begin() + caps, r.triangles.begin() + caps + 3), (std::vector<int>{126, 128, 127}));
  EXPECT_EQ(std::vector<int>(r.triangles.end() - 3, r.triangles.end()), (std::vector<int>{132, 136, 137}));
  for (int i : r.triangles) EXPECT_LT(i, 138);
  ASSERT_EQ(r.rotatedRadius.size(), 6u);
  EXPECT_NEAR(r.rotatedRadius[0].x, 0.1f, 1e-6f);
  EXPECT_NEAR(r.rotatedRadius[1].x, 0.05f, 1e-6f);
  EXPECT_NEAR(r.rotatedRadius[1].y, 0.0866025f, 1e-6f);
}

TEST_F(RopeRenderTest, OtherSizesFollowTheFormulaAndBadOnesAreRaised) {
  struct Case {
    int sections, around;
    size_t verts, indices;
  };
  // Fewer than three around or one section along would leave no tube (or read past the rings).
  const Case cases[] = {{5, 4, 4u * 8u, 6u * 4u * 6u - 12u}, {1, 3, 3u * 4u, 6u * 3u * 2u - 12u}, {0, 1, 3u * 4u, 6u * 3u * 2u - 12u}};
  for (const Case& c : cases) {
    engine::Object& o = engine.CreateObject("tube");
    o.SetActive(false);
    auto& r = o.AddComponent<LineRender>();
    r.meshSegments = c.sections;
    r.segmentsAround = c.around;
    o.SetActive(true);
    EXPECT_EQ(r.meshVerts.size(), c.verts) << c.sections << " x " << c.around;
    EXPECT_EQ(r.triangles.size(), c.indices) << c.sections << " x " << c.around;
    EXPECT_EQ(r.rotatedRadius.size(), static_cast<size_t>(r.segmentsAround));
    r.ForceUpdate();
    r.AfterFrameTick();
    EXPECT_NEAR(r.meshVerts.back().x, 10.0f, 1e-5f);
  }
}

TEST_F(RopeRenderTest, LevelOfDetailFollowsTheNearestLocalFigure) {
  LineRender& r = Make();  // middle at (5, 0, 0)
  struct Case {
    std::vector<Vector3> figures;
    float lod;
    int rings;
  };
  const Case cases[] = {
      {{}, 5.0f, 4},
      {{Vector3(5, 5, 0)}, 1.0f, 20},
      {{Vector3(5, 20, 0)}, 1.0f + 4.0f * 300.0f / 900.0f, 8},
      {{Vector3(5, 40, 0)}, 5.0f, 4},
      {{Vector3(5, 40, 0), Vector3(5, 0, 5)}, 1.0f, 20},
      {{Vector3(5, 0, 10)}, 1.0f, 20},
  };
  for (const Case& c : cases) {
    figures = c.figures;
    const float lod = r.GetLod();
    EXPECT_NEAR(lod, c.lod, 1e-5f) << c.figures.size();
    EXPECT_EQ(r.RingCount(lod), c.rings);
  }
  // The object's transform places the middle in the world.
  r.GetTransform().SetPosition(Vector3(0, 100, 0));
  figures = {Vector3(5, 100, 0)};
  EXPECT_FLOAT_EQ(r.GetLod(), 1.0f);
}

TEST_F(RopeRenderTest, TheFirstFrameDrawsTheTubeUnseen) {
  // Until a mesh is drawn no camera sees the renderer, so the first rebuild cannot wait for it.
  LineRender& r = Make();
  EXPECT_TRUE(r.forceUpdate);
  r.AfterFrameTick();
  EXPECT_EQ(r.reads, 1);
  EXPECT_EQ(r.filter.Get()->SharedMesh(), r.mesh);
  EXPECT_NEAR(r.mesh->GetBounds().size().x, 10.0f, 1e-4f);
}

TEST_F(RopeRenderTest, RebuildsOnlyWhenVisibleAndDirtyOrForced) {
  LineRender& r = Make();
  r.AfterFrameTick();  // the first draw
  struct Case {
    bool visible, moved, force;
    bool rebuilt;
  };
  const Case cases[] = {
      {false, false, false, false}, {true, false, false, false}, {false, true, false, false},
      {true, true, false, true},    {false, false, true, true},
  };
  for (const Case& c : cases) {
    r.reads = 0;
    r.isDirty = false;
    r.forceUpdate = c.force;
    if (c.visible) r.OnRendererVisible(); else r.OnRendererHidden();
    r.moved = c.moved;
    r.AfterFrameTick();
    EXPECT_EQ(r.reads, c.rebuilt ? 1 : 0) << c.visible << c.moved << c.force;
    EXPECT_FALSE(r.forceUpdate);
    if (c.rebuilt) {
      EXPECT_FALSE(r.isDirty);
    }
  }
  // A dirty, hidden tube stays dirty until it is seen.
  r.OnRendererHidden();
  r.moved = true;
  r.AfterFrameTick();
  EXPECT_TRUE(r.isDirty);
}

TEST_F(RopeRenderTest, CoarseRingsSpreadOverTheLineAndTheRestCollapse) {
  LineRender& r = Make();
  figures = {Vector3(5, 40, 0)};  // lod 5: 4 sections
  r.ForceUpdate();
  r.AfterFrameTick();
  std::set<float> xs;
  for (int k = 0; k <= 20; ++k) xs.insert(r.meshVerts[static_cast<size_t>(k * 6)].x);
  EXPECT_EQ(xs, (std::set<float>{0.0f, 2.5f, 5.0f, 7.5f, 10.0f}));
  for (int k = 5; k <= 20; ++k) EXPECT_EQ(r.meshVerts[static_cast<size_t>(k * 6 + 3)], r.meshVerts[4 * 6 + 3]) << k;
  // Caps repeat the two ends.
  EXPECT_EQ(r.meshVerts[21 * 6 + 2], r.meshVerts[2]);
  EXPECT_EQ(r.meshVerts[22 * 6 + 2], r.meshVerts[20 * 6 + 2]);
  // A ring's vertices sit on the circle of the radius around the line.
  EXPECT_NEAR(r.meshVerts[0].y, 0.1f, 1e-6f);
  EXPECT_NEAR(r.meshVerts[3].y, -0.1f, 1e-6f);
  EXPECT_EQ(r.filter.Get()->SharedMesh(), r.mesh);
  EXPECT_EQ(r.mesh->Vertices(), r.meshVerts);

  figures = {Vector3(5, 1, 0)};  // full detail: 21 distinct rings
  r.ForceUpdate();
  r.AfterFrameTick();
  xs.clear();
  for (int k = 0; k <= 20; ++k) xs.insert(r.meshVerts[static_cast<size_t>(k * 6)].x);
  EXPECT_EQ(xs.size(), 21u);
}

TEST_F(RopeRenderTest, TheBaseAloneDrawsEverythingAtTheOrigin) {
  engine::Object& o = engine.CreateObject("plain");
  auto& r = o.AddComponent<RopeRender>();
  r.AfterFrameTick();  // the first draw
  r.OnRendererVisible();
  r.meshVerts.assign(r.meshVerts.size(), Vector3(1, 1, 1));
  r.AfterFrameTick();
  EXPECT_FALSE(r.isDirty);
  EXPECT_EQ(r.meshVerts.front(), Vector3(1, 1, 1));  // never dirty of itself
  r.ForceUpdate();
  r.AfterFrameTick();
  for (const Vector3& v : r.meshVerts) EXPECT_EQ(v, Vector3::zero());
}

}  // namespace
}  // namespace mechanisms_test
