// The shared text helpers: UTF-8 checks and repair, trimming, and the log escape.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Text.h"

using namespace engine;
using namespace std::string_literals;

namespace {
// One row of the table: `text` goes through both the check and the repair. A valid text must come
// back unchanged, so its `repaired` repeats it.
struct Utf8Case {
  const char* name;
  std::string text;
  bool valid;
  std::string repaired;
};
}  // namespace

TEST(Text, Utf8IsCheckedAndRepairedBytewise) {
  // The three UTF-8 bytes of U+FFFD, the replacement character.
  const std::string fffd = "\xEF\xBF\xBD";
  // Each byte that is not part of a legal sequence gets a replacement of its own, so the length of
  // the bad run shows in the result: the surrogate ED A0 80 turns into three U+FFFD, not one.
  for (const Utf8Case& c : {
           Utf8Case{"ascii", "plain", true, "plain"},
           Utf8Case{"two to four bytes", "\xC3\xA9\xE0\xB8\x81\xF0\x9F\x98\x80", true, "\xC3\xA9\xE0\xB8\x81\xF0\x9F\x98\x80"},
           Utf8Case{"lone continuation", "a\x80z", false, "a" + fffd + "z"},
           Utf8Case{"cut sequence at the end", "a\xE0\xB8", false, "a" + fffd + fffd},
           Utf8Case{"overlong slash", "\xC0\xAF", false, fffd + fffd},
           Utf8Case{"surrogate", "\xED\xA0\x80", false, fffd + fffd + fffd},
           Utf8Case{"past U+10FFFF", "\xF4\x90\x80\x80", false, fffd + fffd + fffd + fffd},
           Utf8Case{"NUL is valid UTF-8", "a\0b"s, true, "a\0b"s},
       }) {
    EXPECT_EQ(IsValidUtf8(c.text), c.valid) << c.name;
    EXPECT_EQ(RepairUtf8(c.text), c.repaired) << c.name;
    EXPECT_TRUE(IsValidUtf8(RepairUtf8(c.text))) << c.name;
  }
}

TEST(Text, ControlCharactersAreFoundInAllThreeRanges) {
  // The ranges are the codes below 0x20, DEL, and U+0080 to U+009F, which UTF-8 writes as C2 80 to
  // C2 9F. The CSI literal is split because a hex escape would otherwise swallow the digits "31"
  // after it; the s suffix keeps the NUL inside its string.
  for (const std::string& s : {"a\nb"s, "\x1B[2J"s, "x\x7F"s, "\xC2\x85"s /* NEL */, "\xC2\x9B" "31m"s /* CSI */, "\0"s})
    EXPECT_TRUE(HasControlCharacters(s)) << LogSafe(s);
  // U+00A0 is the first code past the last range, and 0x85 counts only after a C2 lead byte, so a
  // search for single bytes would get both wrong.
  for (const std::string& s : {"alice"s, "Jos\xC3\xA9"s, "\xC2\xA0"s /* no-break space */, "\x85"s /* a stray byte, not NEL */, ""s})
    EXPECT_FALSE(HasControlCharacters(s)) << LogSafe(s);
}

TEST(Text, LowerCaseTouchesOnlyAsciiLetters) {
  EXPECT_EQ(engine::ToLowerAscii("FOV 20"), "fov 20");
  // @ [ ` and { are the neighbours of A, Z, a and z, so a range check that is off by one shows
  // here.
  EXPECT_EQ(engine::ToLowerAscii("AZaz@[`{"), "azaz@[`{");
  EXPECT_EQ(engine::ToLowerAscii("\xC3\x84RGER"), "\xC3\x84rger") << "UTF-8 bytes stay as they are";
}

TEST(Text, TrimDropsAsciiWhiteSpaceAtBothEnds) {
  EXPECT_EQ(Trim(" \t\r\n\v\fa b\n "), "a b");
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(Trim("\xC2\xA0x"), "\xC2\xA0x");  // only ASCII white space
}

