/*
 * Builds a four-vertex quad for a sprite and hands it to the renderer. Setters only mark the quad
 * dirty; WorldBounds or PrepareDraw, whichever comes first, rebuilds it.
 */
#include "engine/render/SpriteRenderer.h"

namespace engine {

SpriteRenderer::SpriteRenderer() {
  SetSharedMaterial(Material::Make("Sprites/Default", "Sprite"));
  SetCastShadows(false);
}

void SpriteRenderer::Rebuild() {
  dirty_ = false;
  quad_.Clear();
  // The quad stays empty here, so PrepareDraw returns nullptr. The test also keeps pixelsPerUnit
  // from dividing by zero.
  if (!sprite_.texture || sprite_.pixelsPerUnit <= 0.0f) return;
  float tw = static_cast<float>(sprite_.texture->Width()), th = static_cast<float>(sprite_.texture->Height());
  float w = sprite_.rect.width / sprite_.pixelsPerUnit, h = sprite_.rect.height / sprite_.pixelsPerUnit;
  // Puts the pivot at the object's origin: 200 x 100 pixels at 100 per unit with a centred pivot
  // span x -1..1 and y -0.5..0.5.
  float x0 = -sprite_.pivot.x * w, y0 = -sprite_.pivot.y * h;
  float u0 = sprite_.rect.x / tw, v0 = sprite_.rect.y / th;
  float u1 = sprite_.rect.xMax() / tw, v1 = sprite_.rect.yMax() / th;
  // Mirroring swaps texture coordinates only, so the quad's shape and pivot stay put.
  if (flipX_) std::swap(u0, u1);
  if (flipY_) std::swap(v0, v1);
  std::vector<Vector3> v{{x0, y0, 0}, {x0, y0 + h, 0}, {x0 + w, y0 + h, 0}, {x0 + w, y0, 0}};
  std::vector<Vector2> uv{{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
  std::vector<Color> c(4, color_);
  std::vector<int> t{0, 1, 2, 2, 3, 0};
  quad_.SetVertices(v);
  quad_.SetTriangles(t);
  quad_.SetUV(uv);
  quad_.SetColors(c);
}

Bounds SpriteRenderer::WorldBounds() const {
  if (dirty_) const_cast<SpriteRenderer*>(this)->Rebuild();
  return TransformBounds(quad_.GetBounds(), GetTransform().LocalToWorldMatrix());
}

const Mesh* SpriteRenderer::PrepareDraw(const Camera&, Matrix4x4& model) {
  if (dirty_) Rebuild();
  if (quad_.VertexCount() == 0) return nullptr;
  model = GetTransform().LocalToWorldMatrix();
  return &quad_;
}

}  // namespace engine
