#pragma once
// What a canvas draws: the Graphic base (colour, material with named properties, raycast target
// and filter, colour and alpha cross-fades on unscaled time) and its vertex builder, Image (a
// sprite or plain colour, with a fill amount) and RawImage (any texture, render and video
// textures included, with a UV rectangle).
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Camera;
class Canvas;

/// A component that decides whether a pointer at a screen point may hit the graphics of its
/// object and the objects below it (a round button, a graphic that lets clicks through).
struct ICanvasRaycastFilter {
  virtual ~ICanvasRaycastFilter() = default;
  virtual bool IsRaycastLocationValid(Vector2 screen, const Camera* camera) const = 0;
};

struct UiVertex {
  Vector3 position;
  Color color;
  Vector2 uv;
};

/// Triangles a graphic emits in its own local space (its rectangle's coordinates).
class VertexHelper {
 public:
  std::vector<UiVertex> vertices;
  std::vector<int> indices;
  void Clear() {
    vertices.clear();
    indices.clear();
  }
  /// A quad from its four corners lower-left, upper-left, upper-right, lower-right.
  void AddQuad(const UiVertex& bl, const UiVertex& tl, const UiVertex& tr, const UiVertex& br);
  void AddRect(const Rect& r, const Rect& uv, const Color& c);
};

class Graphic : public Component {
 public:
  Color GetColor() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  /// The material it draws with (null: the canvas's default). Named properties are set on it.
  const std::shared_ptr<Material>& GetMaterial() const { return material_; }
  void SetMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); }
  /// The texture bound as "_MainTex" (null: plain white).
  virtual std::shared_ptr<Texture> MainTextureShared() const { return nullptr; }
  Texture* MainTexture() const { return MainTextureShared().get(); }

  /// Takes part in pointer raycasts.
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }
  /// Extra test for a raycast that hit the rectangle (a round button, a colour wheel): given the
  /// screen point and the event camera (null for an overlay), answers whether the hit counts.
  std::function<bool(Vector2 screen, const Camera* camera)> raycastFilter;
  /// The hit test the event system uses: rectangle, the filter, then the raycast filter
  /// components on the object and its parents up to the canvas.
  virtual bool Raycast(Vector2 screen, const Camera* camera) const;

  /// Fades the drawn tint from its present value to `target` over `duration` seconds of unscaled
  /// time (0: at once). `ignoreAlpha` keeps the alpha.
  void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale = true, bool useAlpha = true);
  void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale = true);
  /// The tint the fades drive, multiplied with the colour when drawn.
  Color CanvasRendererColor() const { return tint_; }
  void SetCanvasRendererColor(const Color& c) {
    tint_ = c;
    fadeTime_ = fadeDuration_ = 0;
  }

  RectTransform& GetRectTransform() const { return RectOf(GetObject()); }
  /// The canvas it draws on.
  Canvas* GetCanvas() const;

  /// Emits the graphic's triangles in its local space; colours are the final ones but for the
  /// tint and the canvas groups' alpha, which the canvas applies.
  virtual void PopulateMesh(VertexHelper& vh);

  void OnBuilt() override { RectOf(GetObject()); }
  void FrameTick() override;

 private:
  Color color_ = Color::white();
  std::shared_ptr<Material> material_;
  bool raycastTarget_ = true;
  Color tint_ = Color::white();
  Color fadeFrom_, fadeTo_;
  float fadeTime_ = 0, fadeDuration_ = 0;
  bool fadeUnscaled_ = true;
};

/// A region of a texture shown by an Image.
struct Sprite {
  std::shared_ptr<Texture> texture;
  engine::Rect uv{0, 0, 1, 1};
};

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
 public:
  const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> s) { sprite_ = std::move(s); }
  ImageType Type() const { return type_; }
  void SetType(ImageType t) { type_ = t; }
  FillMethod GetFillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m) { fillMethod_ = m; }
  /// 0..1 of the image shown (Filled).
  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float f);
  /// Horizontal/vertical fills grow from the left/bottom, or from the other end when set.
  bool FillOrigin() const { return fillFromEnd_; }
  void SetFillOrigin(bool fromEnd) { fillFromEnd_ = fromEnd; }

  std::shared_ptr<Texture> MainTextureShared() const override { return sprite_ ? sprite_->texture : nullptr; }
  void PopulateMesh(VertexHelper& vh) override;

 private:
  std::shared_ptr<Sprite> sprite_;
  ImageType type_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  float fillAmount_ = 1.0f;
  bool fillFromEnd_ = false;
};

class RawImage : public Graphic {
 public:
  const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
  void SetTexture(std::shared_ptr<Texture> t) { texture_ = std::move(t); }
  engine::Rect UvRect() const { return uvRect_; }
  void SetUvRect(const engine::Rect& r) { uvRect_ = r; }
  std::shared_ptr<Texture> MainTextureShared() const override {
    return texture_ && !texture_->IsDestroyed() ? texture_ : nullptr;
  }
  void PopulateMesh(VertexHelper& vh) override;

 private:
  std::shared_ptr<Texture> texture_;
  engine::Rect uvRect_{0, 0, 1, 1};
};

}  // namespace engine
