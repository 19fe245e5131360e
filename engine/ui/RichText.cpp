/*
 * Turns UTF-8 label text into characters with one style each, and converts between UTF-8 and
 * UTF-32. ParseRichText decodes first and looks for tags among the decoded characters; the
 * decoder's byte offsets go along, so a shown character can still be traced to its place in the
 * source. A recognised tag changes the current style and vanishes, and other text in angle
 * brackets stays. OpenStyleTags makes its own lighter scan of the raw bytes and returns tag text
 * to put before a shortened string.
 */
#include "engine/ui/RichText.h"

#include <cstdlib>

namespace engine {

namespace {

// Decodes and, when `ends` is given, records for each character the byte offset just past it.
std::u32string Decode(std::string_view s, std::vector<int>* ends) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    // The length test comes before the loop reads the following bytes, so a sequence cut off by
    // the end of the text is not read past it.
    bool ok = len > 0 && i + static_cast<size_t>(len) <= s.size();
    for (int k = 1; ok && k < len; ++k) {
      unsigned char d = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((d >> 6) != 2) ok = false;
      cp = (cp << 6) | (d & 0x3F);
    }
    if (ok && (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    // Overlong forms are refused: C0 80 would spell 0 in two bytes where one is enough.
    if (ok && ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000))) ok = false;
    if (!ok) {
      // Only one byte is skipped, so decoding resumes at the next possible start. The bytes E2 82
      // 41 give U+FFFD, U+FFFD and 'A', with end offsets 1, 2 and 3.
      out.push_back(0xFFFD);
      ++i;
      if (ends) ends->push_back(static_cast<int>(i));
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(len);
    if (ends) ends->push_back(static_cast<int>(i));
  }
  return out;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view s) { return Decode(s, nullptr); }

// The lead byte holds the top bits and each following byte six more: U+20AC becomes E2 82 AC.
std::string EncodeUtf8(std::u32string_view t) {
  std::string out;
  for (char32_t c : t) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

bool ParseHtmlColor(std::string_view s, Color& out) {
  if (s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  float v[4] = {1, 1, 1, 1};
  // Two digits per channel: seven characters fill three channels and leave alpha at 1, nine fill
  // all four. "#FF8000" gives 1, 128/255, 0 and alpha 1. `out` is written only after every digit
  // has passed.
  for (size_t k = 0; k * 2 + 1 < s.size(); ++k) {
    int byte = 0;
    for (size_t j = 1 + k * 2; j < 3 + k * 2; ++j) {
      char c = s[j];
      int d = (c >= '0' && c <= '9')   ? c - '0'
              : (c >= 'a' && c <= 'f') ? c - 'a' + 10
              : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                       : -1;
      if (d < 0) return false;
      byte = byte * 16 + d;
    }
    v[k] = static_cast<float>(byte) / 255.0f;
  }
  out = Color(v[0], v[1], v[2], v[3]);
  return true;
}

namespace {

std::string ToAscii(std::u32string_view t) {
  std::string s;
  for (char32_t c : t) {
    // One character outside ASCII empties the whole result. An empty tag matches no known one, so
    // the caller shows it as typed.
    if (c > 0x7E) return {};
    s.push_back(static_cast<char>(c));
  }
  return s;
}

}  // namespace

StyledText ParseRichText(std::string_view utf8, bool rich) {
  StyledText out;
  std::vector<int> ends;
  std::u32string src = Decode(utf8, &ends);
  if (!rich) {
    out.text = src;
    out.styles.assign(src.size(), CharStyle{});
    out.sourceEnd = std::move(ends);
    return out;
  }
  // One stack per kind: a closing tag pops its own kind only, so a stray close is shown as typed.
  std::vector<CharStyle> stack{CharStyle{}};
  enum Kind { Bold, Italic, ColorTag, Size };
  // kinds[i] is the open tag that produced stack[i + 1], and stack[0] is the plain style. The
  // stack is therefore always one entry longer than this list and never empty; push and pop must
  // change both together.
  std::vector<Kind> kinds;
  // Deeper nesting than any label needs is shown as typed (and keeps closing tags cheap).
  constexpr size_t kMaxDepth = 32;
  auto push = [&](Kind k, auto&& change) {
    if (kinds.size() >= kMaxDepth) return false;
    CharStyle s = stack.back();
    change(s);
    stack.push_back(s);
    kinds.push_back(k);
    return true;
  };
  auto pop = [&](Kind k) {
    // Close the innermost open tag of that kind; what was opened after it stays open.
    for (size_t i = kinds.size(); i-- > 0;)
      if (kinds[i] == k) {
        // In "<b><i>x</b>y" this removes the bold entry beneath the italic one. The loop below
        // then copies bold = false from the base style into the italic entry, so y is italic only.
        // No later entry is of the closed kind, because the search ran from the innermost tag.
        kinds.erase(kinds.begin() + static_cast<long>(i));
        stack.erase(stack.begin() + static_cast<long>(i) + 1);
        // The tags opened after it keep their own effects but no longer inherit the closed one.
        for (size_t j = i + 1; j < stack.size(); ++j) {
          CharStyle& s = stack[j];
          const CharStyle& below = stack[j - 1];
          if (k == Bold) s.bold = below.bold;
          if (k == Italic) s.italic = below.italic;
          if (k == Size) s.size = below.size;
          if (k == ColorTag) {
            s.hasColor = below.hasColor;
            s.color = below.color;
          }
        }
        return true;
      }
    return false;
  };
  size_t i = 0;
  while (i < src.size()) {
    if (src[i] == U'<') {
      size_t close = src.find(U'>', i + 1);
      // A tag body may have up to 38 characters. When it is not recognised, only the '<' is put
      // out and scanning goes on right after it, so "<<b>" shows one '<' and still turns bold on.
      if (close != std::u32string::npos && close - i < 40) {
        std::string tag = ToAscii(std::u32string_view(src).substr(i + 1, close - i - 1));
        bool ok = false;
        Color col;
        if (tag == "b")
          ok = push(Bold, [](CharStyle& s) { s.bold = true; });
        else if (tag == "i")
          ok = push(Italic, [](CharStyle& s) { s.italic = true; });
        else if (tag == "/b")
          ok = pop(Bold);
        else if (tag == "/i")
          ok = pop(Italic);
        else if (tag == "/color" || tag == "/#")
          ok = pop(ColorTag);
        else if (tag == "/size")
          ok = pop(Size);
        else if (!tag.empty() && tag[0] == '#' && ParseHtmlColor(tag, col)) {
          ok = push(ColorTag, [&](CharStyle& s) {
            s.hasColor = true;
            s.color = col;
          });
        } else if (tag.rfind("color=", 0) == 0) {
          std::string v = tag.substr(6);
          if (v.size() > 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            v = v.substr(1, v.size() - 2);
          if (ParseHtmlColor(v, col))
            ok = push(ColorTag, [&](CharStyle& s) {
              s.hasColor = true;
              s.color = col;
            });
        } else if (tag.rfind("size=", 0) == 0) {
          char* end = nullptr;
          std::string v = tag.substr(5);
          float px = std::strtof(v.c_str(), &end);
          // The number must use up the whole value, so "12px" is refused, as are zero, negative
          // sizes and anything above 1000.
          if (end && *end == '\0' && !v.empty() && px > 0 && px <= 1000)
            ok = push(Size, [&](CharStyle& s) { s.size = px; });
        }
        if (ok) {
          i = close + 1;
          continue;
        }
      }
    }
    out.text.push_back(src[i]);
    out.styles.push_back(stack.back());
    // The offset refers to the source with its tags: in "<b>A</b>B", A gets 4 and B gets 9.
    out.sourceEnd.push_back(ends[i]);
    ++i;
  }
  return out;
}

std::string OpenStyleTags(std::string_view cutOff) {
  struct Open {
    std::string kind, tag;
  };
  std::vector<Open> open;
  for (size_t at = cutOff.find('<'); at != std::string_view::npos; at = cutOff.find('<', at + 1)) {
    const size_t close = cutOff.find('>', at + 1);
    // With no '>' from here on, no later '<' can be closed either.
    if (close == std::string_view::npos) break;
    const std::string tag(cutOff.substr(at, close - at + 1));
    const std::string body = tag.substr(1, tag.size() - 2);
    std::string kind;
    bool closing = !body.empty() && body[0] == '/';
    const std::string name = closing ? body.substr(1) : body;
    // Opening and closing forms map to the same kind, so both "/color" and "/#" close a colour,
    // however it was opened.
    if (name == "b" || name == "i") kind = name;
    else if (name.rfind("color", 0) == 0 || (!name.empty() && name[0] == '#')) kind = "color";
    else if (name.rfind("size", 0) == 0) kind = "size";
    else continue;
    if (!closing) {
      // The tag is kept with its brackets and value, ready to be put out again.
      open.push_back({kind, tag});
      continue;
    }
    // Only the innermost open tag of that kind goes; others keep their order. "<b><#FF0000>x</b>"
    // returns "<#FF0000>".
    for (size_t i = open.size(); i-- > 0;)
      if (open[i].kind == kind) {
        open.erase(open.begin() + static_cast<long>(i));
        break;
      }
  }
  std::string out;
  for (const Open& o : open) out += o.tag;
  return out;
}

}  // namespace engine
