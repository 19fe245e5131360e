/*
 * Keeps a height map of a water surface and answers how deep a point lies below it. Rebuild scans
 * the volumes with downward rays and stores one height per node, with kMin marking a node without
 * water; SampleDepth blends the four nodes around a point and also hands out the flow. The flow is
 * the world-space vector that OnFirstFrame stores, so it is current only after that call.
 */
#include "power/WaterGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/math/Bounds.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"

void WaterGrid::FindVolumes() {
  // Volumes that were set explicitly win; the object's own mesh collider is only the fallback.
  if (!volumes.empty()) return;
  if (auto* own = GetObject().GetComponent<engine::MeshCollider>()) volumes.emplace_back(own);
}

void WaterGrid::OnFirstFrame() {
  FindVolumes();
  globalFlow = GetTransform().TransformVector(flow);
}

bool WaterGrid::UsableMap() const {
  return gridWidth >= 2 && gridHeight >= 2 && dx != 0 && dz != 0 &&
         heightmap.size() == static_cast<size_t>(gridWidth) * static_cast<size_t>(gridHeight);
}

float WaterGrid::SampleDepth(const engine::Vector3& pos, engine::Vector3& velocity) {
  velocity = globalFlow;
  if (!UsableMap()) {
    if (!warned_)
      engine::Log::Error(GetObject().Name() + ": water grid without a usable height map (" + std::to_string(gridWidth) +
                         " x " + std::to_string(gridHeight) + " nodes, " + std::to_string(heightmap.size()) +
                         " heights); it holds no water");
    // Reported once, not on every sample; a successful Rebuild allows a new report.
    warned_ = true;
    return kMin - pos.y;
  }
  const float fx = (pos.x - x0) / dx, fz = (pos.z - z0) / dz;
  const float flx = std::floor(fx), flz = std::floor(fz);
  // The column pair of an axis: both the edge node outside the grid, else the cell's two.
  auto pair = [](float f, int count, int& i0, int& i1) {
    // With 5 nodes, cell -1 gives 0 and 0, cell 2 gives 2 and 3, cell 4 gives 4 and 4. Equal
    // indices make the unclamped blend factor harmless outside the grid.
    if (f < 0) i0 = i1 = 0;
    else if (f + 1 >= static_cast<float>(count)) i0 = i1 = count - 1;
    else i1 = (i0 = static_cast<int>(f)) + 1;
  };
  int ix0, ix1, iz0, iz1;
  pair(flx, gridWidth, ix0, ix1);
  pair(flz, gridHeight, iz0, iz1);
  const float tx = fx - static_cast<float>(ix0), tz = fz - static_cast<float>(iz0);
  auto node = [&](int i, int j) { return heightmap[static_cast<size_t>(i + gridWidth * j)]; };
  float A = node(ix0, iz0), B = node(ix0, iz1), C = node(ix1, iz0), E = node(ix1, iz1);
  // A dry node borrows its neighbour's height along z, then a dry pair borrows the other pair's
  // along x. Blending with kMin itself would drag the surface far down at the shore. If all four
  // are dry, kMin stays.
  if (A == kMin) A = B;
  if (C == kMin) C = E;
  if (B == kMin) B = A;
  if (E == kMin) E = C;
  float L0 = engine::Mathf::Lerp(A, B, tz), L1 = engine::Mathf::Lerp(C, E, tz);
  if (L0 == kMin) L0 = L1;
  if (L1 == kMin) L1 = L0;
  return engine::Mathf::Lerp(L0, L1, tx) - pos.y;
}

void WaterGrid::Rebuild() {
  FindVolumes();
  std::vector<engine::Collider*> live;
  for (const auto& v : volumes)
    if (engine::Collider* c = v.Get()) live.push_back(c);
  if (live.empty() || gridWidth < 2 || gridHeight < 2) {
    engine::Log::Error(GetObject().Name() + ": water grid has nothing to scan (no volume, or under 2 nodes a side)");
    return;
  }
  engine::Bounds b = live[0]->WorldBounds();
  for (size_t k = 1; k < live.size(); ++k) b.Encapsulate(live[k]->WorldBounds());
  const engine::Vector3 lo = b.min(), hi = b.max(), size = b.size();
  x0 = lo.x + 0.1f;
  z0 = lo.z + 0.1f;
  // Nodes sit at both ends of the cells: a width of 20 with 5 nodes gives a spacing of 5.
  dx = size.x / static_cast<float>(gridWidth - 1);
  dz = size.z / static_cast<float>(gridHeight - 1);
  heightmap.assign(static_cast<size_t>(gridWidth) * static_cast<size_t>(gridHeight), kMin);
  for (int i = 0; i < gridWidth; ++i) {
    for (int j = 0; j < gridHeight; ++j) {
      float x = x0 + static_cast<float>(i) * dx, z = z0 + static_cast<float>(j) * dz;
      // Edge rays move inward by a share of a cell. The origin is shifted by 0.1, so the last
      // column would otherwise scan 0.1 past the box. The height is still stored for the unmoved
      // node.
      if (i == 0) x += dx * scanPad;
      if (i == gridWidth - 1) x -= dx * scanPad;
      if (j == 0) z += dz * scanPad;
      if (j == gridHeight - 1) z -= dz * scanPad;
      float h = std::numeric_limits<float>::lowest();
      for (engine::Collider* c : live) {
        engine::RaycastHit hit;
        if (c->Raycast({x, hi.y + 1, z}, engine::Vector3::down(), size.y, hit)) h = std::max(h, hit.point.y);
      }
      // The highest hit wins; with no hit, h is still the lowest float and becomes kMin here.
      heightmap[static_cast<size_t>(i + gridWidth * j)] = (h > hi.y + 1 || h < lo.y - 1) ? kMin : h;
    }
  }
  warned_ = false;
}
