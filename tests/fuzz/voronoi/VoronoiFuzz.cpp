// Random site sets for the Voronoi diagram. The first byte picks the form of the rest:
// even - raw floats: the border (four floats), then x, y pairs (any bits: not-a-number,
//        infinities, huge and tiny values);
// odd  - a small grid: two bytes per site, each coordinate one of 16 steps of 0.25, so sites
//        repeat, line up and lie on common circles; the border is fixed.
// The diagram must not crash or hang, must name two different input sites per edge, must give
// the same bits when run again, and on the grid every end point must be a finite number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "destruction/Voronoi.h"

namespace {

constexpr size_t kMaxSites = 1024;

float ReadFloat(const uint8_t* p) {
  float f;
  std::memcpy(&f, p, sizeof f);
  return f;
}

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<float> x, y;
  float border[4] = {0.0f, 4.0f, 0.0f, 4.0f};
  bool grid = size > 0 && (data[0] & 1u) != 0;
  if (size > 0) {
    const uint8_t* p = data + 1;
    size_t left = size - 1;
    if (grid) {
      for (; left >= 2 && x.size() < kMaxSites; p += 2, left -= 2) {
        x.push_back(static_cast<float>(p[0] & 15u) * 0.25f);
        y.push_back(static_cast<float>(p[1] & 15u) * 0.25f);
      }
    } else {
      for (int i = 0; i < 4 && left >= 4; ++i, p += 4, left -= 4) border[i] = ReadFloat(p);
      for (; left >= 8 && x.size() < kMaxSites; p += 8, left -= 8) {
        x.push_back(ReadFloat(p));
        y.push_back(ReadFloat(p + 4));
      }
    }
  }

  Voronoi first(0.1f);
  std::vector<GraphEdge> edges = first.generateVoronoi(x, y, border[0], border[1], border[2], border[3]);
  Voronoi second(0.1f);
  const std::vector<GraphEdge>& again = second.generateVoronoi(x, y, border[0], border[1], border[2], border[3]);

  Check(edges.size() == again.size());
  Check(edges.empty() || std::memcmp(edges.data(), again.data(), edges.size() * sizeof(GraphEdge)) == 0);
  const int n = static_cast<int>(x.size());
  for (const GraphEdge& g : edges) {
    Check(g.site1 >= 0 && g.site1 < n && g.site2 >= 0 && g.site2 < n && g.site1 != g.site2);
    if (grid) Check(std::isfinite(g.x1) && std::isfinite(g.y1) && std::isfinite(g.x2) && std::isfinite(g.y2));
  }
  return 0;
}
