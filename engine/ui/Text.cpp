/*
 * Supplies a label's mesh, preferred sizes and line list from the text layout functions. The
 * setters just store values; Layout and the preferred sizes compare their inputs with those of the
 * cached result and recompute on a difference. Drawing runs from PopulateMesh through
 * ForEachGlyphQuad, which calls Layout and then fetches an image for each glyph.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"

namespace engine {

Text::Text() {
  settings_.richText = true;
  SetColor(Color(0.196f, 0.196f, 0.196f, 1.0f));
}

TextSettings Text::Effective() const {
  TextSettings s = settings_;
  // Colour of the graphic is applied per vertex; glyphs carry only the rich-text colours.
  s.color = Color::white();
  return s;
}

// The returned reference is to the cached member, so a later call may overwrite what it refers to.
const TextLayoutResult& Text::Layout() {
  engine::Rect r = GetRectTransform().GetRect();
  TextSettings s = Effective();
  if (!hasLayout_ || layoutText_ != text_ || !(layoutSettings_ == s) || !(layoutRect_ == r)) {
    layout_ = LayoutText(text_, s, r);
    layoutText_ = text_;
    layoutSettings_ = s;
    layoutRect_ = r;
    hasLayout_ = true;
  }
  return layout_;
}

float Text::PreferredWidth() const {
  TextSettings s = Effective();
  Preferred& p = preferredWidth_;
  // The unwrapped width does not depend on the rectangle, so the width slot holds -1 and resizing
  // the label does not measure again.
  if (!p.valid || p.text != text_ || !(p.settings == s)) p = {text_, s, -1, PreferredTextWidth(text_, s), true};
  return p.value;
}

std::vector<TextLine> Text::Lines() const {
  return LayoutAllLines(text_, Effective(), GetRectTransform().GetRect().width);
}

float Text::PreferredHeight() const {
  TextSettings s = Effective();
  float w = GetRectTransform().GetRect().width;
  Preferred& p = preferredHeight_;
  if (!p.valid || p.text != text_ || !(p.settings == s) || p.width != w)
    p = {text_, s, w, PreferredTextHeight(text_, s, w), true};
  return p.value;
}

std::shared_ptr<Texture> Text::MainTextureShared() const { return FontLibrary::Instance().Atlas(); }

float Text::PixelsPerUnit() const {
  Canvas* c = GetCanvas();
  if (!c) return 1.0f;
  Canvas* root = c->RootCanvas();
  if (root->EffectiveRenderMode() == RenderMode::WorldSpace) return 1.0f;
  return std::clamp(root->ScaleFactor(), 0.25f, 4.0f);
}

void Text::ForEachGlyphQuad(const std::function<void(const engine::Rect&, const GlyphImage&, const PlacedGlyph&)>& f) {
  FontLibrary& fonts = FontLibrary::Instance();
  // Glyphs are drawn at the screen's pixel size, so a scaled canvas keeps its text sharp.
  float ppu = PixelsPerUnit();
  for (const PlacedGlyph& g : Layout().glyphs) {
    // A size of 14 at 1.5 pixels per unit asks for a 21 pixel glyph.
    int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(g.pixelSize) * ppu)));
    const GlyphImage& img = fonts.Glyph(g.face, g.glyph, px, g.bold, g.italic);
    // Glyphs without pixels, such as spaces, give no quad, so there can be fewer quads than
    // laid-out glyphs.
    if (img.width == 0) continue;
    // Dividing by the same factor returns to label units: an image 30 pixels wide at 1.5 covers 20
    // units.
    engine::Rect q(g.x + static_cast<float>(img.left) / ppu, g.y + static_cast<float>(img.top - img.height) / ppu,
                   static_cast<float>(img.width) / ppu, static_cast<float>(img.height) / ppu);
    f(q, img, g);
  }
}

std::vector<engine::Rect> Text::GlyphRects() {
  std::vector<engine::Rect> out;
  ForEachGlyphQuad([&](const engine::Rect& q, const GlyphImage&, const PlacedGlyph&) { out.push_back(q); });
  return out;
}

void Text::PopulateMesh(VertexHelper& vh) {
  Color base = GetColor();
  ForEachGlyphQuad([&](const engine::Rect& q, const GlyphImage& img, const PlacedGlyph& g) {
    vh.AddRect(q, img.uv, base * g.color);
  });
}

}  // namespace engine
