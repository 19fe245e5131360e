/*
 * Breaks styled text into lines, shapes them with raqm and places the glyphs in a rectangle.
 * LayoutText drives it: it parses the markup, settles the size, breaks lines, drops those that do
 * not fit, shortens lines for an ellipsis and then positions glyphs. The preferred sizes and the
 * full line list take the same path with clipping, ellipsis and best fit turned off. Line bounds
 * and clusters are indices into the parsed text, not into the UTF-8 input, and y grows upwards.
 */
#include "engine/ui/TextLayout.h"

#include <fribidi.h>
#include <raqm.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"

namespace engine {

namespace {

constexpr char32_t kEllipsis = U'\u2026';

// One positioned glyph of a line, with its distances already scaled to the character's own size.
// The cluster indexes the whole text, or is -1 for an ellipsis added by Shape.
struct Shaped {
  int face;
  uint32_t glyph;
  float advance, xOffset, yOffset;
  int cluster;
};

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000 || c == 0xA0; }

bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x2FFFF);
}
bool IsThai(char32_t c) { return c >= 0x0E00 && c <= 0x0E7F; }
/// Thai marks that sit on the consonant before them; no break may come before one.
bool IsThaiMark(char32_t c) { return c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) || (c >= 0x0E47 && c <= 0x0E4E); }

/// A break may come after character i (before i + 1).
bool CanBreakAfter(const std::u32string& t, int i, int end) {
  char32_t c = t[static_cast<size_t>(i)];
  if (IsSpace(c)) return true;
  if (i + 1 >= end) return true;
  char32_t n = t[static_cast<size_t>(i) + 1];
  if (IsThaiMark(n)) return false;
  // Chinese, Japanese and Thai run words together without spaces, so breaks are allowed between
  // characters. One CJK neighbour is enough, but Thai needs Thai on both sides.
  return IsCjk(c) || IsCjk(n) || (IsThai(c) && IsThai(n));
}

// The first letter with a direction decides, so digits and punctuation before a Hebrew word do not
// make the paragraph left-to-right. Without any letter it is left-to-right.
bool ParagraphIsRtl(const std::u32string& t, int start, int end) {
  for (int i = start; i < end; ++i) {
    FriBidiCharType ty = fribidi_get_bidi_type(static_cast<FriBidiChar>(t[static_cast<size_t>(i)]));
    if (FRIBIDI_IS_LETTER(ty)) return FRIBIDI_IS_RTL(ty);
  }
  return false;
}

float StyleSize(const CharStyle& st, int base) { return st.size > 0 ? st.size : static_cast<float>(base); }

/// Shapes characters [start, end) of `t` (plus an ellipsis when asked) in visual order.
std::vector<Shaped> Shape(const std::u32string& t, const std::vector<CharStyle>& styles, int start, int end, bool rtl,
                          int size, bool withEllipsis) {
  std::vector<Shaped> out;
  std::u32string sub = t.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
  std::vector<CharStyle> st(styles.begin() + start, styles.begin() + end);
  if (withEllipsis) {
    sub.push_back(kEllipsis);
    // The ellipsis takes the style of the last character kept, or of the text's last character
    // when the line keeps none.
    st.push_back(st.empty() ? (styles.empty() ? CharStyle{} : styles.back()) : st.back());
  }
  if (sub.empty()) return out;
  // A tab is blank space: no font draws a glyph for it (the face's missing-glyph box would show),
  // so it is laid out as the space it stands for.
  std::replace(sub.begin(), sub.end(), U'\t', U' ');
  FontLibrary& fonts = FontLibrary::Instance();
  // One face per character: keep the previous one while it has the glyph, so runs stay whole
  // (spaces and marks inside Arabic or Thai text go with their neighbours).
  std::vector<int> faceOf(sub.size());
  int prev = -1;
  for (size_t i = 0; i < sub.size(); ++i) prev = faceOf[i] = fonts.FaceFor(sub[i], prev);
  raqm_t* rq = raqm_create();
  if (!rq) return out;
  raqm_set_text(rq, reinterpret_cast<const uint32_t*>(sub.data()), sub.size());
  raqm_set_par_direction(rq, rtl ? RAQM_DIRECTION_RTL : RAQM_DIRECTION_LTR);
  // Every face this line uses at the size it is shaped at.
  for (size_t i = 0; i < sub.size(); ++i)
    if (i == 0 || faceOf[i] != faceOf[i - 1]) fonts.Face(faceOf[i], size);
  raqm_set_freetype_face(rq, static_cast<FT_Face>(fonts.Face(faceOf[0], size)));
  // The loop below goes one past the last character so that the final run is set too: faces 0 0 2
  // give a run of two from 0 and a run of one from 2.
  size_t runStart = 0;
  for (size_t i = 1; i <= sub.size(); ++i)
    if (i == sub.size() || faceOf[i] != faceOf[runStart]) {
      raqm_set_freetype_face_range(rq, static_cast<FT_Face>(fonts.Face(faceOf[runStart], size)), runStart,
                                   i - runStart);
      runStart = i;
    }
  if (raqm_layout(rq)) {
    size_t n = 0;
    // The glyph array belongs to raqm, so it is copied out before raqm_destroy. If layout fails,
    // the result stays empty and the line has no width.
    raqm_glyph_t* gs = raqm_get_glyphs(rq, &n);
    for (size_t k = 0; k < n; ++k) {
      int cl = static_cast<int>(gs[k].cluster);
      int face = fonts.IndexOf(gs[k].ftface);
      // The line is shaped at one size and scaled per character: a 30 style in a size 20 line
      // multiplies by 1.5. The division by 64 below undoes FreeType's 26.6 fixed point.
      float scale = StyleSize(st[static_cast<size_t>(cl)], size) / static_cast<float>(size);
      bool added = withEllipsis && cl == static_cast<int>(sub.size()) - 1;
      out.push_back({face, gs[k].index, gs[k].x_advance / 64.0f * scale, gs[k].x_offset / 64.0f * scale,
                     gs[k].y_offset / 64.0f * scale, added ? -1 : cl + start});
    }
  }
  raqm_destroy(rq);
  return out;
}

