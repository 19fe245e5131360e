/*
 * Finds the masks that apply to an object and cuts a graphic's mesh to a mask's rectangle.
 * Clipping takes the vertices into the mask's space, where the rectangle is axis-aligned, and
 * writes the results back in the graphic's own space. A mesh made of quads comes out as quads, so
 * it can be passed through several masks in turn.
 */
#include "engine/ui/RectMask2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::vector<RectMask2D*> RectMask2D::MasksAbove(const Object& o) {
  std::vector<RectMask2D*> out;
  for (const Object* p = &o; p; p = p->Parent())
    if (auto* m = p->GetComponent<RectMask2D>(); m && m->Enabled() && p->ActiveSelf()) out.push_back(m);
  return out;
}

bool RectMask2D::Contains(Vector2 screen, const Camera* camera) const {
  return RectTransform::RectangleContainsScreenPoint(RectOf(GetObject()), screen, camera);
}

void RectMask2D::Clip(const Graphic& g, VertexHelper& vh) const {
  Rect mr = RectOf(GetObject()).GetRect();
  Matrix4x4 toMask = GetTransform().WorldToLocalMatrix() * g.GetTransform().LocalToWorldMatrix();
  Matrix4x4 back = toMask.Inverse();
  // Quads are recognised by counts alone, 4 vertices and 6 indices each. The vertices must then
  // run corner by corner around each quad, because the indices are rebuilt from that order.
  bool quads = vh.vertices.size() % 4 == 0 && vh.indices.size() == vh.vertices.size() / 4 * 6;
  std::vector<UiVertex> verts;
  std::vector<int> idx;
  auto inside = [&](Vector3 p) { return p.x >= mr.xMin() && p.x <= mr.xMax() && p.y >= mr.yMin() && p.y <= mr.yMax(); };
  if (!quads) {
    // Triangles: kept when any corner is inside.
    for (size_t t = 0; t + 2 < vh.indices.size(); t += 3) {
      bool any = false;
      for (size_t k = 0; k < 3; ++k)
        any = any || inside(toMask.MultiplyPoint3x4(vh.vertices[static_cast<size_t>(vh.indices[t + k])].position));
      if (!any) continue;
      for (size_t k = 0; k < 3; ++k) {
        idx.push_back(static_cast<int>(verts.size()));
        verts.push_back(vh.vertices[static_cast<size_t>(vh.indices[t + k])]);
      }
    }
    vh.vertices = std::move(verts);
    vh.indices = std::move(idx);
    return;
  }
  for (size_t q = 0; q < vh.vertices.size(); q += 4) {
    UiVertex v[4] = {vh.vertices[q], vh.vertices[q + 1], vh.vertices[q + 2], vh.vertices[q + 3]};
    Vector3 p[4];
    for (int k = 0; k < 4; ++k) p[k] = toMask.MultiplyPoint3x4(v[k].position);
    // Lower-left, upper-left, upper-right, lower-right in the mask's space?
    const float eps = 0.01f;
    // Just the differences are tested, so a mirrored quad passes too. One turned by 90 degrees
    // doesn't, and is kept whole if it overlaps.
    bool aligned = std::fabs(p[0].x - p[1].x) < eps && std::fabs(p[2].x - p[3].x) < eps &&
                   std::fabs(p[0].y - p[3].y) < eps && std::fabs(p[1].y - p[2].y) < eps;
    float x0 = std::min(p[0].x, p[2].x), x1 = std::max(p[0].x, p[2].x);
    float y0 = std::min(p[0].y, p[2].y), y1 = std::max(p[0].y, p[2].y);
    float cx0 = std::max(x0, mr.xMin()), cx1 = std::min(x1, mr.xMax());
    float cy0 = std::max(y0, mr.yMin()), cy1 = std::min(y1, mr.yMax());
    if (cx0 >= cx1 || cy0 >= cy1) continue;  // wholly outside
    int base = static_cast<int>(verts.size());
    if (!aligned) {
      for (auto& x : v) verts.push_back(x);
    } else {
      for (int k = 0; k < 4; ++k) {
        Vector3 c = p[k];
        // The signed part of the quad's width this corner has to move. With the quad at 0 to 100
        // and the mask starting at 25, a left corner gets 0.25, and its texture coordinate moves a
        // quarter of the way to the corner across.
        float fx = x1 > x0 ? (std::clamp(c.x, cx0, cx1) - c.x) / (x1 - x0) : 0.0f;
        float fy = y1 > y0 ? (std::clamp(c.y, cy0, cy1) - c.y) / (y1 - y0) : 0.0f;
        // The texture runs along the quad's edges: from this corner towards its neighbours.
        const UiVertex& hor = v[k ^ 3];  // the corner across in x: 0<->3, 1<->2
        const UiVertex& ver = v[k ^ 1];  // the corner across in y: 0<->1, 2<->3
        float sx = p[k ^ 3].x - c.x, sy = p[k ^ 1].y - c.y;
        UiVertex out = v[k];
        // Dividing by the signed distance to the neighbour cancels the direction: a right corner
        // cut from 100 to 80 has fx -0.2 and sx -100, giving 0.2 towards the left.
        float tx = sx != 0 ? fx * (x1 - x0) / sx : 0.0f;
        float ty = sy != 0 ? fy * (y1 - y0) / sy : 0.0f;
        out.uv = out.uv + (hor.uv - v[k].uv) * tx + (ver.uv - v[k].uv) * ty;
        out.position = back.MultiplyPoint3x4({std::clamp(c.x, cx0, cx1), std::clamp(c.y, cy0, cy1), c.z});
        verts.push_back(out);
      }
    }
    // Numbered from base, since dropped quads shift the vertices that follow.
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  vh.vertices = std::move(verts);
  vh.indices = std::move(idx);
}

}  // namespace engine
