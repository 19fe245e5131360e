#pragma once
// Cells of a rectangle cut around sites, as shattering and the impact layer build them from the
// Voronoi diagram: each site's list of corner points, then its outline in a fixed order. The
// order of every step is part of the result (host and clients must build the same cells), so
// it is spelled out here and pinned by tests.
#include <span>
#include <vector>

#include "engine/math/Vector2.h"

namespace VoronoiCells {

/// One point list per site, for the rectangle from (-sx/2, -sy/2) to (sx/2, sy/2).
/// Edges of the diagram (Voronoi(0.1)) in output order whose two ends differ: end 1 joins the
/// lists of both its sites, then end 2, each only where the list lacks that point. Then each
/// corner, in the order (-,-), (-,+), (+,-), (+,+), joins the list of its nearest site (lower
/// index on a tie), without the duplicate test.
std::vector<std::vector<engine::Vector2>> GatherPoints(std::span<const float> xs, std::span<const float> ys, float sx,
                                                       float sy);

/// The points by falling angle atan2(dx, dy) around their mean (g): each point in list order
/// goes before the first element whose angle is not greater than its own. With `relative`, the
/// outline holds the offsets from g (g returned in `mean`), else the points themselves.
std::vector<engine::Vector2> Outline(std::span<const engine::Vector2> points, bool relative,
                                     engine::Vector2* mean = nullptr);

/// Points closer than this squared distance are the same point.
inline bool Same(const engine::Vector2& a, const engine::Vector2& b) { return (a - b).SqrMagnitude() < 1e-10f; }

}  // namespace VoronoiCells
