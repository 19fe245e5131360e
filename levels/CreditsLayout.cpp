/*
 * Turns the credits text into blocks and a block into placed letters. SplitCreditsText cuts the
 * text into paragraphs, DecodeUtf8 makes code points of UTF-8, and LayoutCreditsBlock walks code
 * points with a pen, noting a letter's place before it advances. No state outlives a call, so the
 * same input gives the same places as long as the width function answers alike.
 */
#include "levels/CreditsLayout.h"

#include <algorithm>

#include "engine/core/Text.h"

namespace FloppetAPI {

namespace {
constexpr float kLetterGap = 0.1f;

// The growing bounding box of the pen's path.
struct Box {
  engine::Vector3 min, max;
  void Grow(const engine::Vector3& p) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
  }
  engine::Vector3 Center() const { return (min + max) * 0.5f; }
};

// The length test comes before the reads at i + 1 and i + 3 and keeps them in range. The character
// at i + 2 is not tested: "[Hx]" is also taken as a tag and disappears from the text.
bool IsTagAt(std::u32string_view text, size_t i) {
  return text[i] == U'[' && i + 3 < text.size() && text[i + 1] == U'H' && text[i + 3] == U']';
}
}  // namespace

std::vector<std::string> SplitCreditsText(std::string_view text) {
  std::vector<std::string> blocks;
  std::string current;
  bool open = false;
  // The flag decides, so several empty lines in a row add no empty blocks. clear() brings the
  // moved-from string back to a known state.
  auto close = [&] {
    if (open) blocks.push_back(std::move(current));
    current.clear();
    open = false;
  };
  size_t start = 0;
  // With <=, a text that ends in a line feed yields one last empty line; start then becomes size +
  // 1 and the loop ends.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = engine::Trim(text.substr(start, end - start));
    if (line.empty()) {
      close();
    } else {
      if (open) current += "\r\n";
      current += line;
      open = true;
    }
    start = end + 1;
  }
  close();
  return blocks;
}

std::u32string DecodeUtf8(std::string_view text) {
  // Repaired first, so what follows reads only well-formed sequences.
  const std::string ok = engine::RepairUtf8(text);
  std::u32string out;
  out.reserve(ok.size());
  for (size_t i = 0; i < ok.size();) {
    const auto b = static_cast<unsigned char>(ok[i]);
    // The lead byte gives the sequence length, and its low bits start the value. For C3 A9: n is
    // 2, C3 & 1F is 3, and 3 << 6 | 29 is E9, the letter é.
    const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(ok[i + k]) & 0x3F);
    out.push_back(c);
    i += n;
  }
  return out;
}

float CreditsTagSize(char32_t d, float current) {
  switch (d) {
    case U'1': return 2.0f;
    case U'2': return 1.5f;
    case U'3': return 0.7f;
    case U'4': return 0.5f;
    default: return current;
  }
}

CreditsLayout LayoutCreditsBlock(std::u32string_view text, const CreditsLetterWidth& width, float space, float lineHeight) {
  CreditsLayout out;
  engine::Vector3 pen;
  float size = 1;
  Box box;
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c == U'\n') {
      pen = {0, pen.y, pen.z - lineHeight};
      size = 1;
    } else if (c == U'\r') {
      // A line ends with "\r\n": the feed does the moving.
    } else if (c == U' ') {
      pen.x += space * size;
    } else if (IsTagAt(text, i)) {
      size = CreditsTagSize(text[i + 2], size);
      // Big letters need more room above them: with lineHeight 1, "[H1]" lowers the pen from z 0
      // to -1, and the next line starts at -2. Sizes below 1 raise it.
      pen.z -= lineHeight * (size - 1);
      i += 3;
      continue;  // a tag does not grow the box
    } else {
      out.characters.push_back({c, pen, size});
      const float w = width ? width(c) : 0.0f;
      pen.x += (w + kLetterGap) * size;
    }
    box.Grow(pen);
  }
  out.centerOffset = box.Center() * -1.0f;
  return out;
}

}  // namespace FloppetAPI
