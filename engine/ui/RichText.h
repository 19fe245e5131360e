#pragma once
// The rich-text subset of labels: <b>, <i>, colours as <#RRGGBB> / <#RRGGBBAA> or
// <color=#RRGGBB> (closed by </color> or </#>), and <size=N>. Anything else in angle brackets,
// and every tag when rich text is off (player names, error codes, item titles), is shown as typed.
// Also the UTF-8 conversions the text code shares.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

struct CharStyle {
  bool bold = false;
  bool italic = false;
  bool hasColor = false;
  Color color;
  float size = 0;  ///< pixels; 0 the label's own size
  bool operator==(const CharStyle&) const = default;
};

struct StyledText {
  std::u32string text;
  std::vector<CharStyle> styles;  ///< one per character of text
  /// Per character of text: the byte offset in the UTF-8 source just past it (markup before
  /// the next character not included), so a caller can cut the source between two characters.
  std::vector<int> sourceEnd;
};

/// The characters to show and their styles; with `rich` off, the text as typed in one style.
StyledText ParseRichText(std::string_view utf8, bool rich);
/// Invalid bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);
std::string EncodeUtf8(std::u32string_view text);
/// "#RRGGBB" or "#RRGGBBAA"; false for anything else.
bool ParseHtmlColor(std::string_view s, Color& out);
/// The style tags still open at the end of `cutOff` (the part of a rich text cut away before
/// what is shown), in the order they were opened: put before the rest, a line that lost its first
/// rows keeps its colour.
std::string OpenStyleTags(std::string_view cutOff);

}  // namespace engine
