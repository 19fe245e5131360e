#pragma once
// Lays text out for a label: styles from the rich-text subset, shaping with HarfBuzz and
// direction with FriBiDi (through libraqm), a font fallback chain per character, line breaks at
// spaces (anywhere between Chinese, Japanese and Thai characters, or inside a word too long for a
// line), alignment, vertical truncation, an ellipsis "…" where text is cut, and best fit.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/ui/RichText.h"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextSettings {
  int fontSize = 14;
  float lineSpacing = 1.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  /// Left and right alignment swap for a right-to-left paragraph (Arabic starts at the right).
  bool mirrorForRightToLeft = true;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  /// Cut text ends in "…" (lines dropped at the bottom, or a line too wide when not wrapping).
  bool ellipsis = false;
  bool richText = true;
  bool bestFit = false;
  int minSize = 10;
  int maxSize = 40;
  bool bold = false;
  bool italic = false;
  Color color = Color::black();
  bool operator==(const TextSettings&) const = default;
};

struct PlacedGlyph {
  int face = 0;
  uint32_t glyph = 0;
  float x = 0, y = 0;  ///< pen position on the baseline, in the rectangle's space
  int pixelSize = 14;
  bool bold = false, italic = false;
  Color color;
  int cluster = 0;  ///< index of its first character in Text(); -1 for an added ellipsis
};

struct TextLine {
  int start = 0, end = 0;  ///< characters [start, end) of the text
  /// Byte offset in the UTF-8 source where the line begins: just past the character shown
  /// before it (0 for the first line), so markup that opens the line belongs to it.
  int sourceStart = 0;
  float left = 0, width = 0;
  float baseline = 0;
  /// The line's top (baseline + ascender) and its height (one line step: the font's line
  /// height times the line spacing), in the rectangle's space.
  float top = 0, height = 0;
  bool rightToLeft = false;
};

struct TextLayoutResult {
  std::u32string text;  ///< the characters shown (markup removed)
  std::vector<PlacedGlyph> glyphs;
  std::vector<TextLine> lines;
  int fontSize = 0;  ///< the size used (best fit chooses it)
  float width = 0;   ///< widest line
  float height = 0;  ///< all lines
  bool truncated = false;
};

/// Lays the text out in `rect` (its space: y up).
TextLayoutResult LayoutText(std::string_view utf8, const TextSettings& s, const Rect& rect);
/// Width of the widest line with no wrapping, and height when wrapped at `width` (<= 0: not).
float PreferredTextWidth(std::string_view utf8, const TextSettings& s);
float PreferredTextHeight(std::string_view utf8, const TextSettings& s, float width);
/// Every line of the text wrapped at `width` (<= 0: not wrapped), none cut at the bottom: what
/// PreferredTextHeight measures, line by line.
std::vector<TextLine> LayoutAllLines(std::string_view utf8, const TextSettings& s, float width);

}  // namespace engine
