/*
 * Cuts a box's face into separate prisms, shows them as one mesh and dents that mesh at hits.
 * Generate fills vertices and triangles, and BuildMesh uploads both and records the backup. After
 * that, Deform and ResetState change only vertex positions and go through UpdateMesh, which relies
 * on the triangle list still fitting the same number of vertices.
 */
#include "destruction/VoronoiTriangulate.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "destruction/VoronoiCells.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"

void VoronoiTriangulate::OnActivated() {
  collider.Reset(GetObject().GetComponent<engine::BoxCollider>());
  scale = GetTransform().LossyScale().x;
}

void VoronoiTriangulate::OnFirstFrame() {
  if (vertices.empty()) Generate();
  try {
    BuildMesh();
  } catch (const std::exception& e) {
    // A stored layer whose triangles do not fit its vertices (hand-edited level data): cut anew.
    engine::Log::Error(std::string("Impact layer: ") + e.what(), GetObject().Name());
    Generate();
    BuildMesh();
  }
}

void VoronoiTriangulate::FrameTick() {
  if (!regenerate) return;
  regenerate = false;
  Generate();
  BuildMesh();
}

void VoronoiTriangulate::BuildMesh() {
  if (!mesh) mesh = engine::Mesh::Make("impactlayer");
  // The old triangles go first, so none of them can point past the end of a shorter new vertex
  // list.
  mesh->SetTriangles({});
  mesh->SetVertices(vertices);
  mesh->SetTriangles(triangles);
  mesh->RecalculateNormals();
  // Taken only after the mesh has accepted the data, so a layer that throws above never becomes
  // the reset state.
  vertexBackup = vertices;
  if (auto* filter = GetObject().GetComponent<engine::MeshFilter>()) filter->SetSharedMesh(mesh);
}

void VoronoiTriangulate::UpdateMesh() {
  if (!mesh) return;
  mesh->SetVertices(vertices);
  mesh->RecalculateNormals();
  if (auto* filter = GetObject().GetComponent<engine::MeshFilter>()) filter->SetSharedMesh(mesh);
}

void VoronoiTriangulate::Generate() {
  const ShatterPlane plane{thicknessLocalAxis, scale};
  const engine::Vector3 size = collider ? collider->Size() : engine::Vector3::one();
  const engine::Vector3 centre = collider ? collider->Center() : engine::Vector3::zero();
  // In plate coordinates x and y span the face and z is the thickness; To3D turns points back into
  // local space.
  const engine::Vector3 face = plane.To2D(size);
  const float sx = face.x, sy = face.y, t = face.z;

  engine::Random& rng = engine::Random::Shared();
  std::vector<float> xs, ys;
  for (int i = 0; i < kSites; ++i) {
    xs.push_back(rng.Range(-sx / 2, sx / 2));
    ys.push_back(rng.Range(-sy / 2, sy / 2));
  }
  const auto lists = VoronoiCells::GatherPoints(xs, ys, sx, sy);

  std::vector<engine::Vector3> v;
  std::vector<int> tri;
  auto onBorder = [&](const engine::Vector2& p) {
    return std::fabs(p.x + sx / 2) < kBorderDistance || std::fabs(p.x - sx / 2) < kBorderDistance ||
           std::fabs(p.y + sy / 2) < kBorderDistance || std::fabs(p.y - sy / 2) < kBorderDistance;
  };
  for (const auto& list : lists) {
    // Two points or fewer enclose no area, so such a cell gives no prism.
    if (list.size() <= 2) continue;
    const std::vector<engine::Vector2> outline = VoronoiCells::Outline(list, false);
    const int s = static_cast<int>(v.size());
    std::vector<engine::Vector3> a, b;
    for (size_t i = 0; i < outline.size(); ++i) {
      a.push_back(plane.To3D({outline[i].x, outline[i].y, t / 2}) + centre);
      b.push_back(plane.To3D({outline[i].x, outline[i].y, -t / 2}) + centre);
      v.push_back(a.back());
      v.push_back(b.back());
      const int k = static_cast<int>(i);
      if (k >= 2) {
        // Outline point i sits at s + 2i on the front and s + 2i + 1 on the back. Each side is a
        // fan around point 0: for k = 2 the front is (s, s+2, s+4) and the back (s+5, s+3, s+1),
        // reversed so that it faces the other way.
        tri.insert(tri.end(), {s, s + 2 * k - 2, s + 2 * k});
        tri.insert(tri.end(), {s + 2 * k + 1, s + 2 * k - 1, s + 1});
      }
    }
    // Walls only where the cell meets the plate's edge: inside, the cracks must stay open.
    const size_t k = outline.size();
    for (size_t i = 0; i < k; ++i) {
      const size_t j = (i + 1) % k;
      if (!onBorder(outline[i]) || !onBorder(outline[j])) continue;
      const int c = static_cast<int>(v.size());
      // Walls get four vertices of their own instead of sharing those of the faces, so the
      // recalculated normals keep a hard edge there.
      v.insert(v.end(), {a[i], b[i], a[j], b[j]});
      tri.insert(tri.end(), {c, c + 1, c + 2, c + 2, c + 1, c + 3});
    }
  }
  vertices = std::move(v);
  triangles = std::move(tri);
}

void VoronoiTriangulate::Deform(const engine::Vector3& worldPos, const engine::Vector3& impact) {
  const engine::Vector3 p = GetTransform().InverseTransformPoint(worldPos);
  const engine::Vector3 dir = GetTransform().InverseTransformVector(-impact);
  for (engine::Vector3& x : vertices) {
    // A vertex 0.5 away has weight 1 - 0.25 = 0.75 and, at depth 0.05, moves by 0.0375 of dir.
    // Wall and face vertices at the same position get the same shift, so walls stay attached.
    const float w = depth * std::clamp(1.0f - (x - p).SqrMagnitude(), 0.0f, 1.0f);
    if (w > 0) x += dir * w;
  }
  UpdateMesh();
}

void VoronoiTriangulate::ResetState(int) {
  vertices = vertexBackup;
  UpdateMesh();
}
