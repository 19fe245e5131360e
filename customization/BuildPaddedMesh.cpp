/*
 * Finds the borders of the texture islands by cancelling edges that two triangles share, then
 * grows a quad outward from each edge left over. Every triangle starts as a loop of three directed
 * edges; joining two triangles splices their loops, so the prev and next links end up running
 * along the island's border. Those links and the order of openEdges decide how the new vertices
 * are connected.
 */
#include "customization/BuildPaddedMesh.h"

#include <algorithm>

namespace {

constexpr float kTolerance = 9.9999994e-11f;  // squared distance under which two vectors are equal

}  // namespace

void BuildPaddedMesh::Work::AddEdge(int v1, int v2, int current, int prev, int next) {
  openEdges.push_back(current);
  edges[static_cast<size_t>(current)] = Edge{v1, v2, prev, next, {}};
}

bool BuildPaddedMesh::Work::Match(int v1, int v2) const {
  const auto a = static_cast<size_t>(v1), b = static_cast<size_t>(v2);
  // Vertices at one position with different texture coordinates do not match, which keeps a
  // texture seam open as a border.
  if (a < uvs.size() && b < uvs.size() && (uvs[a] - uvs[b]).SqrMagnitude() >= kTolerance) return false;
  return (verts[a] - verts[b]).SqrMagnitude() < kTolerance;
}

std::shared_ptr<engine::Mesh> BuildPaddedMesh::GeneratePadded(const engine::Mesh& source, float padding) {
  Work w;
  w.verts = source.Vertices();
  w.uvs = source.UV();
  std::vector<int> tris = source.Triangles();
  w.edges.assign(tris.size(), Edge{});
  for (size_t c0 = 0; c0 + 2 < tris.size(); c0 += 3) {
    const int c = static_cast<int>(c0);
    const int a = tris[c0], b = tris[c0 + 1], e = tris[c0 + 2];
    // An edge has the same index as the triangle corner it starts from: in the triangle at 3, edge
    // 3 has prev 5 and next 4.
    w.AddEdge(a, b, c, c + 2, c + 1);
    w.AddEdge(b, e, c + 1, c, c + 2);
    w.AddEdge(e, a, c + 2, c + 1, c);
  }
  auto& edges = w.edges;
  auto at = [&edges](int i) -> Edge& { return edges[static_cast<size_t>(i)]; };
  for (size_t i = 0; i < w.openEdges.size();) {
    const int ei = w.openEdges[i];
    bool joined = false;
    for (size_t j = i + 1; j < w.openEdges.size(); ++j) {
      const int fi = w.openEdges[j];
      // Neighbours with the same winding run along their shared edge in opposite directions, so
      // each start is compared with the other's end.
      if (!w.Match(at(ei).v1, at(fi).v2) || !w.Match(at(ei).v2, at(fi).v1)) continue;
      // Join the two loops through the shared edge, then drop both halves.
      Edge E = at(ei), F = at(fi);
      at(E.next).prev = F.prev;
      at(E.prev).next = F.next;
      at(F.next).prev = E.prev;
      at(F.prev).next = E.next;
      // The later entry goes first, because erasing i would shift j. Index i then holds the
      // following edge, so it is not advanced.
      w.openEdges.erase(w.openEdges.begin() + static_cast<long>(j));
      w.openEdges.erase(w.openEdges.begin() + static_cast<long>(i));
      joined = true;
      break;
    }
    if (!joined) ++i;
  }
  auto uvOf = [&w](int v) { return static_cast<size_t>(v) < w.uvs.size() ? w.uvs[static_cast<size_t>(v)] : engine::Vector2{}; };
  for (int e : w.openEdges) {
    const engine::Vector2 d = (uvOf(at(e).v1) - uvOf(at(e).v2)).Normalized();
    // An edge from (0, 0) to (1, 0) gives d = (-1, 0) and the normal (0, 1), which points outward
    // when the island is wound clockwise in texture space.
    at(e).normal = engine::Vector2(d.y, -d.x);
  }
  std::vector<engine::Vector3> verts = w.verts;
  std::vector<engine::Vector2> uvs = w.uvs;
  uvs.resize(verts.size());
  const int V = static_cast<int>(w.verts.size());
  for (size_t k = 0; k < w.openEdges.size(); ++k) {
    const Edge& E = at(w.openEdges[k]);
    verts.push_back(w.verts[static_cast<size_t>(E.v1)]);
    uvs.push_back(uvOf(E.v1) + (E.normal + at(E.next).normal).Normalized() * padding);
    // New vertices are numbered by place in openEdges, not by edge index: with V = 100, the edge
    // at place 2 whose next is at place 5 uses vertices 102 and 105.
    const auto nextPos = std::find(w.openEdges.begin(), w.openEdges.end(), E.next) - w.openEdges.begin();
    const int self = V + static_cast<int>(k);
    tris.insert(tris.end(), {E.v2, E.v1, self, self, V + static_cast<int>(nextPos), E.v2});
  }
  auto mesh = engine::Mesh::Make(source.Name() + " Padded");
  mesh->SetVertices(verts);
  mesh->SetUV(uvs);
  mesh->SetTriangles(tris);
  mesh->RecalculateBounds();
  mesh->RecalculateNormals();
  return mesh;
}