TEST(Text, LogSafeKeepsEveryForgedTextOnOneValidLine) {
  struct Case {
    std::string in, out;
  };
  for (const Case& c : {
           Case{"alice", "alice"},
           Case{"Jos\xC3\xA9 \xE0\xB8\x81", "Jos\xC3\xA9 \xE0\xB8\x81"},
           Case{"bob\n[LOBBY] Signed in admin as 1", "bob\\n[LOBBY] Signed in admin as 1"},
           Case{"a\r\tb", "a\\r\\tb"},
           Case{"\x1B[31mred\x1B[0m", "\\x1B[31mred\\x1B[0m"},
           Case{"nul\0x"s, "nul\\x00x"},
           Case{"del\x7F", "del\\x7F"},
           Case{"\xC2\x9B" "2J", "\\u009B2J"},
           Case{"line\xE2\x80\xA8sep", "line\\u2028sep"},
           Case{"\xE2\x80\xAE" "txt.exe", "\\u202Etxt.exe"},
           Case{"bad\xFF\xC3", "bad\\xFF\\xC3"},
           Case{"back\\slash", "back\\\\slash"},
       }) {
    std::string safe = LogSafe(c.in);
    EXPECT_EQ(safe, c.out);
    EXPECT_TRUE(IsValidUtf8(safe));
    EXPECT_FALSE(HasControlCharacters(safe));
  }
  // A text that spells out an escape stays apart from the byte it spells.
  std::set<std::string> outs = {LogSafe("\n"), LogSafe("\\n"), LogSafe("\xFF"), LogSafe("\\xFF")};
  // Doubling the backslash makes this hold: a newline becomes \n, while a text of backslash and n
  // becomes \\n.
  EXPECT_EQ(outs.size(), 4u);
}

TEST(Text, CutKeepsTheFirstCharactersRepairedAndSaysWhetherItCut) {
  const std::string fffd = "\xEF\xBF\xBD";
  struct Case {
    const char* name;
    std::string in;
    size_t max;
    std::string out;
    bool cut;
  };
  for (const Case& c : {
           Case{"shorter", "abc", 5, "abc", false},
           Case{"exactly the bound", "abcde", 5, "abcde", false},
           Case{"one over", "abcdef", 5, "abcde", true},
           Case{"characters, not bytes", "\xC3\xA9\xC3\xA9\xC3\xA9", 2, "\xC3\xA9\xC3\xA9", true},
           Case{"a four-byte character is one", "\xF0\x9F\x98\x80z", 1, "\xF0\x9F\x98\x80", true},
           Case{"a bad byte counts as one and is repaired", "\xFF\xFE" "ab", 3, fffd + fffd + "a", true},
           Case{"a sequence is never split", "a\xE0\xB8\x81", 1, "a", true},
           Case{"nothing kept", "abc", 0, "", true},
           Case{"empty", "", 0, "", false},
       }) {
    // Starts as the opposite of the expected answer, so the row passes only if CutUtf8 writes the
    // flag in both cases.
    bool cut = !c.cut;
    EXPECT_EQ(CutUtf8(c.in, c.max, &cut), c.out) << c.name;
    EXPECT_EQ(cut, c.cut) << c.name;
  }
}

TEST(Text, LogSafeWritesABoundedLineAndSaysWhatItLeftOut) {
  const std::string flood(1'000'000, 'x');
  const std::string safe = LogSafe(flood);
  EXPECT_EQ(safe, std::string(kLogSafeMaxChars, 'x') + "...(+" + std::to_string(flood.size() - kLogSafeMaxChars) + " bytes)");
  // The bound counts characters of the text, not the longer escapes written for them.
  EXPECT_EQ(LogSafe("\n\n\nabc", 4), "\\n\\n\\na...(+2 bytes)");
  // The tail counts source bytes: one character is kept, and the other one leaves 2 bytes.
  EXPECT_EQ(LogSafe("\xC3\xA9\xC3\xA9", 1), "\xC3\xA9...(+2 bytes)");
  // An invalid byte counts as one character, so two are kept and one byte is left.
  EXPECT_EQ(LogSafe("\xFF\xFF\xFF", 2), "\\xFF\\xFF...(+1 bytes)");
  EXPECT_EQ(LogSafe("abcd", 4), "abcd") << "a text at the bound is whole";
}
