/*
 * Turns sites into cell polygons in two steps: GatherPoints runs the diagram and collects each
 * site's unordered corner points, and Outline sorts one such list around its mean. Neither keeps
 * state between calls. List order settles ties and the rounding of the mean, so reordering a loop
 * can change the result.
 */
#include "destruction/VoronoiCells.h"

#include <algorithm>
#include <cmath>

#include "destruction/Voronoi.h"

namespace VoronoiCells {

namespace {
void AddUnique(std::vector<engine::Vector2>& list, const engine::Vector2& p) {
  for (const engine::Vector2& q : list)
    if (Same(q, p)) return;
  list.push_back(p);
}
}  // namespace

std::vector<std::vector<engine::Vector2>> GatherPoints(std::span<const float> xs, std::span<const float> ys, float sx,
                                                       float sy) {
  const size_t n = std::min(xs.size(), ys.size());
  std::vector<std::vector<engine::Vector2>> lists(n);
  if (n == 0) return lists;
  Voronoi voronoi(0.1f);
  // `edges` refers to a list inside `voronoi`, which must outlive the loop.
  const auto& edges = voronoi.generateVoronoi(xs.first(n), ys.first(n), -sx / 2, sx / 2, -sy / 2, sy / 2);
  for (const GraphEdge& e : edges) {
    const engine::Vector2 p1(e.x1, e.y1), p2(e.x2, e.y2);
    if (Same(p1, p2)) continue;
    for (const engine::Vector2& p : {p1, p2}) {
      AddUnique(lists[static_cast<size_t>(e.site1)], p);
      AddUnique(lists[static_cast<size_t>(e.site2)], p);
    }
  }
  const engine::Vector2 corners[] = {{-sx / 2, -sy / 2}, {-sx / 2, sy / 2}, {sx / 2, -sy / 2}, {sx / 2, sy / 2}};
  for (const engine::Vector2& c : corners) {
    size_t best = 0;
    float bestSq = INFINITY;
    for (size_t i = 0; i < n; ++i) {
      const float sq = (engine::Vector2(xs[i], ys[i]) - c).SqrMagnitude();
      // A site with a non-finite coordinate gives an infinite or not-a-number distance and never
      // passes, so it takes no corner from a finite one.
      if (sq < bestSq) {
        bestSq = sq;
        best = i;
      }
    }
    lists[best].push_back(c);
  }
  return lists;
}

std::vector<engine::Vector2> Outline(std::span<const engine::Vector2> points, bool relative, engine::Vector2* mean) {
  engine::Vector2 g(0, 0);
  for (const engine::Vector2& p : points) g = g + p;
  if (!points.empty()) g = g / static_cast<float>(points.size());
  if (mean) *mean = g;
  std::vector<engine::Vector2> outline;
  std::vector<float> angles;
  for (const engine::Vector2& p : points) {
    const engine::Vector2 d = p - g;
    // With x first the angle runs from +y toward +x, so falling order is counterclockwise: around
    // a mean of 0, (1,-1) at 135 degrees, (1,1) at 45, (-1,1) at -45, (-1,-1) at -135.
    const float a = std::atan2(d.x, d.y);
    size_t at = 0;
    while (at < angles.size() && angles[at] > a) ++at;
    outline.insert(outline.begin() + static_cast<std::ptrdiff_t>(at), relative ? d : p);
    angles.insert(angles.begin() + static_cast<std::ptrdiff_t>(at), a);
  }
  return outline;
}

}  // namespace VoronoiCells
