/*
 * Checks that JSON text survives parsing and dumping with its key order intact, and that numbers
 * convert only when the target type can hold them exactly. Parse gives an optional and describes
 * bad text in an error string, while misuse in code, such as setting a key on a number, throws.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/json/JsonValue.h"

using engine::JsonValue;

TEST(JsonValue, KeysKeepTheirOrderThroughParseAndDump) {
  const std::string text = R"({"zeta":1,"alpha":{"b":[true,null,"x"],"a":-2},"mid":2.5,"big":18446744073709551615})";
  auto v = JsonValue::Parse(text);
  ASSERT_TRUE(v);
  EXPECT_EQ(v->Dump(), text);
  EXPECT_EQ(v->Members()[0].key, "zeta");
  EXPECT_EQ(v->Find("alpha")->Find("a")->AsInt64(), -2);
  EXPECT_EQ(v->Find("big")->AsUInt64(), 18446744073709551615ull);
  // The value is the largest unsigned 64-bit number, beyond the signed range, so the signed read
  // is empty instead of wrapping to -1.
  EXPECT_FALSE(v->Find("big")->AsInt64().has_value());
  EXPECT_EQ(v->Find("mid")->AsInt64(), std::nullopt);
  EXPECT_EQ(v->Find("missing"), nullptr);

  JsonValue built = JsonValue::MakeObject();
  built.Set("b", 1);
  built.Set("a", "x");
  built.Set("b", 3);  // replaced in place, keeps its position
  EXPECT_EQ(built.Dump(), R"({"b":3,"a":"x"})");
  EXPECT_THROW(JsonValue(5).Set("k", 1), std::logic_error);
}

TEST(JsonValue, NumbersConvertOnlyWhenWholeAndInRange) {
  // A fraction part of zero still counts as whole.
  EXPECT_EQ(JsonValue::Parse("2.0")->AsInt64(), 2);
  EXPECT_EQ(JsonValue::Parse("-1")->AsUInt64(), std::nullopt);
  EXPECT_EQ(JsonValue::Parse("1e300")->AsInt64(), std::nullopt);
  EXPECT_EQ(*JsonValue::Parse("1"), JsonValue(int64_t{1}));
  EXPECT_EQ(JsonValue::Parse("\"1\"")->AsInt64(), std::nullopt);
}

TEST(JsonValue, RepeatedKeysLastOneCounts) {
  auto v = JsonValue::Parse(R"({"a":1,"a":2})");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->Find("a")->AsInt64(), 2);
}

TEST(JsonValue, BadTextIsReportedNotThrown) {
  const std::string deep(JsonValue::kMaxDepth + 1, '[');
  // Exactly kMaxDepth nested arrays must parse, so the limit itself is allowed.
  const std::string okDepth = std::string(JsonValue::kMaxDepth, '[') + std::string(JsonValue::kMaxDepth, ']');
  for (const std::string& t : {std::string("{"), std::string(""), std::string("{} x"), std::string("\"\xFF\""), deep,
                               std::string("[1,]"), std::string("nul")}) {
    std::string error;
    EXPECT_FALSE(JsonValue::Parse(t, &error).has_value()) << t;
    EXPECT_FALSE(error.empty()) << t;
  }
  EXPECT_TRUE(JsonValue::Parse(okDepth).has_value());
}

TEST(JsonValue, DumpEscapesAndReplacesInvalidUtf8) {
  JsonValue v = JsonValue::MakeObject();
  v.Set("t", "a\"b\\c\n\xC3\xA9");
  EXPECT_EQ(v.Dump(), "{\"t\":\"a\\\"b\\\\c\\n\xC3\xA9\"}");
  // The byte 0xFF cannot occur in UTF-8. Dump writes U+FFFD in its place, which is the three bytes
  // EF BF BD.
  JsonValue bad("\xFF");
  EXPECT_EQ(bad.Dump(), "\"\xEF\xBF\xBD\"");
}