float Width(const std::vector<Shaped>& g) {
  float w = 0;
  for (const Shaped& s : g) w += s.advance;
  return w;
}

// A half-open range [start, end) of the parsed text, without its newline.
struct RawLine {
  int start, end;
  bool rtl;
  bool ellipsis = false;
};

/// Lines of the text at one size, before placement.
std::vector<RawLine> BreakLines(const StyledText& st, const TextSettings& s, int size, float maxWidth) {
  std::vector<RawLine> lines;
  const std::u32string& t = st.text;
  int n = static_cast<int>(t.size());
  int ps = 0;
  // Using <= gives an empty text one empty line, and a text ending in a newline an empty last
  // line.
  while (ps <= n) {
    int pe = ps;
    while (pe < n && t[static_cast<size_t>(pe)] != U'\n') ++pe;
    bool rtl = ParagraphIsRtl(t, ps, pe);
    bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap && maxWidth > 0;
    if (!wrap || pe == ps) {
      lines.push_back({ps, pe, rtl});
    } else {
      // Advances per character from shaping the whole paragraph (joined forms included).
      std::vector<float> adv(static_cast<size_t>(pe - ps), 0.0f);
      // Glyphs come in visual order, so their advances are summed by cluster to walk the paragraph
      // in reading order. Characters merged into one glyph leave 0 for all but the one that
      // carries the cluster.
      for (const Shaped& g : Shape(t, st.styles, ps, pe, rtl, size, false))
        if (g.cluster >= ps && g.cluster < pe) adv[static_cast<size_t>(g.cluster - ps)] += g.advance;
      int lineStart = ps;
      float w = 0;
      int lastBreak = -1;
      for (int i = ps; i < pe; ++i) {
        w += adv[static_cast<size_t>(i - ps)];
        bool space = IsSpace(t[static_cast<size_t>(i)]);
        // Requiring i > lineStart keeps at least one character on each line, so the loop advances
        // even when the width is less than one glyph. Spaces may hang past the edge, as they are
        // trimmed at the end.
        if (w > maxWidth && i > lineStart && !space) {
          // Breaks after the last allowed place, or inside the word when there is none. With 10
          // per character and a width of 50, "aaa bbb" overflows at the second b and breaks after
          // the space, so the next line starts at index 4.
          int end = lastBreak >= lineStart ? lastBreak + 1 : i;
          lines.push_back({lineStart, end, rtl});
          lineStart = end;
          while (lineStart < pe && IsSpace(t[static_cast<size_t>(lineStart)])) ++lineStart;
          lastBreak = -1;
          w = 0;
          // The loop's increment lands on lineStart, so characters carried over from the broken
          // line are measured again.
          i = lineStart - 1;
          continue;
        }
        if (CanBreakAfter(t, i, pe)) lastBreak = i;
      }
      if (lineStart < pe || lines.empty() || lines.back().end <= ps) lines.push_back({lineStart, pe, rtl});
    }
    ps = pe + 1;
  }
  // Trailing spaces do not count towards a line's width.
  for (RawLine& l : lines)
    while (l.end > l.start && IsSpace(t[static_cast<size_t>(l.end) - 1])) --l.end;
  return lines;
}

