/*
 * Turns a list of points into a camera-facing strip of quads, rebuilt on each PrepareDraw call
 * because its sides depend on the camera position. Bounds and drawing both start from WorldPoints,
 * so local space and looping are handled alike in both. The mesh is a member reused between calls,
 * so a returned pointer shows only the latest camera's geometry.
 */
#include "engine/render/LineRenderer.h"

#include "engine/render/Camera.h"

namespace engine {

LineRenderer::LineRenderer() {
  SetSharedMaterial(Material::Make("Legacy/Lines", "Line"));
  SetCastShadows(false);
  ribbon_.MarkDynamic();
}

void LineRenderer::SetPositionCount(int n) { points_.resize(static_cast<size_t>(std::max(0, n))); }

Vector3 LineRenderer::GetPosition(int i) const {
  return i >= 0 && i < PositionCount() ? points_[static_cast<size_t>(i)] : Vector3::zero();
}

void LineRenderer::SetPosition(int i, const Vector3& p) {
  if (i >= 0 && i < PositionCount()) points_[static_cast<size_t>(i)] = p;
}

std::vector<Vector3> LineRenderer::WorldPoints() const {
  std::vector<Vector3> w = points_;
  if (!worldSpace_) {
    Matrix4x4 m = GetTransform().LocalToWorldMatrix();
    for (auto& p : w) p = m.MultiplyPoint3x4(p);
  }
  // Closing repeats the first point: three points become four, while two stay an open line.
  if (loop_ && w.size() > 2) w.push_back(w.front());
  return w;
}

Bounds LineRenderer::WorldBounds() const {
  auto w = WorldPoints();
  if (w.empty()) return Bounds(GetTransform().Position(), Vector3::zero());
  Bounds b(w[0], Vector3::zero());
  for (auto& p : w) b.Encapsulate(p);
  b.Expand(std::max(startWidth_, endWidth_) * widthMultiplier_);
  return b;
}

const Mesh* LineRenderer::PrepareDraw(const Camera& camera, Matrix4x4& model) {
  auto w = WorldPoints();
  if (w.size() < 2) return nullptr;
  Vector3 eye = camera.GetTransform().Position();
  size_t n = w.size();
  std::vector<Vector3> verts;
  std::vector<Color> cols;
  std::vector<Vector2> uv;
  std::vector<int> tris;
  verts.reserve(n * 2);
  for (size_t i = 0; i < n; ++i) {
    Vector3 dir = (i + 1 < n ? w[i + 1] : w[i]) - (i > 0 ? w[i - 1] : w[i]);
    Vector3 side = Vector3::Cross(dir, eye - w[i]).Normalized();
    // The first cross product is zero when the eye lies along the line's direction, so world up
    // stands in for the view.
    if (side.SqrMagnitude() == 0.0f) side = Vector3::Cross(dir, Vector3::up()).Normalized();
    // The early return keeps n - 1 above zero. Progress goes by index, not length: three points
    // give 0, 0.5 and 1.
    float t = static_cast<float>(i) / static_cast<float>(n - 1);
    float half = Mathf::Lerp(startWidth_, endWidth_, t) * widthMultiplier_ * 0.5f;
    Color c = Color::Lerp(startColor_, endColor_, t);
    verts.push_back(w[i] - side * half);
    verts.push_back(w[i] + side * half);
    cols.insert(cols.end(), {c, c});
    uv.insert(uv.end(), {{t, 0}, {t, 1}});
    if (i + 1 < n) {
      int a = static_cast<int>(i * 2);
      // Point i owns vertices 2i and 2i + 1, so i = 1 joins 2, 3, 5 and 5, 4, 2.
      tris.insert(tris.end(), {a, a + 1, a + 3, a + 3, a + 2, a});
    }
  }
  ribbon_.Clear();
  ribbon_.SetVertices(verts);
  ribbon_.SetTriangles(tris);
  ribbon_.SetColors(cols);
  ribbon_.SetUV(uv);
  // The vertices are already in world space; another transform would move them twice.
  model = Matrix4x4::identity();
  return &ribbon_;
}

}  // namespace engine
