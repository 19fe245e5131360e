// The cut of a plate into shards, step by step: how many sites, where they fall, the prisms and
// their weights. Host and clients rely on every number here being a function of the record.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "destruction/ShardLayout.h"
#include "destruction/VoronoiCells.h"

using engine::Vector2;
using engine::Vector3;

TEST(ShardLayout, SiteCountFollowsTheFaceAreaAndHalvesWhenNetworked) {
  struct Case {
    float sx, sy;
    bool networked;
    int sites;
  } cases[] = {
      {1, 1, false, 5},     {3, 3, false, 15},   {1, 1, true, 2},   {3, 3, true, 7},
      {2, 2, false, 8},     {1.9f, 1.9f, false, 7},  // 7.22 truncated
      {0.1f, 0.1f, false, 5}, {10, 10, false, 15}, {2, 2, true, 4},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShardLayout::SiteCount(c.sx, c.sy, c.networked), c.sites) << c.sx << " x " << c.sy << " net " << c.networked;
}

TEST(ShardLayout, HalfTheSitesSpreadAndTheRestCloseToTheImpact) {
  struct Case {
    float sx, sy;
    Vector2 c;
    int n;
  } cases[] = {{2, 2, {0.3f, -0.2f}, 8}, {3, 1, {1.5f, 0.5f}, 5}, {1, 1, {-0.5f, -0.5f}, 15}, {4, 4, {0, 0}, 7}};
  for (const Case& c : cases) {
    engine::Random rng(77);
    std::vector<float> xs, ys;
    ASSERT_TRUE(ShardLayout::PlaceSites(rng, c.sx, c.sy, c.c, c.n, xs, ys));
    ASSERT_EQ(xs.size(), static_cast<size_t>(c.n));
    ASSERT_EQ(ys.size(), static_cast<size_t>(c.n));
    const float radius = std::min(c.sx, c.sy) / 4;
    for (int i = 0; i < c.n; ++i) {
      EXPECT_LE(std::fabs(xs[i]), c.sx / 2);
      EXPECT_LE(std::fabs(ys[i]), c.sy / 2);
      if (i >= c.n / 2) {
        EXPECT_LE((Vector2(xs[i], ys[i]) - c.c).Magnitude(), radius * 1.0001f) << "site " << i;
      }
    }
    // The same generator state gives the same sites.
    engine::Random again(77);
    std::vector<float> xs2, ys2;
    ShardLayout::PlaceSites(again, c.sx, c.sy, c.c, c.n, xs2, ys2);
    EXPECT_EQ(xs, xs2);
    EXPECT_EQ(ys, ys2);
  }
}

TEST(ShardLayout, TheSpreadSitesAreDrawnXThenYFromTheGenerator) {
  engine::Random rng(5), ref(5);
  std::vector<float> xs, ys;
  ASSERT_TRUE(ShardLayout::PlaceSites(rng, 2, 3, {0, 0}, 4, xs, ys));
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(xs[i], ref.Range(-1.0f, 1.0f));
    EXPECT_EQ(ys[i], ref.Range(-1.5f, 1.5f));
  }
}

TEST(ShardLayout, AnImpactTooFarOutsideGivesUpAfterTheDrawCap) {
  // The disc (radius 0.25) lies wholly outside the 1 x 1 face: every candidate fails.
  engine::Random rng(3);
  std::vector<float> xs{9}, ys{9};
  EXPECT_FALSE(ShardLayout::PlaceSites(rng, 1, 1, {2, 0}, 5, xs, ys));
  EXPECT_TRUE(xs.empty());
  EXPECT_TRUE(ys.empty());
  // It stopped at the cap: exactly 2 spread sites (4 floats) and 1001 disc points were drawn.
  engine::Random ref(3);
  for (int i = 0; i < 4; ++i) ref.Value();
  for (int i = 0; i < ShardLayout::kMaxNearDraws; ++i) ref.InsideUnitCircle();
  EXPECT_EQ(rng.GetState(), ref.GetState());
}

TEST(ShardLayout, AnImpactInACornerStillPlacesItsSites) {
  engine::Random rng(11);
  std::vector<float> xs, ys;
  EXPECT_TRUE(ShardLayout::PlaceSites(rng, 1, 1, {0.5f, 0.5f}, 15, xs, ys));
  EXPECT_EQ(xs.size(), 15u);
}

