// The credits text cut into blocks, a block's letters laid out, and blocks packed into scopes:
// pure functions, checked against places worked out by hand.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "levels/CreditsBucketPacking.h"
#include "levels/CreditsLayout.h"
#include "tests/support/ExpectNear.h"

using namespace FloppetAPI;
using floppet_test::ExpectNear;

namespace {

std::vector<std::string> Split(const char* text) { return SplitCreditsText(text); }

TEST(CreditsText, BlocksAreRunsOfNonEmptyLines) {
  struct Case {
    const char* text;
    std::vector<std::string> blocks;
  };
  const Case cases[] = {
      {"", {}},
      {"   \n\t\n  \r\n", {}},
      {"A\nB\n\nC", {"A\r\nB", "C"}},
      {"  A  \r\n   \nB", {"A", "B"}},  // a line of spaces separates, indentation is lost
      {"A\n\n\n\nB\n", {"A", "B"}},
      {"\n\nTitle\r\nName One\r\nName Two\r\n", {"Title\r\nName One\r\nName Two"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Split(c.text), c.blocks) << c.text;
}

TEST(CreditsText, ReadAsCodePoints) {
  EXPECT_EQ(DecodeUtf8("Zo\xC3\xAB"), std::u32string(U"Zo\u00EB"));
  EXPECT_EQ(DecodeUtf8("\xE2\x82\xAC\xF0\x9F\x98\x80"), std::u32string(U"\u20AC\U0001F600"));
  // A stray byte is one replacement character, not the start of something longer.
  EXPECT_EQ(DecodeUtf8("a\xFF" "b"), std::u32string(U"a\uFFFDb"));
  EXPECT_EQ(DecodeUtf8("\xC3"), std::u32string(U"\uFFFD"));
}

TEST(CreditsText, TagSizes) {
  const std::map<char32_t, float> sizes = {{U'1', 2}, {U'2', 1.5f}, {U'3', 0.7f}, {U'4', 0.5f}};
  for (auto [d, s] : sizes) EXPECT_FLOAT_EQ(CreditsTagSize(d, 1.3f), s);
  EXPECT_FLOAT_EQ(CreditsTagSize(U'9', 1.3f), 1.3f);
  EXPECT_FLOAT_EQ(CreditsTagSize(U'0', 0.7f), 0.7f);
}

// Every letter 1 m wide except 'i' (0.25); '#' has no letter.
float Width(char32_t c) { return c == U'#' ? 0.0f : c == U'i' ? 0.25f : 1.0f; }

struct Placed {
  char32_t c;
  engine::Vector3 pos;
  float size;
};

void ExpectLayout(const char32_t* text, const std::vector<Placed>& want, engine::Vector3 center) {
  SCOPED_TRACE(std::char_traits<char32_t>::length(text));
  const CreditsLayout l = LayoutCreditsBlock(text, Width, 1, 3);
  ASSERT_EQ(l.characters.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(l.characters[i].c, want[i].c) << i;
    ExpectNear(l.characters[i].spawnPos, want[i].pos);
    EXPECT_FLOAT_EQ(l.characters[i].size, want[i].size) << i;
  }
  ExpectNear(l.centerOffset, center);
}

TEST(CreditsLayout, LettersSpacesAndGaps) {
  // Each letter advances by its width plus a 0.1 gap; the box runs over the pen's path.
  ExpectLayout(U"AB", {{U'A', {0, 0, 0}, 1}, {U'B', {1.1f, 0, 0}, 1}}, {-1.1f, 0, 0});
  ExpectLayout(U"iA", {{U'i', {0, 0, 0}, 1}, {U'A', {0.35f, 0, 0}, 1}}, {-0.725f, 0, 0});
  // A character without a letter takes only the gap.
  ExpectLayout(U"##", {{U'#', {0, 0, 0}, 1}, {U'#', {0.1f, 0, 0}, 1}}, {-0.1f, 0, 0});
  // Ten spaces advance by ten.
  ExpectLayout(U"          A", {{U'A', {10, 0, 0}, 1}}, {-5.55f, 0, 0});
  ExpectLayout(U"", {}, {0, 0, 0});
}

TEST(CreditsLayout, LinesAndSizeTags) {
  // A title at size 2 sits one extra line down; the next line starts at size 1 again.
  ExpectLayout(U"[H1]T\r\nU", {{U'T', {0, 0, -3}, 2}, {U'U', {0, 0, -6}, 1}}, {-1.1f, 0, 3});
  // [H9] changes nothing at size 1 ...
  ExpectLayout(U"[H9]A", {{U'A', {0, 0, 0}, 1}}, {-0.55f, 0, 0});
  // ... but moves the pen again after an earlier tag of the line: 3 x (0.7 - 1) twice. The box
  // keeps the starting point, which tags do not move.
  ExpectLayout(U"[H3][H9]A", {{U'A', {0, 0, 1.8f}, 0.7f}}, {-0.385f, 0, -0.9f});
  // A space after [H4] advances by half.
  ExpectLayout(U"[H4] A", {{U'A', {0.5f, 0, 1.5f}, 0.5f}}, {-0.525f, 0, -0.75f});
  // The carriage return grows the box without moving; the feed goes back to x 0.
  ExpectLayout(U"AB\r\nA", {{U'A', {0, 0, 0}, 1}, {U'B', {1.1f, 0, 0}, 1}, {U'A', {0, 0, -3}, 1}}, {-1.1f, 0, 1.5f});
}

TEST(CreditsLayout, OpenBracketNearTheEndIsALetter) {
  // Too short to be a tag: shown as written instead of read past the end of the text.
  ExpectLayout(U"A[H", {{U'A', {0, 0, 0}, 1}, {U'[', {1.1f, 0, 0}, 1}, {U'H', {2.2f, 0, 0}, 1}}, {-1.65f, 0, 0});
  ExpectLayout(U"[H1", {{U'[', {0, 0, 0}, 1}, {U'H', {1.1f, 0, 0}, 1}, {U'1', {2.2f, 0, 0}, 1}}, {-1.65f, 0, 0});
  ExpectLayout(U"[", {{U'[', {0, 0, 0}, 1}}, {-0.55f, 0, 0});
  // A whole tag at the very end is still a tag.
  ExpectLayout(U"A[H1]", {{U'A', {0, 0, 0}, 1}}, {-0.55f, 0, 0});
  // Brackets that do not spell a tag are letters.
  ExpectLayout(U"[X1]", {{U'[', {0, 0, 0}, 1}, {U'X', {1.1f, 0, 0}, 1}, {U'1', {2.2f, 0, 0}, 1}, {U']', {3.3f, 0, 0}, 1}},
               {-2.2f, 0, 0});
}

int Prefix(uint32_t id) { return id < 31 ? 59 : 69; }

TEST(CreditsPacking, BlocksFillScopesInOrder) {
  const std::vector<int> bits = {100, 100, 100, 100, 30};
  std::vector<CreditsBucketPlan> out;
  int oversized = 0;
  PackCreditsBuckets(bits, 300 + 69, Prefix, out, [&](int, int) { ++oversized; });
  EXPECT_EQ(oversized, 0) << "a scope filled to the last bit is not over";
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].netId, 288u);
  EXPECT_EQ(out[0].blocks, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(out[0].bitsLeft, 0);
  EXPECT_EQ(out[1].netId, 289u);
  EXPECT_EQ(out[1].blocks, (std::vector<int>{3, 4}));
  EXPECT_EQ(out[1].bitsLeft, 300 - 130);

  out.clear();
  PackCreditsBuckets({}, 369, Prefix, out);
  EXPECT_TRUE(out.empty());
}

TEST(CreditsPacking, OversizedBlockGetsItsOwnScopeAndIsReported) {
  std::vector<CreditsBucketPlan> out;
  std::vector<std::pair<int, int>> reported;
  PackCreditsBuckets(std::vector<int>{50, 500, 50}, 169, Prefix, out, [&](int b, int need) { reported.push_back({b, need}); });
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[1].blocks, (std::vector<int>{1}));
  EXPECT_EQ(out[1].bitsLeft, -400);
  EXPECT_EQ(out[2].blocks, (std::vector<int>{2}));
  EXPECT_EQ(reported, (std::vector<std::pair<int, int>>{{1, 500}}));
}

TEST(CreditsPacking, AuxiliaryIdsRunOut) {
  // One block per scope: 767 scopes take ids 288 .. 1054, the 768th block finds none.
  std::vector<int> bits(767, 100);
  std::vector<CreditsBucketPlan> out;
  PackCreditsBuckets(bits, 169, Prefix, out);
  ASSERT_EQ(out.size(), 767u);
  EXPECT_EQ(out.back().netId, 1054u);

  bits.push_back(100);
  bits.push_back(100);
  out.clear();
  try {
    PackCreditsBuckets(bits, 169, Prefix, out);
    FAIL() << "no failure";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Run out of auxilliary net ids");
  }
  // What was packed before the failure stays; the blocks from the 768th on have no scope.
  ASSERT_EQ(out.size(), 767u);
  EXPECT_EQ(out.back().blocks, (std::vector<int>{766}));
}

}  // namespace
