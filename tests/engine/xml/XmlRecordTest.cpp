/*
 * Feeds literal XML to Parse together with the root name it must have, then reads fields back by
 * name with a fallback. A refused document gives no record and an error, while an unreadable
 * number inside a good document gives only a warning and the fallback.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/xml/XmlRecord.h"

using namespace engine;

TEST(XmlRecord, ReadsChildFieldsInOrder) {
  auto r = XmlRecord::Parse(
      "<?xml version=\"1.0\"?>\n<VersionNumber>\n  <majorVersion> 1 </majorVersion>\n"
      "  <minorVersion>4</minorVersion><buildDate>2026-12-27 10:00</buildDate><empty/>\n</VersionNumber>",
      "VersionNumber");
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->GetInt("majorVersion"), 1);
  EXPECT_EQ(r->GetInt("minorVersion"), 4);
  EXPECT_EQ(r->GetString("buildDate"), "2026-12-27 10:00");
  // An element that is present but empty counts as a value, so the fallback is not used.
  EXPECT_EQ(r->GetString("empty", "x"), "");
  EXPECT_EQ(r->GetString("missing", "x"), "x");
  ASSERT_EQ(r->Fields().size(), 4u);
  EXPECT_EQ(r->Fields()[2].first, "buildDate");
}

TEST(XmlRecord, BadInputIsLoggedAndGivesDefaults) {
  Log::SetEcho(false);
  LogCapture cap;
  EXPECT_FALSE(XmlRecord::Parse("<VersionNumber><a>1</VersionNumber>", "VersionNumber").has_value());
  EXPECT_FALSE(XmlRecord::Parse("<Other/>", "VersionNumber").has_value());
  EXPECT_FALSE(XmlRecord::Parse("", "VersionNumber").has_value());
  // One error for each refusal above: mismatched tags, wrong root, empty text.
  EXPECT_EQ(cap.Count(LogLevel::Error), 3u);

  auto r = XmlRecord::Parse("<R><n>12x</n><big>99999999999</big><neg>-3</neg></R>", "R");
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->GetInt("n", 7), 7);
  // Eleven digits overflow an int, so this gives 7 rather than a wrapped or clamped number.
  EXPECT_EQ(r->GetInt("big", 7), 7);
  EXPECT_EQ(r->GetInt("neg"), -3);
  EXPECT_EQ(r->GetInt("absent", 5), 5);
  EXPECT_TRUE(cap.Contains(LogLevel::Warning, "R.n is not a number: 12x"));
}
