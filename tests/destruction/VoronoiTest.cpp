// The Voronoi diagram: exact edge lists of small site sets, the Voronoi property on scattered
// sites, and bit-identical output (the golden hashes fail when a compiler flag changes the
// floating-point result, for example by fusing multiply-adds).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <algorithm>
#include <limits>
#include <vector>

#include "destruction/Voronoi.h"

namespace {

uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

bool SameBits(const GraphEdge& a, const GraphEdge& b) {
  return Bits(a.x1) == Bits(b.x1) && Bits(a.y1) == Bits(b.y1) && Bits(a.x2) == Bits(b.x2) &&
         Bits(a.y2) == Bits(b.y2) && a.site1 == b.site1 && a.site2 == b.site2;
}

std::string Show(const GraphEdge& g) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "{%a, %a, %a, %a, %d, %d}", g.x1, g.y1, g.x2, g.y2, g.site1, g.site2);
  return buf;
}

/// FNV-1a over the bits of every edge, in order.
uint64_t Hash(const std::vector<GraphEdge>& edges) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](uint32_t v) {
    for (int i = 0; i < 4; ++i) {
      h ^= (v >> (8 * i)) & 0xffu;
      h *= 1099511628211ull;
    }
  };
  for (const GraphEdge& g : edges) {
    mix(Bits(g.x1));
    mix(Bits(g.y1));
    mix(Bits(g.x2));
    mix(Bits(g.y2));
    mix(static_cast<uint32_t>(g.site1));
    mix(static_cast<uint32_t>(g.site2));
  }
  return h;
}

/// Scattered sites from a fixed integer generator (xorshift32), so the goldens depend on
/// nothing but the diagram.
struct Sites {
  std::vector<float> x, y;
};
Sites Scatter(int n, uint32_t seed, float size) {
  Sites s;
  uint32_t r = seed;
  auto next = [&r] {
    r ^= r << 13;
    r ^= r >> 17;
    r ^= r << 5;
    return static_cast<float>(r >> 8) * (1.0f / 16777216.0f);
  };
  for (int i = 0; i < n; ++i) {
    s.x.push_back(next() * size);
    s.y.push_back(next() * size);
  }
  return s;
}

struct Border {
  float minX, maxX, minY, maxY;
};

std::vector<GraphEdge> Diagram(const std::vector<float>& x, const std::vector<float>& y, Border b) {
  Voronoi v(0.1f);
  return v.generateVoronoi(x, y, b.minX, b.maxX, b.minY, b.maxY);
}

struct GoldenCase {
  const char* name;
  std::vector<float> x, y;
  Border border;
  std::vector<GraphEdge> edges;
};

