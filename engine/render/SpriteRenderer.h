#pragma once
// A flat picture in the object's xy plane (facing -z): a rectangle of a texture with a pivot,
// sized by pixels per unit, tinted and optionally mirrored ("Sprites/Default" by default).
#include <memory>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Renderer.h"

namespace engine {

struct Sprite {
  std::shared_ptr<Texture> texture;
  Rect rect;                 // pixels of the texture
  Vector2 pivot{0.5f, 0.5f};  // normalised within the rectangle
  float pixelsPerUnit = 100.0f;

  static Sprite Create(std::shared_ptr<Texture> t, Rect r, Vector2 pivot = {0.5f, 0.5f}, float ppu = 100.0f) {
    return Sprite{std::move(t), r, pivot, ppu};
  }
};

class SpriteRenderer : public Renderer {
 public:
  SpriteRenderer();

  const Sprite& GetSprite() const { return sprite_; }
  void SetSprite(const Sprite& s) { sprite_ = s; dirty_ = true; }
  Color GetColor() const { return color_; }
  void SetColor(const Color& c) { color_ = c; dirty_ = true; }
  bool FlipX() const { return flipX_; }
  void SetFlipX(bool f) { flipX_ = f; dirty_ = true; }
  bool FlipY() const { return flipY_; }
  void SetFlipY(bool f) { flipY_ = f; dirty_ = true; }

  Bounds WorldBounds() const override;
  const Mesh* PrepareDraw(const Camera& camera, Matrix4x4& model) override;
  Texture* MainTextureOverride() const override { return sprite_.texture.get(); }

 private:
  void Rebuild();
  Sprite sprite_;
  Color color_ = Color::white();
  bool flipX_ = false, flipY_ = false;
  bool dirty_ = true;
  Mesh quad_{"Sprite"};
};

}  // namespace engine
