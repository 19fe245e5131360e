/*
 * Checks the text forms of three records, a saved game's metadata, a player and a set of
 * achievement percentages, by reading small JSON texts and writing the results out again. The
 * readers give an empty optional when the text cannot be used, and the first two can also pass
 * back a reason. The cases separate values that are clamped, left out or given a default from
 * those that make the whole text unreadable.
 */
#include "engine/platform/ServiceFiles.h"

#include <gtest/gtest.h>

using engine::ServiceFiles;
using std::chrono::milliseconds;

namespace {

// Counts whole milliseconds since the clock's epoch, cutting finer parts off toward zero, so that
// a time can be compared with the number in the JSON.
int64_t UnixMs(std::chrono::system_clock::time_point t) {
  return std::chrono::duration_cast<milliseconds>(t.time_since_epoch()).count();
}

TEST(ServiceFiles, SavedGameCopyMetadata) {
  // This limit holds in both directions for the modified time, while a negative playing time
  // becomes 0.
  const int64_t far = ServiceFiles::kMaxTimeMs;
  // Fractions are cut toward zero, 12.9 to 12 and -1.5 to -1. A missing field gives an empty text
  // or 0, but one of the wrong type, null included, makes the record unreadable.
  struct Case {
    const char* text;
    bool readable;
    const char* description;
    int64_t playedMs;
    int64_t modifiedMs;
  } cases[] = {
      {R"({"description": "Level 3", "playedMs": 60000, "modifiedMs": 1700000000000})", true, "Level 3", 60000, 1700000000000},
      {"{}", true, "", 0, 0},
      {R"({"playedMs": -5})", true, "", 0, 0},
      {R"({"playedMs": 12.9, "modifiedMs": -1.5})", true, "", 12, -1},
      // Far times would overflow the clock's finer units: brought into range instead.
      {R"({"playedMs": 9223372036854775807, "modifiedMs": 9223372036854775807})", true, "", far, far},
      {R"({"modifiedMs": -9223372036854775808})", true, "", 0, -far},
      {R"({"modifiedMs": 18446744073709551615})", true, "", 0, far},
      {R"({"modifiedMs": 1e300})", true, "", 0, far},
      {R"({"description": 5})", false, "", 0, 0},
      {R"({"playedMs": "60000"})", false, "", 0, 0},
      {R"({"modifiedMs": null})", false, "", 0, 0},
      {"[1, 2]", false, "", 0, 0},
      {"{\"description\": ", false, "", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string why;
    auto meta = ServiceFiles::ReadSavedGameCopy(c.text, &why);
    // A mismatch has to end the test here, since the code below dereferences the result.
    ASSERT_EQ(meta.has_value(), c.readable) << why;
    if (!c.readable) {
      EXPECT_FALSE(why.empty());
      continue;
    }
    EXPECT_EQ(meta->description, c.description);
    EXPECT_EQ(meta->totalTimePlayed.count(), c.playedMs);
    EXPECT_EQ(UnixMs(meta->lastModified), c.modifiedMs);
    // Values already brought into range must pass through the writer and the reader unchanged, the
    // limits themselves included.
    auto again = ServiceFiles::ReadSavedGameCopy(ServiceFiles::WriteSavedGameCopy(*meta));
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->description, meta->description);
    EXPECT_EQ(again->totalTimePlayed, meta->totalTimePlayed);
    EXPECT_EQ(again->lastModified, meta->lastModified);
  }
}

TEST(ServiceFiles, PlayerRecord) {
  auto player = ServiceFiles::ReadPlayer(R"({"id": "0af3", "displayName": "Kim", "email": "never@kept"})");
  ASSERT_TRUE(player.has_value());
  EXPECT_EQ(player->id, "0af3");
  EXPECT_EQ(player->displayName, "Kim");
  // A field the record does not know is dropped on reading, so the written text cannot mention it.
  EXPECT_EQ(ServiceFiles::WritePlayer(*player).find("email"), std::string::npos);
  auto unnamed = ServiceFiles::ReadPlayer(R"({"id": "0af3"})");
  ASSERT_TRUE(unnamed.has_value());
  EXPECT_EQ(unnamed->displayName, "Player");
  // The id is required and must be text. The display name may be absent, but one of the wrong type
  // is refused and not replaced by "Player".
  for (const char* bad : {"{}", R"({"id": 7})", R"({"id": "a", "displayName": []})", "\"id\"", ""}) {
    std::string why;
    EXPECT_FALSE(ServiceFiles::ReadPlayer(bad, &why).has_value()) << bad;
    EXPECT_FALSE(why.empty()) << bad;
  }
}

TEST(ServiceFiles, Achievements) {
  // Percentages are held to 0 to 100, so 250 becomes 100 and -3 becomes 0. "d" and "e" are not
  // numbers and are left out alone, where a wrong type in the metadata spoils the whole record.
  auto percent = ServiceFiles::ReadAchievements(R"({"a": 50, "b": 250, "c": -3, "d": "100", "e": null, "f": 100})");
  ASSERT_TRUE(percent.has_value());
  using Map = std::map<std::string, double, std::less<>>;
  EXPECT_EQ(*percent, (Map{{"a", 50.0}, {"b", 100.0}, {"c", 0.0}, {"f", 100.0}}));
  // Untouched achievements are not stored.
  EXPECT_EQ(ServiceFiles::ReadAchievements(ServiceFiles::WriteAchievements(*percent)),
            (Map{{"a", 50.0}, {"b", 100.0}, {"f", 100.0}}));
  for (const char* bad : {"[50]", "50", "{"}) EXPECT_FALSE(ServiceFiles::ReadAchievements(bad).has_value()) << bad;
}

}  // namespace
