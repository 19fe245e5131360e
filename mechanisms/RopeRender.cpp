/*
 * Draws a tube through whatever curve GetPoint supplies. OnActivated fixes the vertex layout and
 * triangles; AfterFrameTick later refills only the positions, in that same layout. A rebuild
 * happens when forced, or when the tube is both visible and dirty, and the number of distinct
 * rings falls with distance.
 */
#include "mechanisms/RopeRender.h"

#include <cmath>
#include <limits>

#include "character/Floppet.h"
#include "character/LocalPlayer.h"
#include "engine/math/Mathf.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

using engine::Vector3;

std::function<std::vector<Vector3>()> RopeRender::localFigurePositions = [] {
  std::vector<Vector3> out;
  for (const engine::Ref<LocalPlayer>& p : LocalPlayer::all)
    if (LocalPlayer* lp = p.Get())
      if (Floppet* f = lp->floppet.Get()) out.push_back(f->GetTransform().Position());
  return out;
};

void RopeRender::OnActivated() {
  SetSegmentsAround(segmentsAround);
  SetMeshSegments(meshSegments);
  const int a = segmentsAround, s = meshSegments;
  // meshSegments + 1 rings for the tube plus two for the caps: 6 around and 10 segments make 13
  // rings, 78 vertices. The caps have their own rings, so they share no vertices with the sides.
  meshVerts.assign(static_cast<size_t>(a * (s + 3)), Vector3::zero());
  triangles.clear();
  for (int j = 0; j < s; ++j) {
    for (int k = 0; k < a; ++k) {
      const int k2 = (k + 1) % a;
      triangles.insert(triangles.end(), {j * a + k, j * a + k2, (j + 1) * a + k});
      triangles.insert(triangles.end(), {(j + 1) * a + k, j * a + k2, (j + 1) * a + k2});
    }
  }
  const int startCap = a * (s + 1);
  // A fan from the ring's first vertex; the end cap winds the other way because it faces the
  // opposite direction.
  for (int k = 0; k + 2 < a; ++k) triangles.insert(triangles.end(), {startCap, startCap + k + 2, startCap + k + 1});
  const int endCap = a * (s + 2);
  for (int k = 0; k + 2 < a; ++k) triangles.insert(triangles.end(), {endCap, endCap + k + 1, endCap + k + 2});

  mesh = engine::Mesh::Make("rope " + GetObject().Name());
  mesh->SetVertices(meshVerts);
  mesh->SetTriangles(triangles);
  filter = GetObject().GetComponent<engine::MeshFilter>();
  // A renderer without a drawn mesh is never seen by a camera, so it would never be reported
  // visible and never rebuilt: the first frame draws the tube whatever its visibility.
  forceUpdate = true;

  rotatedRadius.resize(static_cast<size_t>(a));
  for (int j = 0; j < a; ++j) {
    const float theta = static_cast<float>(j) * 2.0f * engine::Mathf::PI / static_cast<float>(a);
    rotatedRadius[static_cast<size_t>(j)] = engine::Vector2(radius * std::cos(theta), radius * std::sin(theta));
  }
}

float RopeRender::GetLod() {
  Vector3 mid, n, b;
  GetPoint(0.5f, mid, n, b);
  mid = GetTransform().TransformPoint(mid);
  float d = std::numeric_limits<float>::max();
  if (localFigurePositions)
    for (const Vector3& p : localFigurePositions()) d = std::fmin(d, (p - mid).SqrMagnitude());
  // d is a squared distance: full detail up to 10 units, falling to a fifth from about 31.6. At 20
  // units d is 400 and the result about 2.33, so 20 segments become 8. Without any figure the
  // coarsest level applies.
  return 1.0f + 4.0f * engine::Mathf::Clamp((d - 100.0f) / 900.0f, 0.0f, 1.0f);
}

int RopeRender::RingCount(float lod) const { return static_cast<int>(static_cast<float>(meshSegments) / lod); }

void RopeRender::GetPoint(float, Vector3& pos, Vector3& normal, Vector3& binormal) {
  pos = normal = binormal = Vector3::zero();
}

void RopeRender::UpdateRing(float t, int& index) {
  Vector3 pos, normal, binormal;
  GetPoint(t, pos, normal, binormal);
  for (int j = 0; j < segmentsAround; ++j) {
    const engine::Vector2& r = rotatedRadius[static_cast<size_t>(j)];
    if (index >= 0 && index < static_cast<int>(meshVerts.size()))
      meshVerts[static_cast<size_t>(index)] = pos + normal * r.x + binormal * r.y;
    // Moves the caller's index on by one ring, so successive calls fill consecutive rings.
    ++index;
  }
}

void RopeRender::AfterFrameTick() {
  if (!mesh) return;  // never activated: nothing to draw
  if (!isDirty) CheckDirty();
  // An unseen rope stays dirty and is rebuilt once it becomes visible.
  if (!forceUpdate && !(visible && isDirty)) return;
  forceUpdate = false;
  // Must precede GetLod, which already calls GetPoint on the refreshed pose.
  ReadData();
  const float lod = GetLod();
  int count = RingCount(lod);
  if (count < 1) count = 1;
  if (count > meshSegments) count = meshSegments;
  int index = 0;
  for (int i = 0; i <= count; ++i) UpdateRing(static_cast<float>(i) / static_cast<float>(count), index);
  // The unused rings collapse onto the last one drawn: their sections have no area.
  for (int r = count; r < meshSegments; ++r) {
    for (int j = 0; j < segmentsAround; ++j, ++index)
      meshVerts[static_cast<size_t>(index)] = meshVerts[static_cast<size_t>(index - segmentsAround)];
  }
  // With 10 segments and count 4, 5 drawn and 6 collapsed rings bring index to ring 11, exactly
  // where the start cap's triangles begin.
  UpdateRing(0.0f, index);
  UpdateRing(1.0f, index);
  mesh->SetVertices(meshVerts);
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  if (engine::MeshFilter* f = filter.Get()) f->SetSharedMesh(mesh);
  isDirty = false;
}
