/*
 * Builds the triangles of the basic UI graphics, tests pointer hits on them and runs their tint
 * fades. PopulateMesh appends to a VertexHelper in the graphic's local space and leaves the fade
 * tint out of the vertex colours. The tint moves in FrameTick, so a fade with a duration advances
 * only while the component is ticked.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"

namespace engine {

void VertexHelper::AddQuad(const UiVertex& bl, const UiVertex& tl, const UiVertex& tr, const UiVertex& br) {
  // Indices count from the vertices already present, so several shapes can share one helper.
  int b = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), {bl, tl, tr, br});
  // Clockwise seen from the front (the viewer looks along +z).
  indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
}

void VertexHelper::AddRect(const Rect& r, const Rect& uv, const Color& c) {
  AddQuad({{r.xMin(), r.yMin(), 0}, c, {uv.xMin(), uv.yMin()}}, {{r.xMin(), r.yMax(), 0}, c, {uv.xMin(), uv.yMax()}},
          {{r.xMax(), r.yMax(), 0}, c, {uv.xMax(), uv.yMax()}}, {{r.xMax(), r.yMin(), 0}, c, {uv.xMax(), uv.yMin()}});
}

Canvas* Graphic::GetCanvas() const { return GetObject().GetComponentInParent<Canvas>(true); }

// Runs the tests in turn and stops at the first refusal. Disabled filter components are passed
// over.
bool Graphic::Raycast(Vector2 screen, const Camera* camera) const {
  if (!RectTransform::RectangleContainsScreenPoint(GetRectTransform(), screen, camera)) return false;
  if (raycastFilter && !raycastFilter(screen, camera)) return false;
  for (const Object* o = &GetObject(); o; o = o->Parent()) {
    for (auto& c : o->Components())
      if (auto* f = ComponentCast<const ICanvasRaycastFilter>(c.get()); f && c->Enabled())
        if (!f->IsRaycastLocationValid(screen, camera)) return false;
    // Checked after the object's own filters, so those on the canvas object count but those above
    // it don't.
    if (o->GetComponent<Canvas>()) break;
  }
  return true;
}

// Starts from the tint as it stands, so a new fade replaces a running one without a jump. Without
// useAlpha the target takes the present alpha.
void Graphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha) {
  Color to = target;
  if (!useAlpha) to.a = tint_.a;
  fadeUnscaled_ = ignoreTimeScale;
  if (duration <= 0) {
    tint_ = to;
    fadeDuration_ = 0;
    return;
  }
  fadeFrom_ = tint_;
  fadeTo_ = to;
  fadeTime_ = 0;
  fadeDuration_ = duration;
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
  // The target keeps the present colour, so an alpha fade also stops a running colour fade where
  // it is.
  Color to = tint_;
  to.a = alpha;
  CrossFadeColor(to, duration, ignoreTimeScale, true);
}

void Graphic::FrameTick() {
  if (fadeDuration_ <= 0) return;
  fadeTime_ += fadeUnscaled_ ? Time::UnscaledDeltaTime() : Time::DeltaTime();
  float t = Mathf::Clamp01(fadeTime_ / fadeDuration_);
  tint_ = Color::Lerp(fadeFrom_, fadeTo_, t);
  // A zero duration marks that no fade is running.
  if (t >= 1) fadeDuration_ = 0;
}

void Graphic::PopulateMesh(VertexHelper& vh) { vh.AddRect(GetRectTransform().GetRect(), Rect(0, 0, 1, 1), color_); }

void Image::SetFillAmount(float f) { fillAmount_ = Mathf::Clamp01(f); }

void Image::PopulateMesh(VertexHelper& vh) {
  Rect r = GetRectTransform().GetRect();
  Rect uv = sprite_ ? sprite_->uv : Rect(0, 0, 1, 1);
  Color c = GetColor();
  // A Simple image ignores the fill amount.
  if (type_ == ImageType::Simple || fillAmount_ >= 1.0f) {
    vh.AddRect(r, uv, c);
    return;
  }
  if (fillAmount_ <= 0.0f) return;
  if (fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical) {
    int a = fillMethod_ == FillMethod::Horizontal ? 0 : 1;
    float pos[2] = {r.x, r.y}, size[2] = {r.width, r.height};
    float upos[2] = {uv.x, uv.y}, usize[2] = {uv.width, uv.height};
    float keep = fillAmount_;
    if (fillFromEnd_) {
      // Position and UVs are cut by the same share, so the picture is cropped, not squeezed: 100
      // wide at 0.25 from the end gives a strip 25 wide starting at 75.
      pos[a] += size[a] * (1 - keep);
      upos[a] += usize[a] * (1 - keep);
    }
    size[a] *= keep;
    usize[a] *= keep;
    vh.AddRect(Rect(pos[0], pos[1], size[0], size[1]), Rect(upos[0], upos[1], usize[0], usize[1]), c);
    return;
  }
  // Radial: a fan from the centre, clockwise from the top, of fillAmount of a full turn.
  Vector2 ctr = r.center();
  // One segment per 1/64 of a turn, rounded up: a fill of 0.25 gives 16.
  int segs = std::max(1, static_cast<int>(std::ceil(fillAmount_ * 64)));
  // Maps an angle to a vertex on the border, with 0 at the top. The larger of the two ratios tells
  // which side the ray meets first: in a 100 by 50 rectangle, angle 0 gives k = 25 (top edge) and
  // a quarter turn gives k = 50 (right edge).
  auto at = [&](float ang) {
    float s = std::sin(ang), co = std::cos(ang);
    // Point on the rectangle's border along that direction.
    float k = 1.0f / std::max(std::fabs(s) / (r.width * 0.5f), std::fabs(co) / (r.height * 0.5f));
    Vector2 p{ctr.x + s * k, ctr.y + co * k};
    // The UV comes from the point's place in the rectangle, so the sprite stays still as the fan
    // opens.
    Vector2 n = Rect::PointToNormalized(r, p);
    return UiVertex{{p.x, p.y, 0}, c, {uv.x + n.x * uv.width, uv.y + n.y * uv.height}};
  };
  UiVertex centre{{ctr.x, ctr.y, 0}, c, {uv.x + uv.width * 0.5f, uv.y + uv.height * 0.5f}};
  float total = fillAmount_ * 2 * Mathf::PI;
  for (int i = 0; i < segs; ++i) {
    float a0 = total * i / segs, a1 = total * (i + 1) / segs;
    int b = static_cast<int>(vh.vertices.size());
    vh.vertices.push_back(centre);
    vh.vertices.push_back(at(a0));
    vh.vertices.push_back(at(a1));
    vh.indices.insert(vh.indices.end(), {b, b + 1, b + 2});
  }
}

void RawImage::PopulateMesh(VertexHelper& vh) { vh.AddRect(GetRectTransform().GetRect(), uvRect_, GetColor()); }

}  // namespace engine