TEST(Voronoi, GoldenEdgeListsOfSmallSiteSets) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const GoldenCase cases[] = {
      // The perpendicular bisector, once for each of its two open halves, lower site first.
      {"two sites", {0, 2}, {0, 0}, {-4, 4, -4, 4},
       {{0x1p+0f, -0x1p+2f, 0x1p+0f, 0x1p+2f, 0, 1}, {0x1p+0f, -0x1p+2f, 0x1p+0f, 0x1p+2f, 0, 1}}},
      {"two sites on a slant", {1, 3}, {1, 2}, {0, 4, 0, 4},
       {{0x1.6p+1f, 0x0p+0f, 0x1.8p-1f, 0x1p+2f, 0, 1}, {0x1.6p+1f, 0x0p+0f, 0x1.8p-1f, 0x1p+2f, 0, 1}}},
      // The two axes through the centre, and a zero-length edge there between opposite corners.
      {"square corners", {0, 2, 0, 2}, {0, 0, 2, 2}, {-1, 3, -1, 3},
       {{0x1p+0f, 0x1p+0f, 0x1p+0f, 0x1p+0f, 0, 3},
        {-0x1p+0f, 0x1p+0f, 0x1p+0f, 0x1p+0f, 0, 2},
        {0x1p+0f, 0x1p+0f, 0x1p+0f, 0x1.8p+1f, 2, 3},
        {0x1p+0f, 0x1p+0f, 0x1.8p+1f, 0x1p+0f, 1, 3},
        {0x1p+0f, -0x1p+0f, 0x1p+0f, 0x1p+0f, 0, 1}}},
      // One y for all: no extent in y, the queue's bucket quotients are not finite numbers.
      {"colinear sites on one y", {0, 1, 2, 3}, {5, 5, 5, 5}, {-1, 4, 0, 10},
       {{0x1p-1f, 0x0p+0f, 0x1p-1f, 0x1.4p+3f, 0, 1},
        {0x1.8p+0f, 0x0p+0f, 0x1.8p+0f, 0x1.4p+3f, 1, 2},
        {0x1.4p+1f, 0x0p+0f, 0x1.4p+1f, 0x1.4p+3f, 2, 3},
        {0x1.4p+1f, 0x0p+0f, 0x1.4p+1f, 0x1.4p+3f, 2, 3},
        {0x1.8p+0f, 0x0p+0f, 0x1.8p+0f, 0x1.4p+3f, 1, 2},
        {0x1p-1f, 0x0p+0f, 0x1p-1f, 0x1.4p+3f, 0, 1}}},
      {"colinear sites on one x", {1, 1, 1}, {0, 1, 2}, {0, 2, -1, 3},
       {{0x0p+0f, 0x1p-1f, 0x1p+1f, 0x1p-1f, 0, 1},
        {0x0p+0f, 0x1.8p+0f, 0x1p+1f, 0x1.8p+0f, 1, 2},
        {0x0p+0f, 0x1.8p+0f, 0x1p+1f, 0x1.8p+0f, 1, 2},
        {0x0p+0f, 0x1p-1f, 0x1p+1f, 0x1p-1f, 0, 1}}},
      {"colinear sites on a diagonal", {0, 1, 2}, {0, 1, 2}, {-1, 3, -1, 3},
       {{0x1p+1f, -0x1p+0f, -0x1p+0f, 0x1p+1f, 0, 1},
        {0x1.8p+1f, 0x0p+0f, 0x0p+0f, 0x1.8p+1f, 1, 2},
        {0x1.8p+1f, 0x0p+0f, 0x0p+0f, 0x1.8p+1f, 1, 2},
        {0x1p+1f, -0x1p+0f, -0x1p+0f, 0x1p+1f, 0, 1}}},
      // Sites 0 and 1 are closer than 0.1: the side between them is missing.
      {"nearly equal sites", {1, 1.05f, 3}, {1, 1, 2}, {0, 4, 0, 4},
       {{0x1.066666p+0f, 0x1.b9999ap+1f, 0x1.8p-1f, 0x1p+2f, 0, 2},
        {0x1.65a95ap+1f, 0x0p+0f, 0x1.066666p+0f, 0x1.b9999ap+1f, 1, 2}}},
      // The bisector x = 5 of sites 0 and 1 lies outside and is dropped; so is the edge of 1
      // and 2; the edge of 0 and 2 ends on the border.
      {"edges leaving the bounds", {0, 10, 0}, {0, 0, 1}, {0, 4, 0, 4},
       {{0x0p+0f, 0x1p-1f, 0x1p+2f, 0x1p-1f, 0, 2}}},
      {"border given the other way round", {0, 10, 0}, {0, 0, 1}, {4, 0, 4, 0},
       {{0x0p+0f, 0x1p-1f, 0x1p+2f, 0x1p-1f, 0, 2}}},
      {"a triangle", {0, 4, 2}, {0, 0, 3}, {-2, 6, -2, 5},
       {{-0x1p+1f, 0x1.cp+1f, 0x1p+1f, 0x1.aaaaacp-1f, 0, 2},
        {0x1p+1f, 0x1.aaaaacp-1f, 0x1.8p+2f, 0x1.cp+1f, 1, 2},
        {0x1p+1f, -0x1p+1f, 0x1p+1f, 0x1.aaaaacp-1f, 0, 1}}},
      // Site 2 repeats site 0 exactly: it takes no part, and the rest is the triangle of 0, 1, 3.
      {"a repeated site", {1, 3, 1, 2}, {1, 1, 1, 3}, {0, 4, 0, 4},
       {{0x0p+0f, 0x1.6p+1f, 0x1p+1f, 0x1.cp+0f, 0, 3},
        {0x1p+1f, 0x1.cp+0f, 0x1p+2f, 0x1.6p+1f, 1, 3},
        {0x1p+1f, 0x0p+0f, 0x1p+1f, 0x1.cp+0f, 0, 1}}},
      // Sites without a finite place take no part; the others keep their input numbers.
      {"sites that are not finite", {1, nan, 3, inf}, {1, 2, 1, 0}, {0, 4, 0, 4},
       {{0x1p+1f, 0x0p+0f, 0x1p+1f, 0x1p+2f, 0, 2}, {0x1p+1f, 0x0p+0f, 0x1p+1f, 0x1p+2f, 0, 2}}},
      {"one site", {1}, {1}, {0, 2, 0, 2}, {}},
      {"no sites", {}, {}, {0, 2, 0, 2}, {}},
  };
  for (const GoldenCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<GraphEdge> got = Diagram(c.x, c.y, c.border);
    ASSERT_EQ(got.size(), c.edges.size());
    for (size_t i = 0; i < got.size(); ++i)
      EXPECT_TRUE(SameBits(got[i], c.edges[i])) << "edge " << i << ": got " << Show(got[i]) << ", want " << Show(c.edges[i]);
  }
}