float LineStep(const TextSettings& s, int size) {
  return FontLibrary::Instance().Metrics(size).lineHeight * s.lineSpacing;
}

float TotalHeight(const TextSettings& s, int size, size_t lines) {
  FontMetrics m = FontLibrary::Instance().Metrics(size);
  if (lines == 0) return 0;
  // The first line takes its ascender and descender, each further one a step: 16 + 4 with a step
  // of 24 makes 68 for three lines.
  return m.ascender + m.descender + LineStep(s, size) * static_cast<float>(lines - 1);
}

bool Fits(const StyledText& st, const TextSettings& s, int size, const Rect& rect) {
  auto lines = BreakLines(st, s, size, rect.width);
  // The small slack keeps rounding errors from rejecting text that fills the rectangle exactly.
  if (TotalHeight(s, size, lines.size()) > rect.height + 0.01f) return false;
  if (s.horizontalOverflow == HorizontalWrapMode::Overflow || lines.size() > 0)
    for (const RawLine& l : lines)
      if (Width(Shape(st.text, st.styles, l.start, l.end, l.rtl, size, false)) > rect.width + 0.01f) return false;
  return true;
}

// Label-wide bold and italic are added to those from the markup, so a tag cannot switch them off.
StyledText Styled(std::string_view utf8, const TextSettings& s) {
  StyledText st = ParseRichText(utf8, s.richText);
  for (CharStyle& c : st.styles) {
    c.bold = c.bold || s.bold;
    c.italic = c.italic || s.italic;
  }
  return st;
}

}  // namespace

