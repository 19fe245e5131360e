// The saved game's store and its blob "FloppetKeeloSave.dat": exact bytes, round trip, damaged
// blobs, and when a write counts as a change.
#include "core/save/SaveFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {

using Bytes = std::vector<uint8_t>;

void PutInt32(Bytes& b, int32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}
void PutText(Bytes& b, const std::string& s, Bytes lengthBytes) {
  b.insert(b.end(), lengthBytes.begin(), lengthBytes.end());
  b.insert(b.end(), s.begin(), s.end());
}
void PutText(Bytes& b, const std::string& s) { PutText(b, s, {static_cast<uint8_t>(s.size())}); }

Bytes Header(int32_t version, int32_t count) {
  Bytes b;
  PutInt32(b, version);
  PutInt32(b, count);
  return b;
}

uint64_t Fnv1a(const Bytes& b) {
  uint64_t h = 14695981039346656037ull;
  for (uint8_t c : b) h = (h ^ c) * 1099511628211ull;
  return h;
}

class SaveFileTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::SetEcho(false); }
  engine::LogCapture log;
};

TEST_F(SaveFileTest, GoldenBlobIsTheFormatPaddedTo64KiB) {
  SaveFile save;
  save.SetInt("audioMaster", 15);
  save.SetFloat("mouseSensitivity", 0.3f);
  save.SetString("WorkshopRoot", "Pi \xCF\x80 / \xC3\xBC");  // UTF-8 text, byte length 10
  save.SetString("long", std::string(200, 'x'));               // a two-byte length number

  Bytes expected = Header(101, 4);
  // Pairs in the store's (ordinal) key order: upper case sorts before lower case.
  PutText(expected, "WorkshopRoot");
  PutText(expected, "Pi \xCF\x80 / \xC3\xBC");
  PutText(expected, "audioMaster");
  PutText(expected, "15");
  PutText(expected, "long");
  PutText(expected, std::string(200, 'x'), {0xC8, 0x01});
  PutText(expected, "mouseSensitivity");
  PutText(expected, "0.3");
  size_t raw = expected.size();
  expected.resize(65536, 0);

  auto blob = save.ToBinary();
  ASSERT_TRUE(blob);
  ASSERT_EQ(blob->size(), 65536u);
  EXPECT_EQ(*blob, expected);
  // FNV-1a of the bytes, worked out apart from this code.
  EXPECT_EQ(Fnv1a(*blob), 0x862c101739ac7c13ull) << std::hex << Fnv1a(*blob);
  EXPECT_EQ(save.PreferedSaveBufferSize(), static_cast<int32_t>(raw));
  EXPECT_TRUE(log.Contains("[SAVE]  Raw save file size = " + std::to_string(raw) + " (1K)\n"
                           "[SAVE]  Buffer size to write = 65536 (64K)"));
}

TEST_F(SaveFileTest, EmptyStoreIsTheHeaderAndZeros) {
  SaveFile save;
  auto blob = save.ToBinary();
  ASSERT_TRUE(blob);
  Bytes expected = Header(101, 0);
  expected.resize(65536, 0);
  EXPECT_EQ(*blob, expected);
}

TEST_F(SaveFileTest, OversizeStoreIsExactlyTheWrittenBytesWithAWarning) {
  SaveFile save;
  save.SetString("big", std::string(70000, 'a'));
  auto blob = save.ToBinary();
  ASSERT_TRUE(blob);
  // 8 header + 1+3 key + 3 (LEB128 of 70000) + 70000 value.
  EXPECT_EQ(blob->size(), 8u + 4u + 3u + 70000u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "Warning SaveFile.ToBinary save buffer size(70015) is bigger than allocated "
                           "SaveGameSize(65536). This could be an issue on some consoles."));
  SaveFile back;
  ASSERT_TRUE(back.FromBinary(*blob));
  EXPECT_EQ(back.GetString("big", ""), std::string(70000, 'a'));
}

TEST_F(SaveFileTest, RoundTripKeepsEveryValueAndClearsTheChangedFlag) {
  SaveFile save;
  save.SetInt("progressLevel", -7);
  save.SetFloat("f", 1e10f);
  save.SetString("empty", "");
  save.SetString("", "empty key");
  // Lengths of one and of two length bytes, at the step between them.
  save.SetString("len127", std::string(127, 'a'));
  save.SetString("len128", std::string(128, 'b'));
  const uint8_t raw[] = {0x00, 0xAB, 0xFF};
  save.SetBytes("bytes", raw);
  auto blob = save.ToBinary();
  ASSERT_TRUE(blob);

  SaveFile back;
  ASSERT_TRUE(back.FromBinary(*blob));
  EXPECT_EQ(back.GameData(), save.GameData());
  EXPECT_FALSE(back.HasChangedSinceLastSave());
  EXPECT_EQ(back.GetInt("progressLevel", 0), -7);
  EXPECT_EQ(back.GetString("f", ""), "1E+10");
  EXPECT_EQ(back.GetFloat("f", 0), 1e10f);
  EXPECT_TRUE(back.HasValue("empty"));
  EXPECT_FALSE(back.HasValue("empty", true));
  EXPECT_EQ(back.GetString("", "x"), "empty key");
  EXPECT_EQ(back.GetString("bytes", ""), "00ABFF");
  EXPECT_EQ(back.GetBytes("bytes"), Bytes(std::begin(raw), std::end(raw)));
  EXPECT_EQ(back.PreferedSaveBufferSize(), save.PreferedSaveBufferSize());
}