TEST(Voronoi, EdgesSeparateTheirTwoSitesAndNoOther) {
  // Each reported point of an edge is as far from its two sites as from each other and not
  // nearer to any third site, and lies on the border rectangle or inside it. Edges of zero
  // length (the clip of an edge lying beyond a border, or the centre of four cocircular sites)
  // are no side of a cell; the callers skip them, and so does this check.
  const Border b{0, 10, 0, 10};
  for (int n : {3, 10, 50, 300}) {
    Sites s = Scatter(n, 777u + static_cast<uint32_t>(n), 10.0f);
    std::vector<GraphEdge> edges = Diagram(s.x, s.y, b);
    ASSERT_FALSE(edges.empty());
    auto d = [&s](float px, float py, int i) { return std::hypot(px - s.x[i], py - s.y[i]); };
    for (const GraphEdge& g : edges) {
      SCOPED_TRACE(testing::Message() << n << " sites, edge " << Show(g));
      ASSERT_TRUE(g.site1 >= 0 && g.site1 < n && g.site2 >= 0 && g.site2 < n && g.site1 != g.site2);
      if (g.x1 == g.x2 && g.y1 == g.y2) continue;
      for (float t : {0.0f, 0.5f, 1.0f}) {
        float px = g.x1 + (g.x2 - g.x1) * t, py = g.y1 + (g.y2 - g.y1) * t;
        EXPECT_GE(px, b.minX - 1e-3f);
        EXPECT_LE(px, b.maxX + 1e-3f);
        EXPECT_GE(py, b.minY - 1e-3f);
        EXPECT_LE(py, b.maxY + 1e-3f);
        float d1 = d(px, py, g.site1), d2 = d(px, py, g.site2);
        EXPECT_NEAR(d1, d2, 2e-3f);
        for (int k = 0; k < n; ++k) EXPECT_GE(d(px, py, k), d1 - 2e-3f) << "site " << k << " is nearer";
      }
    }
    // And no side is missing: wherever two sites (0.1 or more apart) share a stretch of
    // bisector inside the border, found by brute force, an edge names them.
    std::vector<std::vector<bool>> named(n, std::vector<bool>(n, false));
    for (const GraphEdge& g : edges) named[g.site1][g.site2] = named[g.site2][g.site1] = true;
    for (int i = 0; i < n; ++i) {
      for (int j = i + 1; j < n; ++j) {
        double xi = s.x[i], yi = s.y[i], xj = s.x[j], yj = s.y[j];
        if (std::hypot(xj - xi, yj - yi) < 0.1) continue;
        // Points m + t (dx, dy) of the bisector nearer to i (and j) than to any other site.
        double mx = (xi + xj) / 2, my = (yi + yj) / 2, dx = -(yj - yi), dy = xj - xi;
        double lo = -1e9, hi = 1e9;
        auto keep = [&lo, &hi](double coef, double rhs) {  // coef t <= rhs
          if (coef > 1e-12) hi = std::min(hi, rhs / coef);
          else if (coef < -1e-12) lo = std::max(lo, rhs / coef);
          else if (rhs < 0) hi = lo - 1;
        };
        for (int k = 0; k < n; ++k) {
          if (k == i || k == j) continue;
          double ax = s.x[k] - xi, ay = s.y[k] - yi;
          double rhs = (double(s.x[k]) * s.x[k] + double(s.y[k]) * s.y[k] - xi * xi - yi * yi) / 2 - (mx * ax + my * ay);
          keep(dx * ax + dy * ay, rhs);
        }
        keep(dx, b.maxX - mx);
        keep(-dx, mx - b.minX);
        keep(dy, b.maxY - my);
        keep(-dy, my - b.minY);
        if ((hi - lo) * std::hypot(dx, dy) > 1e-3) {
          EXPECT_TRUE(named[i][j]) << n << " sites: no edge between sites " << i << " and " << j;
        }
      }
    }
  }
}