TextLayoutResult LayoutText(std::string_view utf8, const TextSettings& s, const Rect& rect) {
  TextLayoutResult r;
  StyledText st = Styled(utf8, s);
  r.text = st.text;
  int size = std::max(1, s.fontSize);
  if (s.bestFit) {
    // The largest size in range that fits; the smallest when none does.
    int lo = std::max(1, std::min(s.minSize, s.maxSize)), hi = std::max(lo, s.maxSize);
    size = lo;
    // Halving the range assumes that if a size fits, smaller ones do too. In 10..40, if 25 fits,
    // the search goes on in 26..40, and if 33 then fails, in 26..32.
    while (lo <= hi) {
      int mid = (lo + hi) / 2;
      if (Fits(st, s, mid, rect)) {
        size = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
  }
  r.fontSize = size;
  std::vector<RawLine> lines = BreakLines(st, s, size, rect.width);
  FontMetrics m = FontLibrary::Instance().Metrics(size);
  float step = LineStep(s, size);
  if (s.verticalOverflow == VerticalWrapMode::Truncate) {
    // The first line is kept even when the rectangle is too short for it.
    size_t keep = lines.size();
    while (keep > 1 && TotalHeight(s, size, keep) > rect.height + 0.01f) --keep;
    if (keep < lines.size()) {
      r.truncated = true;
      lines.resize(keep);
      if (s.ellipsis && !lines.empty()) lines.back().ellipsis = true;
    }
  }
  // Measured after lines were dropped, so the alignment places the lines that remain.
  float total = TotalHeight(s, size, lines.size());
  TextAnchor a = s.alignment;
  // The anchors run row by row, three to a row: 5 gives column 2 and row 1, the middle right.
  int col = static_cast<int>(a) % 3, row = static_cast<int>(a) / 3;
  // Text taller than the rectangle makes the difference negative, so middle alignment spills
  // evenly over both edges and bottom alignment spills over the top.
  float top = rect.yMax() - (rect.height - total) * (row == 0 ? 0.0f : row == 1 ? 0.5f : 1.0f);
  for (size_t li = 0; li < lines.size(); ++li) {
    RawLine& l = lines[li];
    std::vector<Shaped> g = Shape(st.text, st.styles, l.start, l.end, l.rtl, size, l.ellipsis);
    bool tooWide = rect.width > 0 && Width(g) > rect.width + 0.01f;
    if (s.ellipsis && (l.ellipsis || tooWide)) {
      // The longest start of the line that fits with its ellipsis (at least nothing).
      int lo = l.start, hi = l.end;
      // Starts as the ellipsis alone, which remains the result when no character fits beside it.
      std::vector<Shaped> best = Shape(st.text, st.styles, l.start, l.start, l.rtl, size, true);
      if (Width(g) > rect.width + 0.01f || !l.ellipsis) {
        while (lo < hi) {
          // Rounding up is needed because a fit sets lo to mid: with lo 4 and hi 5, rounding down
          // would try 4 forever.
          int mid = (lo + hi + 1) / 2;
          std::vector<Shaped> t = Shape(st.text, st.styles, l.start, mid, l.rtl, size, true);
          if (Width(t) <= rect.width + 0.01f) {
            lo = mid;
            best = std::move(t);
          } else {
            hi = mid - 1;
          }
        }
        int end = lo;
        while (end > l.start && IsSpace(st.text[static_cast<size_t>(end) - 1])) --end;
        // When spaces before the ellipsis were cut, the line is shaped again so the ellipsis
        // touches the last word.
        g = end == lo ? std::move(best) : Shape(st.text, st.styles, l.start, end, l.rtl, size, true);
        l.end = end;
      }
      r.truncated = true;
    }
    float w = Width(g);
    int c = col;
    // Swaps left and right for right-to-left lines; centred ones stay.
    if (l.rtl && s.mirrorForRightToLeft && c != 1) c = 2 - c;
    float x = rect.x + (rect.width - w) * (c == 0 ? 0.0f : c == 1 ? 0.5f : 1.0f);
    float baseline = top - m.ascender - step * static_cast<float>(li);
    TextLine out;
    out.start = l.start;
    out.end = l.end;
    // Starts where the preceding character ends in the source, so markup between the two counts as
    // part of this line.
    out.sourceStart = l.start > 0 && static_cast<size_t>(l.start) <= st.sourceEnd.size()
                          ? st.sourceEnd[static_cast<size_t>(l.start) - 1]
                          : 0;
    out.left = x;
    out.width = w;
    out.baseline = baseline;
    out.top = baseline + m.ascender;
    out.height = step;
    out.rightToLeft = l.rtl;
    r.lines.push_back(out);
    r.width = std::max(r.width, w);
    float pen = x;
    for (const Shaped& sh : g) {
      // The added ellipsis borrows the style of the last character kept. On an empty line the
      // index may lie past the last style, hence the bounds check below.
      int ci = sh.cluster >= 0 ? sh.cluster : (l.end > l.start ? l.end - 1 : l.start);
      CharStyle cs = ci < static_cast<int>(st.styles.size()) ? st.styles[static_cast<size_t>(ci)] : CharStyle{};
      PlacedGlyph pg;
      pg.face = sh.face;
      pg.glyph = sh.glyph;
      pg.x = pen + sh.xOffset;
      pg.y = baseline + sh.yOffset;
      pg.pixelSize = static_cast<int>(std::lround(StyleSize(cs, size)));
      pg.bold = cs.bold;
      pg.italic = cs.italic;
      pg.color = cs.hasColor ? cs.color : s.color;
      pg.cluster = sh.cluster;
      r.glyphs.push_back(pg);
      pen += sh.advance;
    }
  }
  r.height = total;
  return r;
}

float PreferredTextWidth(std::string_view utf8, const TextSettings& s) {
  TextSettings t = s;
  t.horizontalOverflow = HorizontalWrapMode::Overflow;
  t.verticalOverflow = VerticalWrapMode::Overflow;
  t.ellipsis = false;
  t.bestFit = false;
  // Best fit is off here because the empty rectangle would drive the search to the smallest size.
  if (s.bestFit) t.fontSize = s.maxSize;
  return LayoutText(utf8, t, Rect(0, 0, 0, 0)).width;
}

namespace {

// The whole text at `width` (unwrapped for 0 or less), however tall it runs: no vertical clip,
// no ellipsis, best fit at its largest size.
TextLayoutResult LayoutUnclipped(std::string_view utf8, const TextSettings& s, float width) {
  TextSettings t = s;
  t.verticalOverflow = VerticalWrapMode::Overflow;
  t.ellipsis = false;
  t.bestFit = false;
  if (s.bestFit) t.fontSize = s.maxSize;
  if (width <= 0) t.horizontalOverflow = HorizontalWrapMode::Overflow;
  // The height of 0 cuts nothing, as vertical overflow is on, but positions are relative to this
  // rectangle and not the label's.
  return LayoutText(utf8, t, Rect(0, 0, std::max(width, 0.0f), 0));
}

}  // namespace

// With best fit on, lines are broken at the largest size, so their count can differ from the drawn
// label's.
std::vector<TextLine> LayoutAllLines(std::string_view utf8, const TextSettings& s, float width) {
  return LayoutUnclipped(utf8, s, width).lines;
}

float PreferredTextHeight(std::string_view utf8, const TextSettings& s, float width) {
  return LayoutUnclipped(utf8, s, width).height;
}

}  // namespace engine