TEST(ShardLayout, PrismHasSixVerticesPerCornerAndFlatFaces) {
  const ShatterPlane plane{ShatterAxis::Z, 1};
  for (int k : {3, 4, 6}) {
    std::vector<Vector2> outline;
    for (int i = 0; i < k; ++i) {
      const float a = -6.2831853f * i / k;  // falling angle
      outline.push_back({std::sin(a), std::cos(a)});
    }
    const ShardLayout::Prism p = ShardLayout::BuildPrism(outline, 0.2f, plane);
    ASSERT_EQ(p.vertices.size(), static_cast<size_t>(6 * k));
    ASSERT_EQ(p.triangles.size(), static_cast<size_t>(12 * k - 12));
    for (int i = 0; i < k; ++i) {
      for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(p.vertices[6 * i + c], Vector3(outline[i].x, outline[i].y, -0.1f));
        EXPECT_EQ(p.vertices[6 * i + 3 + c], Vector3(outline[i].x, outline[i].y, 0.1f));
      }
    }
    for (int idx : p.triangles) {
      EXPECT_GE(idx, 0);
      EXPECT_LT(idx, 6 * k);
    }
    // Side of corners 0 and 1, then the first fan triangle of each face.
    EXPECT_EQ(std::vector<int>(p.triangles.begin(), p.triangles.begin() + 6), (std::vector<int>{3, 0, 10, 10, 0, 7}));
    EXPECT_EQ(std::vector<int>(p.triangles.begin() + 6 * k, p.triangles.begin() + 6 * k + 3), (std::vector<int>{2, 14, 8}));
    EXPECT_EQ(std::vector<int>(p.triangles.begin() + 9 * k - 6, p.triangles.begin() + 9 * k - 3),
              (std::vector<int>{5, 11, 17}));
    // The closing side wraps to corner 0.
    EXPECT_EQ(p.triangles[6 * (k - 1) + 2], 4);
  }
  // The plane maps the thickness onto the plate's own axis.
  const ShardLayout::Prism x = ShardLayout::BuildPrism(std::vector<Vector2>{{1, 2}, {3, 4}, {5, 6}}, 0.5f,
                                                       ShatterPlane{ShatterAxis::X, 2});
  EXPECT_EQ(x.vertices[0], Vector3(-0.125f, 0.5f, 1));
  EXPECT_TRUE(ShardLayout::BuildPrism(std::vector<Vector2>{{1, 2}, {3, 4}}, 1, plane).vertices.empty());
}

TEST(ShardLayout, AreaMassAndPitch) {
  const std::vector<Vector2> square{{1, -1}, {1, 1}, {-1, 1}, {-1, -1}};  // by falling angle
  EXPECT_FLOAT_EQ(ShardLayout::Area(square), 4.0f);
  struct Case {
    float density, area;
    bool networked;
    float mass, pitch;
  } cases[] = {
      {25, 4, false, 100, 0.9f}, {25, 4, true, 60, 0.9f},   {1, 1, false, 4, 1.1f},
      {10, 0.9f, false, 9, 1.1f}, {100, 0.1f, true, 6, 1.1f}, {0, 3, false, 4, 1.1f},
  };
  for (const Case& c : cases) {
    const float m = ShardLayout::ShardMass(c.density, c.area, c.networked);
    EXPECT_FLOAT_EQ(m, c.mass) << c.density << " x " << c.area;
    EXPECT_FLOAT_EQ(ShardLayout::ShardPitch(m), c.pitch) << m;
  }
  EXPECT_FLOAT_EQ(ShardLayout::ShardPitch(10), 1.0f);
  EXPECT_FLOAT_EQ(ShardLayout::ShardPitch(10.5f), 10.0f / 10.5f);
}

TEST(ShardLayout, InsetPullsCornersInAndZeroLeavesThem) {
  std::vector<Vector2> square{{1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
  auto same = square;
  ShardLayout::Inset(same, 0);
  EXPECT_EQ(same, square);
  ShardLayout::Inset(same, -1);
  EXPECT_EQ(same, square);
  ShardLayout::Inset(square, std::sqrt(2.0f) * 0.1f);
  EXPECT_NEAR(square[0].x, 0.9f, 1e-5f);
  EXPECT_NEAR(square[0].y, -0.9f, 1e-5f);
  EXPECT_NEAR(square[2].x, -0.9f, 1e-5f);
  EXPECT_NEAR(square[2].y, 0.9f, 1e-5f);
}

TEST(ShardLayout, CellsOfPlacedSitesCoverTheFace) {
  // Sites closer than the diagram's minimum distance (0.1) share no edge and leave a gap, so
  // only layouts without such a pair are held to a full cover.
  int checked = 0;
  for (uint32_t seed = 0; seed < 60; ++seed) {
    engine::Random rng(seed);
    std::vector<float> xs, ys;
    ASSERT_TRUE(ShardLayout::PlaceSites(rng, 3, 2, {0.5f, 0.2f}, 12, xs, ys));
    float closest = INFINITY;
    for (size_t i = 0; i < xs.size(); ++i)
      for (size_t j = i + 1; j < xs.size(); ++j)
        closest = std::min(closest, (Vector2(xs[i], ys[i]) - Vector2(xs[j], ys[j])).Magnitude());
    if (closest < 0.15f) continue;
    ++checked;
    const auto lists = VoronoiCells::GatherPoints(xs, ys, 3, 2);
    float total = 0;
    for (const auto& l : lists) {
      if (l.size() < 3) continue;
      total += ShardLayout::Area(VoronoiCells::Outline(l, true));
    }
    EXPECT_NEAR(total, 6.0f, 1e-3f) << "seed " << seed;
  }
  EXPECT_GE(checked, 5);
}