TEST(Voronoi, SameInputGivesBitIdenticalOutput) {
  Sites s = Scatter(400, 99u, 7.0f);
  std::vector<GraphEdge> first = Diagram(s.x, s.y, {0, 7, 0, 7});
  std::vector<GraphEdge> second = Diagram(s.x, s.y, {0, 7, 0, 7});
  Voronoi reused(0.1f);
  reused.generateVoronoi(s.x, s.y, 0, 7, 0, 7);
  std::vector<GraphEdge> third = reused.generateVoronoi(s.x, s.y, 0, 7, 0, 7);
  ASSERT_EQ(first.size(), second.size());
  ASSERT_EQ(first.size(), third.size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_TRUE(SameBits(first[i], second[i])) << i;
    EXPECT_TRUE(SameBits(first[i], third[i])) << i;
  }
}

TEST(Voronoi, GoldenHashesOfScatteredSites) {
  // Recorded from this build (no contraction, no fast-math). A different result means peers
  // built differently would cut different shards.
  struct Case { int n; uint32_t seed; float size; size_t edges; uint64_t hash; };
  const Case cases[] = {
      {20, 1u, 4.0f, 50, 0xfe8e7b4c67a16974ull},
      {200, 2u, 10.0f, 578, 0x62d692ed6d3421feull},
      {1000, 3u, 40.0f, 2968, 0x734deea838ceebe7ull},
      {300, 4u, 1.0f, 173, 0x42d6b1b0c6e25cf1ull},  // crowded: many sides between sites closer than 0.1 are left out
  };
  for (const Case& c : cases) {
    Sites s = Scatter(c.n, c.seed, c.size);
    std::vector<GraphEdge> edges = Diagram(s.x, s.y, {0, c.size, 0, c.size});
    EXPECT_EQ(edges.size(), c.edges) << c.n << " sites";
    EXPECT_EQ(Hash(edges), c.hash) << c.n << " sites: 0x" << std::hex << Hash(edges);
  }
}

TEST(Voronoi, GoldenHashesOfDegenerateGridSites) {
  // Sites on a grid of 0.125 in [0, 8): many share a row or a column, many lie on one circle,
  // which is where the sweep's double-precision steps (the slow above-the-edge test) decide.
  // Each set below changes when one of those steps is computed in float instead; only about
  // one grid set in two hundred does, so these were picked from 20,000.
  struct Case { uint32_t seed; size_t edges; uint64_t hash; };
  const Case cases[] = {
      {1552u, 102, 0x4feaac71f580f495ull},
      {1870u, 61, 0xe06cbf44f1401accull},
      {4288u, 94, 0xa8194ac55f0fb605ull},
      {4883u, 105, 0x4243d401842b2da8ull},
      {7171u, 88, 0xa17582cdf8dc935eull},
      {7274u, 67, 0x06c18efbff6405fdull},
      {9634u, 42, 0x176d9fa8b1d1a0ccull},
      {10231u, 57, 0x2c51dc697a12d530ull},
      {140u, 86, 0x17eea185ff3e9ba6ull},
      {508u, 83, 0x423311777f6cfa8bull},
      {1932u, 28, 0xb20cd240318d4c61ull},
      {2161u, 44, 0x36b664e05225a89aull},
      {1721u, 57, 0x8e4dba33f73493e1ull},
      {1540u, 68, 0xf864438bd6de0856ull},
      {178u, 90, 0x6a34ffcc360043eeull},
      {1502u, 66, 0xe2a16fa08c87e34bull},
      {1762u, 65, 0x3b43eb6e214756f6ull},
      {4712u, 41, 0x32388d4f5332774full},
      {5533u, 58, 0x25b8bccd59505b58ull},
      {11521u, 45, 0xb2ba4150b8e5a36eull},
  };
  for (const Case& c : cases) {
    const int n = 4 + static_cast<int>(c.seed % 37);
    uint32_t r = c.seed * 2654435761u + 1;
    auto next = [&r] {
      r ^= r << 13;
      r ^= r >> 17;
      r ^= r << 5;
      return r;
    };
    std::vector<float> x, y;
    for (int i = 0; i < n; ++i) {
      x.push_back(static_cast<float>(next() >> 26) * 0.125f);
      y.push_back(static_cast<float>(next() >> 26) * 0.125f);
    }
    std::vector<GraphEdge> edges = Diagram(x, y, {0, 8, 0, 8});
    EXPECT_EQ(edges.size(), c.edges) << "seed " << c.seed;
    EXPECT_EQ(Hash(edges), c.hash) << "seed " << c.seed << ": 0x" << std::hex << Hash(edges);
  }
}

TEST(Voronoi, TooFewYValuesIsRefused) {
  Voronoi v(0.1f);
  std::vector<float> x{0, 1, 2}, y{0, 1};
  EXPECT_THROW(v.generateVoronoi(x, y, 0, 2, 0, 2), std::invalid_argument);
}

}  // namespace
