// Text: markup, every script family of the language page, wrapping, ellipsis, line breaks.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/Engine.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

namespace engine {
namespace {

TEST(RichText, TagsStyleTheirTextAndAreNotShown) {
  StyledText t = ParseRichText("a<b>b</b><i>c</i><#FF0000>d</#><color=#00FF0080>e</color><size=30>f</size>g", true);
  ASSERT_EQ(t.text, U"abcdefg");
  EXPECT_FALSE(t.styles[0].bold);
  EXPECT_TRUE(t.styles[1].bold);
  EXPECT_TRUE(t.styles[2].italic);
  EXPECT_TRUE(t.styles[3].hasColor);
  EXPECT_EQ(t.styles[3].color, (Color{1, 0, 0, 1}));
  EXPECT_NEAR(t.styles[4].color.g, 1.0f, 1e-6f);
  EXPECT_NEAR(t.styles[4].color.a, 128 / 255.0f, 1e-6f);
  EXPECT_EQ(t.styles[5].size, 30);
  EXPECT_EQ(t.styles[6], CharStyle{});
}

TEST(RichText, WhatIsNotAKnownTagIsShownAsTyped) {
  struct Case {
    const char* in;
    const char32_t* out;
  } cases[] = {
      {"a < b", U"a < b"},           {"<u>x</u>", U"<u>x</u>"}, {"</b>x", U"</b>x"},  // a close with nothing open
      {"<#GG0000>x", U"<#GG0000>x"},                                                  // not a colour
      {"<size=-3>x", U"<size=-3>x"}, {"<b>open", U"open"},
  };
  for (auto& c : cases) EXPECT_EQ(ParseRichText(c.in, true).text, c.out) << c.in;
  // Nesting beyond any label's needs stays visible instead of growing without end.
  std::string deep;
  for (int i = 0; i < 40; ++i) deep += "<b>";
  EXPECT_EQ(ParseRichText(deep + "x", true).text.size(), 8 * 3 + 1u);
}

TEST(RichText, ClosingAnOuterTagKeepsTheInnerOne) {
  StyledText t = ParseRichText("<b><i>x</b>y</i>z", true);
  ASSERT_EQ(t.text, U"xyz");
  EXPECT_TRUE(t.styles[0].bold && t.styles[0].italic);
  EXPECT_TRUE(!t.styles[1].bold && t.styles[1].italic);
  EXPECT_FALSE(t.styles[2].italic);
}

// A text cut from the top keeps the styles still open where it was cut.
TEST(RichText, TheTagsStillOpenAtACutAreTheOnesToCarryOn) {
  struct Case {
    const char* cutOff;
    const char* open;
  };
  const Case cases[] = {
      {"", ""},
      {"plain line\r\n", ""},
      {"<#FF0000>red, closed</color>\r\n", ""},
      {"<#FF0000>red, wrapped", "<#FF0000>"},
      {"<b><color=#00FF00>both", "<b><color=#00FF00>"},
      {"<b><i>x</b>", "<i>"},
      {"<#FF0000>a</#><size=20>b", "<size=20>"},
      {"<#FF0000>a<#00FF00>b</color>", "<#FF0000>"},  // the inner colour closes first
      {"</color>stray close", ""},
      {"<u>not a tag we know", ""},
      {"<#FF0000 unfinished", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(OpenStyleTags(c.cutOff), c.open) << c.cutOff;
}

TEST(RichText, PlainModeShowsMarkupLiterally) {
  const char* name = "<b>Bob</b><color=#FF0000>!";
  StyledText t = ParseRichText(name, false);
  EXPECT_EQ(EncodeUtf8(t.text), name);
  for (auto& s : t.styles) EXPECT_EQ(s, CharStyle{});
  // And a label in plain mode draws the angle brackets.
  TextSettings s;
  s.richText = false;
  s.horizontalOverflow = HorizontalWrapMode::Overflow;
  TextLayoutResult r = LayoutText("<b>", s, Rect(0, 0, 200, 40));
  EXPECT_EQ(r.text, U"<b>");
  EXPECT_EQ(r.glyphs.size(), 3u);
  s.richText = true;
  EXPECT_TRUE(LayoutText("<b>", s, Rect(0, 0, 200, 40)).glyphs.empty());
}

TEST(RichText, Utf8RoundTripsAndBadBytesBecomeReplacement) {
  std::string s = "Añ€😀";
  EXPECT_EQ(EncodeUtf8(DecodeUtf8(s)), s);
  EXPECT_EQ(DecodeUtf8("a\xC3"), U"a\uFFFD");
  EXPECT_EQ(DecodeUtf8("\xC0\xAF"), U"\uFFFD\uFFFD");  // overlong
}

// The language page's own names, and words of every script family its languages use.
struct Script {
  const char* name;
  const char* text;
  bool rtl;
};
const Script kScripts[] = {
    {"Latin", "Options", false},
    {"Cyrillic", "Настройки", false},
    {"Arabic", "الإعدادات", true},
    {"Thai", "ตั้งค่า", false},
    {"Chinese", "设置", false},
    {"Japanese", "設定とオプション", false},
    {"Korean", "설정", false},
    {"Traditional Chinese", "繁體中文", false},
    {"Latin with marks", "Français Español Deutsch Italiano Português Türkçe Polski Lietuvių Bahasa", false},
    {"Ukrainian", "Українська", false},
};

TEST(TextScripts, EveryScriptHasRealGlyphs) {
  FontLibrary& fonts = FontLibrary::Instance();
  TextSettings s;
  s.fontSize = 24;
  s.horizontalOverflow = HorizontalWrapMode::Overflow;
  for (const Script& sc : kScripts) {
    SCOPED_TRACE(sc.name);
    TextLayoutResult r = LayoutText(sc.text, s, Rect(0, 0, 400, 40));
    ASSERT_FALSE(r.glyphs.empty());
    for (char32_t c : r.text) EXPECT_TRUE(fonts.HasGlyph(fonts.FaceFor(c), c)) << static_cast<uint32_t>(c);
    for (const PlacedGlyph& g : r.glyphs) EXPECT_NE(g.glyph, 0u);  // no missing-glyph boxes
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.lines[0].rightToLeft, sc.rtl);
  }
}

TEST(TextScripts, ArabicIsJoinedAndRunsFromTheRight) {
  TextSettings s;
  s.fontSize = 24;
  s.alignment = TextAnchor::UpperLeft;  // the start of the line: the right for Arabic
  Rect box(0, 0, 400, 40);
  TextLayoutResult r = LayoutText("سلام", s, box);
  ASSERT_FALSE(r.glyphs.empty());
  auto first = std::find_if(r.glyphs.begin(), r.glyphs.end(), [](const PlacedGlyph& g) { return g.cluster == 0; });
  ASSERT_NE(first, r.glyphs.end());
  for (const PlacedGlyph& g : r.glyphs) EXPECT_LE(g.x, first->x);
  EXPECT_NEAR(r.lines[0].left + r.lines[0].width, box.xMax(), 0.5f);
  // Joined forms: shaping picks other glyphs than the letters standing alone.
  FontLibrary& fonts = FontLibrary::Instance();
  TextLayoutResult alone = LayoutText("س", s, box);
  ASSERT_EQ(alone.glyphs.size(), 1u);
  EXPECT_NE(first->glyph, alone.glyphs[0].glyph);
  EXPECT_GT(fonts.FaceCount(), 3);
  // Mirroring off: a left-aligned Arabic line stays at the left.
  s.mirrorForRightToLeft = false;
  EXPECT_NEAR(LayoutText("سلام", s, box).lines[0].left, 0, 0.5f);
}

TEST(TextLayout, WrapsAtSpacesAndAtLineBreaks) {
  TextSettings s;
  s.fontSize = 20;
  s.verticalOverflow = VerticalWrapMode::Overflow;
  Rect box(0, 0, 120, 400);
  TextLayoutResult r = LayoutText("one two three four five six", s, box);
  EXPECT_GT(r.lines.size(), 1u);
  for (const TextLine& l : r.lines) {
    EXPECT_LE(l.width, 120.01f);
    // Lines start and end at word boundaries.
    EXPECT_NE(r.text[static_cast<size_t>(l.start)], U' ');
    if (l.end < static_cast<int>(r.text.size())) {
      EXPECT_EQ(r.text[static_cast<size_t>(l.end)], U' ');
    }
  }
  TextLayoutResult br = LayoutText("a\nb\n\nc", s, box);
  ASSERT_EQ(br.lines.size(), 4u);
  EXPECT_GT(br.lines[0].baseline, br.lines[1].baseline);
  EXPECT_EQ(br.lines[2].start, br.lines[2].end);  // the empty line keeps its place
  // A word longer than the line is broken inside it; Chinese breaks between characters.
  EXPECT_GT(LayoutText("Supercalifragilisticexpialidocious", s, Rect(0, 0, 80, 400)).lines.size(), 1u);
  TextLayoutResult zh = LayoutText("这是一个很长的中文句子需要换行", s, Rect(0, 0, 100, 400));
  EXPECT_GT(zh.lines.size(), 1u);
  for (const TextLine& l : zh.lines) EXPECT_LE(l.width, 100.01f);
}

TEST(TextLayout, ThaiWrapsBetweenCharactersKeepingMarksOnTheirConsonant) {
  // Thai is written without spaces between words; a line breaks inside a run of Thai letters
  // (filling the line rather than moving the whole run down to the last space), never before a
  // mark that sits on the letter before it.
  TextSettings s;
  s.fontSize = 20;
  s.verticalOverflow = VerticalWrapMode::Overflow;
  const char* utf8 = "ภาษา ไทยตั้งค่าเสียงเพลงดนตรีทั้งหมด";
  const float full = LayoutText(utf8, s, Rect(0, 0, 10000, 400)).lines.at(0).width;
  auto isMark = [](char32_t c) { return c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) || (c >= 0x0E47 && c <= 0x0E4E); };
  int wrapped = 0;
  for (float frac : {0.45f, 0.55f, 0.65f, 0.75f, 0.85f}) {
    SCOPED_TRACE(frac);
    const float width = full * frac;
    TextLayoutResult r = LayoutText(utf8, s, Rect(0, 0, width, 400));
    ASSERT_GE(r.lines.size(), 2u);
    const int space = static_cast<int>(r.text.find(U' '));
    EXPECT_GT(r.lines[0].end, space + 1) << "the first line takes Thai letters after the space";
    for (size_t i = 0; i < r.lines.size(); ++i) {
      const TextLine& l = r.lines[i];
      EXPECT_LE(l.width, width + 0.01f);
      if (i + 1 < r.lines.size()) {
        EXPECT_FALSE(isMark(r.text[static_cast<size_t>(r.lines[i + 1].start)])) << "line " << i + 1 << " starts with a mark";
        if (r.lines[i + 1].start > space + 1) ++wrapped;
      }
    }
  }
  EXPECT_GT(wrapped, 0);
}

TEST(TextLayout, EllipsisMarksCutText) {
  TextSettings s;
  s.fontSize = 20;
  s.ellipsis = true;
  s.horizontalOverflow = HorizontalWrapMode::Overflow;
  TextLayoutResult r = LayoutText("A very long item title indeed", s, Rect(0, 0, 100, 30));
  ASSERT_EQ(r.lines.size(), 1u);
  EXPECT_TRUE(r.truncated);
  EXPECT_LE(r.lines[0].width, 100.01f);
  ASSERT_FALSE(r.glyphs.empty());
  EXPECT_EQ(r.glyphs.back().cluster, -1);  // the added "…"
  // Wrapped text cut at the bottom ends its last line with the ellipsis too.
  s.horizontalOverflow = HorizontalWrapMode::Wrap;
  TextLayoutResult w = LayoutText("one two three four five six seven eight nine ten", s, Rect(0, 0, 100, 30));
  EXPECT_EQ(w.lines.size(), 1u);
  EXPECT_EQ(w.glyphs.back().cluster, -1);
  // Text that fits is left alone.
  TextLayoutResult fit = LayoutText("OK", s, Rect(0, 0, 100, 30));
  EXPECT_FALSE(fit.truncated);
  EXPECT_NE(fit.glyphs.back().cluster, -1);
}

TEST(TextLayout, AlignmentPlacesLinesInTheBox) {
  TextSettings s;
  s.fontSize = 20;
  Rect box(-100, -50, 200, 100);
  struct Case {
    TextAnchor a;
    float fx;
    float fy;
  } cases[] = {{TextAnchor::UpperLeft, 0, 0}, {TextAnchor::MiddleCenter, 0.5f, 0.5f}, {TextAnchor::LowerRight, 1, 1}};
  for (auto c : cases) {
    s.alignment = c.a;
    TextLayoutResult r = LayoutText("Hi", s, box);
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_NEAR(r.lines[0].left, box.x + (box.width - r.lines[0].width) * c.fx, 0.01f);
    FontMetrics m = FontLibrary::Instance().Metrics(20);
    float top = box.yMax() - (box.height - r.height) * c.fy;
    EXPECT_NEAR(r.lines[0].baseline, top - m.ascender, 0.01f);
  }
}

TEST(TextLayout, RichSizesBoldAndColoursReachTheGlyphs) {
  TextSettings s;
  s.fontSize = 20;
  s.color = Color::white();
  TextLayoutResult r = LayoutText("a<size=40>b</size><b><#00FF00>c</#></b>", s, Rect(0, 0, 300, 100));
  ASSERT_EQ(r.glyphs.size(), 3u);
  EXPECT_EQ(r.glyphs[0].pixelSize, 20);
  EXPECT_EQ(r.glyphs[1].pixelSize, 40);
  EXPECT_TRUE(r.glyphs[2].bold);
  EXPECT_EQ(r.glyphs[2].color, (Color{0, 1, 0, 1}));
  EXPECT_EQ(r.glyphs[0].color, Color::white());
}

// What a caller crops a text by: the lines of the whole text, their heights and where each
// begins in the source (markup and multi-byte characters counted in bytes).
TEST(TextLayout, LinesTellWhereEachBeginsInTheSource) {
  TextSettings s;
  s.fontSize = 20;
  struct Case {
    const char* name;
    std::string text;
    float width;
    std::vector<std::string> lineSources;  // the source from each line's start on, its head
  } cases[] = {
      {"line feeds; opening markup stays with its line", "<#FF0000>red</color> one\r\n<b>two</b>\nthree", 0,
       {"<#FF0000>red", "<b>two", "three"}},
      {"wrapped at spaces: the break's blank belongs to the line before", "alpha beta gamma", 80,
       {"alpha", "beta", "gamma"}},
      {"bytes, not characters", "\xC3\xA9t\xC3\xA9 \xC3\xA9t\xC3\xA9\n\xE2\x80\xA6x", 50,
       {"\xC3\xA9t\xC3\xA9 ", "\xC3\xA9t\xC3\xA9\n", "\xE2\x80\xA6x"}},
      {"an empty line keeps its place", "a\n\nb", 0, {"a", "\nb", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<TextLine> lines = LayoutAllLines(c.text, s, c.width);
    ASSERT_EQ(lines.size(), c.lineSources.size());
    EXPECT_EQ(lines[0].sourceStart, 0);
    for (size_t i = 0; i < lines.size(); ++i) {
      ASSERT_LE(static_cast<size_t>(lines[i].sourceStart), c.text.size());
      EXPECT_EQ(c.text.substr(static_cast<size_t>(lines[i].sourceStart)).rfind(c.lineSources[i], 0), 0u)
          << "line " << i << " starts at byte " << lines[i].sourceStart;
      EXPECT_GT(lines[i].height, 0.0f);
      EXPECT_NEAR(lines[i].height, lines[0].height, 1e-4f) << "one line step each";
      if (i > 0) {
        EXPECT_NEAR(lines[i - 1].top - lines[i].top, lines[i].height, 1e-3f);
      }
    }
  }
  // None is dropped for height, however small the box: the count is the text's own.
  TextSettings cut = s;
  cut.verticalOverflow = VerticalWrapMode::Truncate;
  EXPECT_EQ(LayoutText("a\nb\nc", cut, Rect(0, 0, 100, 10)).lines.size(), 1u);
  EXPECT_EQ(LayoutAllLines("a\nb\nc", cut, 100).size(), 3u);
  // Double line spacing doubles each line's height.
  TextSettings spaced = s;
  spaced.lineSpacing = 2.0f;
  EXPECT_NEAR(LayoutAllLines("a\nb", spaced, 0)[1].height, 2.0f * LayoutAllLines("a\nb", s, 0)[1].height, 1e-3f);
}

TEST(TextLayout, LabelLinesFollowItsWidth) {
  Engine engine;
  RectTransform& r = RectOf(engine.CreateObject("Label"));
  r.SetSizeDelta({400, 30});
  Text& t = r.GetObject().AddComponent<Text>();
  t.SetFontSize(20);
  t.SetText("one two three four five six seven");
  EXPECT_EQ(t.Lines().size(), 1u);
  r.SetSizeDelta({60, 30});
  const std::vector<TextLine> lines = t.Lines();
  ASSERT_GT(lines.size(), 3u) << "the 30-unit box holds one line; all of them are reported";
  // The preferred height is the lines' own: the first line's ascent and descent, then a step each.
  const FontMetrics m = FontLibrary::Instance().Metrics(20);
  EXPECT_NEAR(t.PreferredHeight(), m.ascender + m.descender + lines[1].height * static_cast<float>(lines.size() - 1), 1e-3f);
}

TEST(TextLayout, ATabIsLaidOutAsTheBlankItStandsFor) {
  // The network overlay's labels separate their figures with tabs; no font has a glyph for one.
  TextSettings s;
  s.fontSize = 18;
  s.horizontalOverflow = HorizontalWrapMode::Overflow;
  const TextLayoutResult tabbed = LayoutText("recv \t70.3kbps \t80.0kbps", s, Rect(0, 0, 400, 40));
  const TextLayoutResult spaced = LayoutText("recv  70.3kbps  80.0kbps", s, Rect(0, 0, 400, 40));
  ASSERT_EQ(tabbed.glyphs.size(), spaced.glyphs.size());
  for (size_t i = 0; i < tabbed.glyphs.size(); ++i) {
    EXPECT_NE(tabbed.glyphs[i].glyph, 0u) << "a missing-glyph box at " << i;
    EXPECT_EQ(tabbed.glyphs[i].glyph, spaced.glyphs[i].glyph) << i;
    EXPECT_FLOAT_EQ(tabbed.glyphs[i].x, spaced.glyphs[i].x) << i;
  }
}

}  // namespace
}  // namespace engine