// A damaged blob never leaves part of itself in the store: what was there stays, and so does
// the changed flag.
TEST_F(SaveFileTest, DamagedBlobsAreRefusedWholeAndDuplicatesTakeTheLastValue) {
  Bytes twoPairs = Header(101, 3);
  PutText(twoPairs, "a");
  PutText(twoPairs, "1");
  PutText(twoPairs, "b");
  PutText(twoPairs, "2");
  Bytes cutInThird = twoPairs;
  PutText(cutInThird, "c");
  cutInThird.push_back(5);  // value of 5 bytes announced, 2 present
  cutInThird.push_back('x');
  cutInThird.push_back('y');

  Bytes oversize = Header(101, 1);
  PutText(oversize, "k");
  PutText(oversize, "", {0xFF, 0xFF, 0xFF, 0xFF, 0x07});  // INT32_MAX bytes announced
  oversize.resize(65536, 0);

  Bytes tooLongNumber = Header(101, 1);
  PutText(tooLongNumber, "", {0x80, 0x80, 0x80, 0x80, 0x80, 0x01});
  Bytes hugeNumber = Header(101, 1);
  PutText(hugeNumber, "", {0xFF, 0xFF, 0xFF, 0xFF, 0x0F});  // 2^32 - 1 does not fit a length

  Bytes negativeCount = Header(101, -1);
  negativeCount.resize(64, 0);

  Bytes wrongVersion = Header(100, 1);
  PutText(wrongVersion, "a");
  PutText(wrongVersion, "1");

  Bytes duplicate = Header(101, 2);
  PutText(duplicate, "key");
  PutText(duplicate, "first");
  PutText(duplicate, "key");
  PutText(duplicate, "second");
  duplicate.resize(65536, 0);

  struct Case {
    const char* name;
    Bytes blob;
    bool reads;
  };
  const Case cases[] = {
      {"empty", {}, false},
      {"three bytes", {101, 0, 0}, false},
      {"header without count", Bytes{101, 0, 0, 0, 1}, false},
      {"count without pairs", Header(101, 1), false},
      {"cut inside the third pair", cutInThird, false},
      {"length past the end", oversize, false},
      {"length number of six bytes", tooLongNumber, false},
      {"length number above int32", hugeNumber, false},
      {"negative count", negativeCount, false},
      {"wrong version", wrongVersion, false},
      {"duplicate key", duplicate, true},
  };
  // A refused blob leaves the changed flag as it found it: still set when the store holds
  // changes not yet saved (clearing it would let them be lost at the next Save), still clear
  // when it held none (setting it would write the store over the unreadable cloud copy).
  for (const auto& c : cases) {
    for (bool changedBefore : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (changedBefore ? ", store changed before" : ", store saved before"));
      SaveFile save;
      save.SetString("keep", "me");
      if (!changedBefore) save.ClearHasChangedFlag();
      EXPECT_EQ(save.FromBinary(c.blob), c.reads);
      if (c.reads) {
        EXPECT_EQ(save.GameData().size(), 1u);
        EXPECT_EQ(save.GetString("key", ""), "second");
        EXPECT_FALSE(save.HasValue("keep"));
        EXPECT_FALSE(save.HasChangedSinceLastSave());
      } else {
        ASSERT_EQ(save.GameData().size(), 1u);
        EXPECT_EQ(save.GetString("keep", ""), "me");
        EXPECT_EQ(save.HasChangedSinceLastSave(), changedBefore);
      }
    }
  }
}

