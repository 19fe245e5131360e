#pragma once
// Water whose surface height varies: a height map over world x and z, scanned from one or more
// volumes by Rebuild (a level-authoring step; the map is stored with the level) and sampled by
// bilinear interpolation of four stored heights, with no ray cast during play. A node without
// water holds kMin; missing nodes borrow their neighbour along z, and points outside the grid
// take the nearest edge. Main thread only.
#include <vector>

#include "character/WaterBody.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"

namespace engine {
class Collider;
}

class WaterGrid : public WaterBody {
 public:
  /// Marks a node without water.
  static constexpr float kMin = -100.0f;

  /// Flow velocity in the object's space (m/s).
  engine::Vector3 flow;
  /// Nodes along world x and z (at least 2 each for the grid to answer).
  int gridWidth = 10;
  int gridHeight = 10;
  /// World x and z of node (0, 0) and the node spacing; set by Rebuild.
  float x0 = 0, z0 = 0, dx = 1, dz = 1;
  /// Fraction of a cell by which the outermost nodes move inwards when scanning.
  float scanPad = 0.5f;
  /// World height of the surface at node (i, j), index i + gridWidth * j (kMin: no water).
  std::vector<float> heightmap;
  /// The colliders that make up the water; when empty, the object's own mesh collider.
  std::vector<engine::Ref<engine::Collider>> volumes;

  /// Computed at the first frame.
  engine::Vector3 globalFlow;

  void OnFirstFrame() override;
  /// The interpolated surface height at pos.x, pos.z minus pos.y; velocity = the world flow.
  /// A grid without a usable map (never rebuilt, fewer than 2 nodes along an axis, or a map of
  /// the wrong size) answers "no water", kMin - pos.y, and logs that once.
  float SampleDepth(const engine::Vector3& pos, engine::Vector3& velocity) override;
  /// Recomputes the layout and the map from `volumes` by casting a ray down through each node
  /// against each volume alone (the highest hit wins). An authoring operation: nothing calls it
  /// during play. Without a volume, or with fewer than 2 nodes along an axis, it logs and keeps
  /// the old map.
  void Rebuild();

 private:
  /// Fills an empty `volumes` with the object's own mesh collider.
  void FindVolumes();
  bool UsableMap() const;
  bool warned_ = false;
};
