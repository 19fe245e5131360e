/*
 * Reduces a mesh to its distinct face planes and measures points against them. Build fills the
 * shared plane list and the two distance queries only read it, so they answer for the placement at
 * the last Build, not for later movement.
 */
#include "customization/RigVolumeMesh.h"

#include <cmath>
#include <limits>

#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"

void RigVolumeMesh::Build(float normalSign) {
  faces.clear();
  auto* filter = GetObject().GetComponent<engine::MeshFilter>();
  if (!filter || !filter->SharedMesh()) return;
  const engine::Mesh& mesh = *filter->SharedMesh();
  const engine::Transform& t = GetTransform();
  const std::vector<int> tris = mesh.Triangles();
  const auto& verts = mesh.Vertices();
  const auto& normals = mesh.Normals();
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    const int v = tris[i];
    const engine::Vector3 local = static_cast<size_t>(v) < normals.size() ? normals[static_cast<size_t>(v)] : engine::Vector3{};
    const engine::Vector3 n = t.TransformDirection(local) * normalSign;
    const float d = engine::Vector3::Dot(n, t.TransformPoint(verts[static_cast<size_t>(v)]));
    // Triangles of one flat face share a plane: a flat-shaded cube's 12 triangles leave 6 entries,
    // which keeps the queries short.
    bool known = false;
    for (const Face& f : faces)
      if ((f.n - n).Magnitude() < 0.001f && std::fabs(f.d - d) < 0.001f) {
        known = true;
        break;
      }
    if (!known) faces.push_back({n, d});
  }
}

float RigVolumeMesh::GetDistInside(const engine::Vector3& pos) const {
  float best = std::numeric_limits<float>::max();
  for (const Face& f : faces) {
    const float s = engine::Vector3::Dot(f.n, pos) - f.d;
    // One plane with the point on its positive side is enough to put it outside a convex volume,
    // so the rest need no look. A point exactly on a plane passes this test but ends with a
    // distance of 0.
    if (s > 0.0f) return 0.0f;
    if (-s < best) best = -s;
  }
  return best;
}

float RigVolumeMesh::GetDistOutside(const engine::Vector3& pos) const {
  float a = 0.0f;
  int k = -1;
  for (size_t i = 0; i < faces.size(); ++i) {
    const float s = engine::Vector3::Dot(faces[i].n, pos) - faces[i].d;
    // The strict comparison keeps the first of several equally distant planes; k stays -1 when the
    // point is outside none.
    if (s > 0.0f && s > a) {
      a = s;
      k = static_cast<int>(i);
    }
  }
  if (k < 0) return 0.0f;
  const engine::Vector3 nk = faces[static_cast<size_t>(k)].n;
  engine::Vector3 p = pos - nk * a;
  for (size_t j = 0; j < faces.size(); ++j) {
    if (static_cast<int>(j) == k) continue;
    const float s = engine::Vector3::Dot(faces[j].n, pos) - faces[j].d;
    if (s <= 0.0f) continue;
    const engine::Vector3 nj = faces[j].n;
    // Takes the part along nk out of nj, so w lies within the first plane. For perpendicular
    // planes w is nj itself and denom is 1.
    const engine::Vector3 w = nj - nk * engine::Vector3::Dot(nj, nk);
    const float denom = engine::Vector3::Dot(nj, w);
    if (std::fabs(denom) < 1e-6f) continue;  // parallel to the first plane
    p = p + w * (s / denom);
  }
  return (pos - p).Magnitude();
}