TEST_F(SaveFileTest, InvalidUtf8ReadsAsReplacementCharacters) {
  Bytes blob = Header(101, 1);
  PutText(blob, "k");
  PutText(blob, std::string("a\xFF" "b\xC3", 4));
  SaveFile save;
  ASSERT_TRUE(save.FromBinary(blob));
  EXPECT_EQ(save.GetString("k", ""), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}

TEST_F(SaveFileTest, WritersMarkChangedOnlyOnARealChange) {
  SaveFile save;
  // Neither a new store nor emptying an empty one is a change: a run that sets nothing has
  // nothing to save over the cloud copy.
  EXPECT_FALSE(save.HasChangedSinceLastSave());
  save.Reset();
  EXPECT_FALSE(save.HasChangedSinceLastSave());
  save.SetInt("i", 5);
  save.SetFloat("f", 0.3f);
  save.SetString("s", "text");
  const uint8_t raw[] = {1, 2};
  save.SetBytes("b", raw);
  save.ClearHasChangedFlag();

  save.SetInt("i", 5);
  save.SetFloat("f", 0.3f);
  save.SetString("s", "text");
  save.SetBytes("b", raw);
  save.SetFloat("nan", std::nanf(""));
  save.ClearHasChangedFlag();
  save.SetFloat("nan", std::nanf(""));  // NaN never equals itself, but it is written the same
  save.DeleteValue("missing");
  EXPECT_FALSE(save.HasChangedSinceLastSave());

  struct Change {
    const char* name;
    void (*apply)(SaveFile&);
  };
  const Change changes[] = {
      {"int", [](SaveFile& s) { s.SetInt("i", 6); }},
      {"float", [](SaveFile& s) { s.SetFloat("f", 0.4f); }},
      {"string", [](SaveFile& s) { s.SetString("s", "other"); }},
      {"bytes", [](SaveFile& s) { const uint8_t r[] = {1, 3}; s.SetBytes("b", r); }},
      {"delete", [](SaveFile& s) { s.DeleteValue("s"); }},
      {"reset", [](SaveFile& s) { s.Reset(); }},
      {"time stamp", [](SaveFile& s) { s.SetTimeStamp(); }},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.name);
    SaveFile copy = save;
    copy.ClearHasChangedFlag();
    c.apply(copy);
    EXPECT_TRUE(copy.HasChangedSinceLastSave());
  }
}

TEST_F(SaveFileTest, TypedReadsOfStoredTexts) {
  SaveFile save;
  save.SetInt("five", 5);
  save.SetString("word", "hello");
  save.SetString("huge", "1e39");
  save.SetString("spaced", " 42 ");
  save.SetString("tail", "12abc");
  EXPECT_EQ(save.GetString("five", ""), "5");
  EXPECT_EQ(save.GetInt("tail", 7), 7) << "a number with more after it is no number";
  EXPECT_EQ(save.GetFloat("five", 0), 5.0f);
  EXPECT_EQ(save.GetInt("spaced", 0), 42);
  EXPECT_EQ(save.GetInt("absent", 9), 9);

  EXPECT_EQ(save.GetFloat("word", 2.5f), 2.5f);
  EXPECT_TRUE(log.Contains("Unable to convert {hello} to a Single."));
  EXPECT_EQ(save.GetFloat("huge", 1.5f), 1.5f);
  EXPECT_TRUE(log.Contains("{1e39} is outside the range of a Single."));
  EXPECT_EQ(save.GetInt("word", 3), 3);  // not an integer: the default, logged
  EXPECT_TRUE(log.Contains("Unable to convert {hello} to an Int32."));

  // An int over a non-number replaces it.
  save.ClearHasChangedFlag();
  save.SetInt("word", 1);
  EXPECT_TRUE(save.HasChangedSinceLastSave());
  EXPECT_EQ(save.GetInt("word", 0), 1);
}

TEST_F(SaveFileTest, FloatsUseTheInvariantGeneralForm) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {{0.3f, "0.3"},       {5.0f, "5"},           {-1.25f, "-1.25"},    {1e10f, "1E+10"},
                        {1e-5f, "1E-05"},    {0.0001f, "0.0001"},   {1234567.0f, "1234567"}, {12345678.0f, "1.234568E+07"},
                        {0.0f, "0"},         {1.0f / 3.0f, "0.3333333"}};
  for (const auto& c : cases) {
    EXPECT_EQ(SaveFile::FormatFloat(c.value), c.text);
    EXPECT_EQ(SaveFile::ParseFloat(c.text, false), std::stof(c.text)) << c.text;
  }
  EXPECT_EQ(SaveFile::FormatFloat(INFINITY), "Infinity");
  EXPECT_EQ(SaveFile::ParseFloat("-Infinity", false), -INFINITY);
  EXPECT_TRUE(std::isnan(*SaveFile::ParseFloat("NaN", false)));
  for (const char* bad : {"", "inf", "nan", "0x10", "1.5.2", "--1", "1e", "abc"})
    EXPECT_FALSE(SaveFile::ParseFloat(bad, false)) << bad;
}

