#include "engine/ui/Text.h"

#include "engine/ui/Font.h"

namespace engine {

Text::Text() { settings_.richText = true; SetColor(Color(0.196f, 0.196f, 0.196f, 1.0f)); }

TextSettings Text::Effective() const {
  TextSettings s = settings_;
  // Colour of the graphic is applied per vertex; glyphs carry only the rich-text colours.
  s.color = Color::white();
  return s;
}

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
  if (!p.valid || p.text != text_ || !(p.settings == s)) p = {text_, s, -1, PreferredTextWidth(text_, s), true};
  return p.value;
}

float Text::PreferredHeight() const {
  TextSettings s = Effective();
  float w = GetRectTransform().GetRect().width;
  Preferred& p = preferredHeight_;
  if (!p.valid || p.text != text_ || !(p.settings == s) || p.width != w) p = {text_, s, w, PreferredTextHeight(text_, s, w), true};
  return p.value;
}

std::shared_ptr<Texture> Text::MainTextureShared() const { return FontLibrary::Instance().Atlas(); }

std::vector<engine::Rect> Text::GlyphRects() {
  std::vector<engine::Rect> out;
  FontLibrary& fonts = FontLibrary::Instance();
  for (const PlacedGlyph& g : Layout().glyphs) {
    const GlyphImage& img = fonts.Glyph(g.face, g.glyph, g.pixelSize, g.bold, g.italic);
    if (img.width == 0) continue;
    out.emplace_back(g.x + img.left, g.y + img.top - img.height, img.width, img.height);
  }
  return out;
}

void Text::PopulateMesh(VertexHelper& vh) {
  FontLibrary& fonts = FontLibrary::Instance();
  const TextLayoutResult& l = Layout();
  Color base = GetColor();
  for (const PlacedGlyph& g : l.glyphs) {
    const GlyphImage& img = fonts.Glyph(g.face, g.glyph, g.pixelSize, g.bold, g.italic);
    if (img.width == 0) continue;
    engine::Rect q(g.x + img.left, g.y + img.top - img.height, img.width, img.height);
    vh.AddRect(q, img.uv, base * g.color);
  }
}

}  // namespace engine
