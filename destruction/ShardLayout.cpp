/*
 * Computes a shatter's site count, site positions, outlines, meshes, masses and pitches without
 * keeping any state. The generator handed to PlaceSites is the one thing that advances, and
 * rejected candidates use up draws too, so face size, contact point and count must match between
 * peers as well as the seed. Outlines stay in plane coordinates until BuildPrism turns them into
 * 3D.
 */
#include "destruction/ShardLayout.h"

#include <algorithm>

namespace ShardLayout {

int SiteCount(float sx, float sy, bool networked) {
  // A 1 x 1 face asks for 2 pieces, is raised to 5 and ends at 2 when networked, since the halving
  // comes after the clamp.
  const int n = static_cast<int>(std::clamp(sx * sy * kPiecesPerSquareMeter, kPiecesMinCount, kPiecesMaxCount));
  return networked ? n / 2 : n;
}

bool PlaceSites(engine::Random& rng, float sx, float sy, engine::Vector2 c, int n, std::vector<float>& xs,
                std::vector<float>& ys) {
  xs.clear();
  ys.clear();
  // An odd n gives the extra site to the impact: 5 splits into 2 anywhere and 3 near the contact.
  const int h = n / 2;
  for (int i = 0; i < h; ++i) {
    // x and y are drawn in separate statements because C++ does not fix the order in which
    // function arguments are evaluated.
    const float x = rng.Range(-sx / 2, sx / 2);
    const float y = rng.Range(-sy / 2, sy / 2);
    xs.push_back(x);
    ys.push_back(y);
  }
  const float radius = std::min(sx, sy) / 4;
  for (int i = h; i < n; ++i) {
    bool placed = false;
    for (int draw = 0; draw < kMaxNearDraws && !placed; ++draw) {
      const engine::Vector2 p = rng.InsideUnitCircle() * radius + c;
      if (p.x >= -sx / 2 && p.x <= sx / 2 && p.y >= -sy / 2 && p.y <= sy / 2) {
        xs.push_back(p.x);
        ys.push_back(p.y);
        placed = true;
      }
    }
    if (!placed) {
      xs.clear();
      ys.clear();
      return false;
    }
  }
  return true;
}

void Inset(std::vector<engine::Vector2>& outline, float inset) {
  if (inset <= 0 || outline.empty()) return;
  const size_t k = outline.size();
  std::vector<engine::Vector2> dirs(k);
  for (size_t i = 0; i < k; ++i) {
    const engine::Vector2 p = outline[i];
    const engine::Vector2 a = outline[(i + k - 1) % k];
    const engine::Vector2 b = outline[(i + 1) % k];
    // For a square corner at (0, 0) with neighbours (1, 0) and (0, 1) this is (0.71, 0.71), so an
    // inset of 0.1 moves each side in by about 0.07.
    dirs[i] = ((a - p) + (b - p)).Normalized();
  }
  for (size_t i = 0; i < k; ++i) outline[i] += dirs[i] * inset;
}

float Area(std::span<const engine::Vector2> outline) {
  const size_t k = outline.size();
  float sum = 0;
  for (size_t i = 0; i < k; ++i) {
    const engine::Vector2 a = outline[i], b = outline[(i + 1) % k];
    sum += a.x * b.y - b.x * a.y;
  }
  return sum / 2;
}

Prism BuildPrism(std::span<const engine::Vector2> outline, float thickness, const ShatterPlane& plane) {
  Prism prism;
  const int k = static_cast<int>(outline.size());
  if (k < 3) return prism;
  const float half = thickness / 2;
  prism.vertices.reserve(static_cast<size_t>(6 * k));
  for (const engine::Vector2& p : outline) {
    const engine::Vector3 low = plane.To3D({p.x, p.y, -half});
    const engine::Vector3 high = plane.To3D({p.x, p.y, half});
    for (int c = 0; c < 3; ++c) prism.vertices.push_back(low);
    for (int c = 0; c < 3; ++c) prism.vertices.push_back(high);
  }
  prism.triangles.reserve(static_cast<size_t>(12 * k - 12));
  for (int i = 0; i < k; ++i) {
    const int j = (i + 1) % k;
    // Side i takes copy 0 of corner i and copy 1 of corner j, which leaves copy 2 for the faces,
    // so no two surfaces share a vertex.
    for (int idx : {6 * i + 3, 6 * i, 6 * j + 4, 6 * j + 4, 6 * i, 6 * j + 1}) prism.triangles.push_back(idx);
  }
  // Both fans start at corner 0, which covers the outline correctly when it is convex; the second
  // runs in the opposite order so that it faces the other way.
  for (int i = 2; i < k; ++i)
    for (int idx : {2, 6 * i + 2, 6 * i - 4}) prism.triangles.push_back(idx);
  for (int i = 2; i < k; ++i)
    for (int idx : {5, 6 * i - 1, 6 * i + 5}) prism.triangles.push_back(idx);
  return prism;
}

float ShardMass(float density, float area, bool networked) {
  return std::max(4.0f, density * area * (networked ? 0.6f : 1.0f));
}

// Mass 10 gives 1.0; the lightest mass ShardMass returns, 4, gives 2.5 and is cut to 1.1.
float ShardPitch(float mass) { return std::clamp(10.0f / mass, 0.9f, 1.1f); }

}  // namespace ShardLayout