TEST_F(SaveFileTest, HexHelpers) {
  const uint8_t raw[] = {0x00, 0x1F, 0xA0, 0xFF};
  EXPECT_EQ(SaveFile::ByteArrayToHex(raw), "001FA0FF");
  EXPECT_EQ(SaveFile::HexToByteArray("001fA0ff"), Bytes(std::begin(raw), std::end(raw)));
  EXPECT_TRUE(SaveFile::HexToByteArray("").empty());
  for (const char* bad : {"ABC", "0G", "zz"}) {
    try {
      SaveFile::HexToByteArray(bad);
      ADD_FAILURE() << bad;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "Invalid hex string");
    }
  }
  SaveFile save;
  save.SetString("corrupt", "XYZ1");
  EXPECT_THROW(save.GetBytes("corrupt"), std::runtime_error);
  save.SetBytes("corrupt", raw);  // a damaged text is replaced, not a failure
  EXPECT_EQ(save.GetString("corrupt", ""), "001FA0FF");
}

TEST_F(SaveFileTest, TextDumpRoundTripAndBadLines) {
  SaveFile save;
  save.SetInt("a", 1);
  save.SetString("b", "two, three");
  EXPECT_EQ(save.SaveToText(), "[Game]\n[a, 1]\n[b, two, three]\n[BinGame]\n");

  SaveFile back;
  back.Reset();
  EXPECT_TRUE(back.LoadFromText(save.SaveToText()));
  EXPECT_EQ(back.GameData(), save.GameData());

  SaveFile bin;
  EXPECT_TRUE(bin.LoadFromText("[Settings]\nignored\n[BinGame]\n[raw, 0aFF]\n"));
  EXPECT_EQ(bin.GetString("raw", ""), "0AFF");
  EXPECT_FALSE(bin.HasValue("gnore"));

  SaveFile bad;
  EXPECT_FALSE(bad.LoadFromText("[Game]\n[x, 1]\n[no comma]\n[y, 2]\n"));
  EXPECT_EQ(bad.GetInt("x", 0), 1);  // kept what was read before the bad line
  EXPECT_FALSE(bad.HasValue("y"));
  EXPECT_FALSE(bad.LoadFromText("[BinGame]\n[raw, 0G]\n"));
}

}  // namespace

// The pairs end where the zero padding begins: a blob whose count or last length reaches into
// the padding took zeros for data, and is refused however well it parses; the zero bytes a
// store of its own may end with (an empty last value, an empty first key) still read.
TEST_F(SaveFileTest, PairsThatRunIntoTheZeroPaddingAreRefused) {
  auto blob = [](int32_t count, std::initializer_list<std::pair<std::string, Bytes>> texts) {
    Bytes b = Header(101, count);
    for (const auto& [text, length] : texts) PutText(b, text, length);
    b.resize(65536, 0);
    return b;
  };
  const Bytes one = {1}, none = {0}, five = {5};
  Bytes amid = blob(101, {});
  amid[300] = 4;  // the padding's end is past the pairs: only the pairs themselves tell
  struct Case {
    const char* name;
    Bytes blob;
    bool reads;
  };
  const Case cases[] = {
      {"one pair more than written", blob(2, {{"a", one}, {"1", one}}), false},
      {"a thousand more", blob(1001, {{"a", one}, {"1", one}}), false},
      {"the last value's length past its text", blob(1, {{"k", one}, {"ab", five}}), false},
      {"the last value one byte past its text", blob(1, {{"k", one}, {"ab", {3}}}), false},
      {"a zero byte inside a text", blob(1, {{"k", one}, {std::string("a\0b", 3), {3}}}), false},
      {"an empty last value", blob(2, {{"a", one}, {"1", one}, {"k", one}, {"", none}}), true},
      {"an empty first key", blob(2, {{"", none}, {"v", one}, {"k", one}, {"w", one}}), true},
      {"zeros read as pairs before other bytes", amid, false},
      {"every pair written", blob(2, {{"a", one}, {"1", one}, {"b", one}, {"2", one}}), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveFile save;
    save.SetString("keep", "me");
    EXPECT_EQ(save.FromBinary(c.blob), c.reads);
    EXPECT_EQ(save.HasValue("keep"), !c.reads);
  }
  // A store's own blob always reads back: a text with a zero byte, or an empty text under an
  // empty key, is never stored.
  SaveFile own;
  own.SetString("z", "");
  own.ClearHasChangedFlag();
  own.SetString("z", std::string("a\0", 2));
  own.SetString(std::string("n\0", 2), "v");
  own.SetString("", "");
  EXPECT_EQ(own.GameData().size(), 1u);
  EXPECT_EQ(own.GetString("z", "x"), "");
  EXPECT_FALSE(own.HasChangedSinceLastSave());
  own.SetString("", "a key may be empty");
  EXPECT_EQ(own.GameData().size(), 2u);
  SaveFile back;
  EXPECT_TRUE(back.FromBinary(*own.ToBinary()));
  EXPECT_EQ(back.GameData(), own.GameData());
}
