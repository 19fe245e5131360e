#pragma once
// A copy of a mesh with a thin strip along every border of its texture islands, widening each
// island outward in texture space by `padding`. Painting draws through such copies so that paint
// reaches a little past the seams. The strip is flat in space: every new vertex sits on the
// source vertex it grows from.
#include <memory>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"

class BuildPaddedMesh {
 public:
  struct Edge {
    int v1 = 0, v2 = 0;      // the vertices it runs from and to
    int prev = 0, next = 0;  // the previous and next edges of its loop
    engine::Vector2 normal;  // outward normal in texture space
  };

  /// The padded copy: the source vertices and first UV set, then one vertex per open edge; the
  /// source triangles, then six indices per open edge. Bounds and normals recalculated.
  /// Matching shared edges compares every open edge with every later one, so the cost grows with
  /// the square of the triangle count.
  static std::shared_ptr<engine::Mesh> GeneratePadded(const engine::Mesh& source, float padding);

 private:
  struct Work {
    std::vector<engine::Vector3> verts;
    std::vector<engine::Vector2> uvs;
    std::vector<Edge> edges;
    std::vector<int> openEdges;
    void AddEdge(int v1, int v2, int current, int prev, int next);
    /// Same texture coordinates and same position, within the engine's vector tolerance. A vertex
    /// without texture coordinates matches by position alone.
    bool Match(int v1, int v2) const;
  };
};
