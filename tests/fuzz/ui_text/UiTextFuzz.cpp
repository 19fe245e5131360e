// Labels show text from outside the game (player names, item titles, the localisation table).
// Markup parsing and layout must hold for any bytes: plain mode shows exactly what was given,
// and every line and glyph of a layout points inside the text it was made from.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 600) return 0;
  uint8_t flags = data[0];
  float width = static_cast<float>(data[1]) * 2.0f;
  std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);

  engine::StyledText plain = engine::ParseRichText(text, false);
  if (plain.text != engine::DecodeUtf8(text) || plain.styles.size() != plain.text.size()) __builtin_trap();
  engine::StyledText rich = engine::ParseRichText(text, true);
  if (rich.styles.size() != rich.text.size() || rich.text.size() > plain.text.size()) __builtin_trap();

  engine::TextSettings s;
  s.richText = (flags & 1) != 0;
  s.horizontalOverflow = (flags & 2) ? engine::HorizontalWrapMode::Wrap : engine::HorizontalWrapMode::Overflow;
  s.ellipsis = (flags & 4) != 0;
  s.bestFit = (flags & 8) != 0;
  s.fontSize = 8 + (flags >> 4);
  s.minSize = 6;
  s.maxSize = 24;
  engine::TextLayoutResult r = engine::LayoutText(text, s, engine::Rect(0, 0, width, 40));
  int n = static_cast<int>(r.text.size());
  for (const engine::TextLine& l : r.lines)
    if (l.start < 0 || l.end < l.start || l.end > n) __builtin_trap();
  for (const engine::PlacedGlyph& g : r.glyphs)
    if (g.cluster < -1 || g.cluster >= n) __builtin_trap();
  if (s.bestFit && (r.fontSize < s.minSize || r.fontSize > s.maxSize)) __builtin_trap();
  return 0;
}
