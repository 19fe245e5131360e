/*
 * Checks the preference store against real files in a temporary folder: typed values go in through
 * the setters, reach the disk by Save, by the destructor or by CloseInstance, and are read back by
 * another store opened on the same path. Damaged files, values out of range and a backup that
 * cannot be made are set up by hand, to show which values survive, what is logged and when the old
 * file is copied. The last two tests use the process-wide instance, whose place comes from the
 * data root, so the fixture resets both after each test.
 */
#include "engine/platform/PreferenceStore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <limits>

#include "engine/core/Log.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/StorageFolders.h"
#include "tests/support/TempFolder.h"

using engine::PreferenceStore;

namespace {

// The folder is a member, so it outlives TearDown: the shared instance is dropped while the folder
// it may write to still exists.
class PreferenceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::SetEcho(false); }
  void TearDown() override {
    // The instance goes first, while the data root it was opened under is still set. Both belong
    // to the whole process and would otherwise carry over into the next test.
    PreferenceStore::ResetInstance();
    engine::StorageFolders::SetDataRoot(std::nullopt);
  }
  std::filesystem::path File() const { return dir.Path() / PreferenceStore::kFileName; }
  floppet_test::TempFolder dir;
};

TEST_F(PreferenceStoreTest, MissingKeysAndWrongTypesGiveTheDefault) {
  PreferenceStore prefs(File());
  EXPECT_EQ(prefs.GetInt("Nope", 7), 7);
  EXPECT_EQ(prefs.GetFloat("Nope", 1.5f), 1.5f);
  EXPECT_EQ(prefs.GetString("Nope", "x"), "x");
  prefs.SetString("Language", "French");
  // The key exists but holds text, so asking for it as an int counts as missing.
  EXPECT_EQ(prefs.GetInt("Language", -1), -1);
  prefs.SetInt("Language", 3);  // a new type replaces the old value
  EXPECT_EQ(prefs.GetInt("Language"), 3);
  // The text stored earlier must be gone, not merely hidden behind the int, so reading a string
  // falls back to the default.
  EXPECT_EQ(prefs.GetString("Language", "none"), "none");
}

TEST_F(PreferenceStoreTest, SurvivesARestart) {
  {
    // The inner scope destroys this store before the next one opens, so the values read back can
    // only have come from the file.
    PreferenceStore prefs(File());
    prefs.SetInt("WebCamIdx", 2);
    prefs.SetFloat("Inc000MetresTraveled", 1234.567f);
    // Bytes outside ASCII, quotes and a newline have to be encoded in the file and must come back
    // byte for byte.
    prefs.SetString("WebCamName", "Cam \xC3\xA9 \"quoted\"\n");
    prefs.SetInt("Gone", 1);
    prefs.DeleteKey("Gone");
    ASSERT_TRUE(prefs.Save());
  }
  PreferenceStore again(File());
  EXPECT_EQ(again.GetInt("WebCamIdx"), 2);
  // Exact equality is meant: the text written for the float must parse back to the same value.
  EXPECT_EQ(again.GetFloat("Inc000MetresTraveled"), 1234.567f);
  EXPECT_EQ(again.GetString("WebCamName"), "Cam \xC3\xA9 \"quoted\"\n");
  EXPECT_FALSE(again.HasKey("Gone"));
  again.DeleteAll();
  // Saving an emptied store has to replace the old contents, which a third store then confirms.
  ASSERT_TRUE(again.Save());
  EXPECT_FALSE(PreferenceStore(File()).HasKey("WebCamIdx"));
}

// The temporary store is destroyed at the end of its statement without a call to Save, so the 5
// can reach the file only through the destructor.
TEST_F(PreferenceStoreTest, UnsavedChangesAreWrittenWhenTheStoreCloses) {
  { PreferenceStore(File()).SetInt("Language", 5); }
  EXPECT_EQ(PreferenceStore(File()).GetInt("Language"), 5);
}

TEST_F(PreferenceStoreTest, CorruptFileGivesDefaultsAndAWarning) {
  // In order: broken syntax, an empty file, a root that is not an object, a section with a value
  // of the wrong type, a section that is not an object, and bytes that are not valid UTF-8.
  const char* cases[] = {"{ not json", "", "[1,2,3]", "{\"ints\": {\"a\": \"text\"}}", "{\"floats\": 3}", "\xff\xfe{}"};
  for (const char* bad : cases) {
    SCOPED_TRACE(bad);
    ASSERT_TRUE(engine::FileStorage::WriteAllText(File(), bad));
    // The capture must exist before the store is built, because the warning is logged while the
    // constructor reads the file.
    engine::LogCapture log;
    PreferenceStore prefs(File());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[Preferences]"));
    // In the fourth case the file does hold "a", but as text, so the default 9 is still the
    // answer.
    EXPECT_EQ(prefs.GetInt("a", 9), 9);
    // The store still works and replaces the broken file.
    prefs.SetInt("a", 1);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(PreferenceStore(File()).GetInt("a"), 1);
  }
}

// One bad value costs that value only: the rest of the file is kept, and the file as found is
// kept beside the new one by the first save.
TEST_F(PreferenceStoreTest, ABadValueIsLeftOutAndTheRestKept) {
  // Each row puts one bad entry into an otherwise good file. The fragments are spliced in as raw
  // JSON after an existing entry, which is why the ones in use begin with a comma.
  struct Case {
    const char* name;
    const char* ints;      // added to the "ints" section
    const char* floats;    // added to the "floats" section
    const char* strings;   // added to the "strings" section
    const char* sections;  // added beside the sections
  } cases[] = {
      {"text as an int", R"(, "bad": "text")", "", "", ""},
      {"fraction as an int", R"(, "bad": 1.5)", "", "", ""},
      {"largest 64-bit int", R"(, "bad": 9223372036854775807)", "", "", ""},
      {"smallest 64-bit int", R"(, "bad": -9223372036854775808)", "", "", ""},
      {"one past the int range", R"(, "bad": 2147483648)", "", "", ""},
      {"one below the int range", R"(, "bad": -2147483649)", "", "", ""},
      {"largest unsigned 64-bit int", R"(, "bad": 18446744073709551615)", "", "", ""},
      {"float beyond the float range", "", R"(, "bad": 1e39)", "", ""},
      {"negative float beyond the float range", "", R"(, "bad": -3.5e38)", "", ""},
      {"null float, as a NaN was once written", "", R"(, "bad": null)", "", ""},
      {"text as a float", "", R"(, "bad": "1.0")", "", ""},
      {"number as a string", "", "", R"(, "bad": 3)", ""},
      {"section that is not an object", "", "", "", R"(, "ints": [1, 2])"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first row gives {"ints": {"Language": 3, "Big": 2147483647, "Small": -2147483648, "bad":
    // "text"}, ...}. Big and Small lie exactly on the int limits and 3.4e38 just under the largest
    // float, about 3.4028e38, so a range check that is too strict fails here as well.
    std::string text = std::string(R"({"ints": {"Language": 3, "Big": 2147483647, "Small": -2147483648)") + c.ints +
                       R"(}, "floats": {"Volume": 0.25, "Large": 3.4e38)" + c.floats + R"(}, "strings": {"Name": "Kim")" +
                       c.strings + "}" + c.sections + "}";
    bool intsLost = *c.sections != 0;  // the later "ints" replaces the first one
    ASSERT_TRUE(engine::FileStorage::WriteAllText(File(), text));
    engine::LogCapture log;
    {
      PreferenceStore prefs(File());
      // When the whole section is replaced by an array, the good ints in it are lost too, so these
      // checks hold only for the other rows.
      if (!intsLost) {
        EXPECT_EQ(prefs.GetInt("Language"), 3);
        EXPECT_EQ(prefs.GetInt("Big"), 2147483647);
        // Written as a subtraction because 2147483648 does not fit an int, and negating it would
        // give a wider type.
        EXPECT_EQ(prefs.GetInt("Small"), -2147483647 - 1);
      }
      EXPECT_EQ(prefs.GetFloat("Volume"), 0.25f);
      EXPECT_EQ(prefs.GetFloat("Large"), 3.4e38f);
      EXPECT_EQ(prefs.GetString("Name"), "Kim");
      EXPECT_FALSE(prefs.HasKey("bad"));
      EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[Preferences]"));
      EXPECT_FALSE(engine::FileStorage::FileExists(prefs.BackupFile())) << "nothing is copied before a save";
      prefs.SetInt("Language", 4);
      ASSERT_TRUE(prefs.Save());
      // The copy must match the original text with the bad value still in it, not the store's own
      // reading of the file.
      EXPECT_EQ(engine::FileStorage::ReadAllText(prefs.BackupFile()), text);
      EXPECT_TRUE(log.Contains(prefs.BackupFile().string()));
      // With the first copy out of the way, a copy found after the second save could only be a new
      // one.
      ASSERT_TRUE(engine::FileStorage::DeleteFile(prefs.BackupFile()));
      prefs.SetInt("Language", 5);
      ASSERT_TRUE(prefs.Save());
      EXPECT_FALSE(engine::FileStorage::FileExists(prefs.BackupFile())) << "only the first save keeps a copy";
    }
    PreferenceStore again(File());
    // This holds for every row, even the one that lost its ints, because the setter put the key
    // back after the load.
    EXPECT_EQ(again.GetInt("Language"), 5);
    EXPECT_EQ(again.GetFloat("Volume"), 0.25f);
    EXPECT_EQ(again.GetString("Name"), "Kim");
  }
}

TEST_F(PreferenceStoreTest, UnreadableFileIsKeptAsABackupBeforeTheFirstSave) {
  const std::string bad = "{\"ints\": {\"Language\": 3, ";  // cut off mid-write by an old version
  ASSERT_TRUE(engine::FileStorage::WriteAllText(File(), bad));
  PreferenceStore prefs(File());
  // The 3 stands before the cut, yet a file that does not parse yields no values at all, unlike
  // the single bad value in the test above.
  EXPECT_FALSE(prefs.HasKey("Language"));
  prefs.SetString("Name", "Kim");
  ASSERT_TRUE(prefs.Save());
  EXPECT_EQ(engine::FileStorage::ReadAllText(prefs.BackupFile()), bad);
  EXPECT_EQ(PreferenceStore(File()).GetString("Name"), "Kim");
  // A store read whole keeps no copy.
  ASSERT_TRUE(engine::FileStorage::DeleteFile(prefs.BackupFile()));
  // The file is now the one written by the first store, so this one reads it without dropping
  // anything and has no reason to keep a copy.
  PreferenceStore clean(File());
  clean.SetInt("Language", 1);
  ASSERT_TRUE(clean.Save());
  EXPECT_FALSE(engine::FileStorage::FileExists(clean.BackupFile()));
}

TEST_F(PreferenceStoreTest, BackupThatCannotBeMadeStopsTheSave) {
  ASSERT_TRUE(engine::FileStorage::WriteAllText(File(), "[not ours]"));
  PreferenceStore prefs(File());
  // A folder where the copy should go: the copy fails, and the old file must survive.
  ASSERT_TRUE(engine::FileStorage::CreateDirectories(prefs.BackupFile()));
  // Capturing starts after the load, so the warning found below comes from Save and not from
  // reading the broken file.
  engine::LogCapture log;
  prefs.SetInt("Language", 2);
  EXPECT_FALSE(prefs.Save());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "not saving"));
  EXPECT_EQ(engine::FileStorage::ReadAllText(File()), "[not ours]");
}

TEST_F(PreferenceStoreTest, NonFiniteFloatsAreRefused) {
  // JSON has no number for infinity or NaN, so such a value could not be read back from the file.
  const float cases[] = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::quiet_NaN()};
  PreferenceStore prefs(File());
  // A good value set first shows that a refused write leaves the old one in place, while "Fresh"
  // shows that it creates no key.
  prefs.SetFloat("Distance", 12.5f);
  for (float v : cases) {
    SCOPED_TRACE(v);
    engine::LogCapture log;
    prefs.SetFloat("Distance", v);
    prefs.SetFloat("Fresh", v);
    EXPECT_EQ(prefs.GetFloat("Distance"), 12.5f);
    EXPECT_FALSE(prefs.HasKey("Fresh"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Distance"));
  }
  prefs.SetString("Name", "Kim");
  ASSERT_TRUE(prefs.Save());
  PreferenceStore again(File());
  EXPECT_EQ(again.GetFloat("Distance"), 12.5f);
  EXPECT_EQ(again.GetString("Name"), "Kim");
}

TEST_F(PreferenceStoreTest, IntRangeEndsAndExtremeFloatsRoundTrip) {
  const int ints[] = {std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), -1, 0};
  // The smallest denormal would turn to zero if too few digits were written, and 0.1f has no exact
  // binary form. -0.0f compares equal to 0.0f, so its sign is not checked.
  const float floats[] = {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::denorm_min(), 0.1f, -0.0f};
  {
    PreferenceStore prefs(File());
    for (size_t i = 0; i < std::size(ints); ++i) prefs.SetInt("i" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < std::size(floats); ++i) prefs.SetFloat("f" + std::to_string(i), floats[i]);
    ASSERT_TRUE(prefs.Save());
  }
  engine::LogCapture log;
  PreferenceStore again(File());
  // The default 7 is in neither list, so a lost key cannot pass for a stored 0.
  for (size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(again.GetInt("i" + std::to_string(i), 7), ints[i]);
  for (size_t i = 0; i < std::size(floats); ++i) EXPECT_EQ(again.GetFloat("f" + std::to_string(i), 7), floats[i]);
  // A warning here would mean that a value at the end of its range was taken for one beyond it.
  EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "[Preferences]"));
}

TEST_F(PreferenceStoreTest, SaveLeavesNoTemporaryFilesBehind) {
  PreferenceStore prefs(File());
  for (int i = 0; i < 5; ++i) {
    prefs.SetInt("n", i);
    ASSERT_TRUE(prefs.Save());
  }
  // The listing must hold the preference file alone; a leftover from any of the five saves would
  // raise the count.
  auto files = engine::FileStorage::ListFiles(dir.Path());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].filename(), PreferenceStore::kFileName);
}

TEST_F(PreferenceStoreTest, InstanceLivesInTheDataRoot) {
  // Nothing in the test creates the "root" folder itself; it has to exist by the time Save has
  // written the file.
  engine::StorageFolders::SetDataRoot(dir.Path() / "root");
  PreferenceStore::Instance().SetString("Language", "German");
  ASSERT_TRUE(PreferenceStore::Instance().Save());
  EXPECT_TRUE(engine::FileStorage::FileExists(dir.Path() / "root" / PreferenceStore::kFileName));
  // Dropping the instance makes the next call build a new store, so "German" is read from the disk
  // and not from memory.
  PreferenceStore::ResetInstance();
  EXPECT_EQ(PreferenceStore::Instance().GetString("Language"), "German");
}

// The run's last write is made once, reports its result, and leaves nothing for the teardown to
// try again (which would log after the log has gone).
TEST_F(PreferenceStoreTest, ClosingTheInstanceSavesOnceAndReportsTheResult) {
  engine::StorageFolders::SetDataRoot(dir.Path());
  EXPECT_TRUE(PreferenceStore::CloseInstance()) << "no store: nothing to save";
  PreferenceStore::Instance().SetInt("Language", 4);
  EXPECT_TRUE(PreferenceStore::CloseInstance());
  // No Save was called, so finding the 4 in a separate store shows that closing wrote it.
  EXPECT_EQ(PreferenceStore(File()).GetInt("Language"), 4);

  engine::LogCapture log;
  PreferenceStore::Instance().GetInt("Language");  // unchanged since its load
  EXPECT_TRUE(PreferenceStore::CloseInstance());

  // The file has to go first, because a folder cannot be created under a name that a file still
  // holds.
  std::filesystem::remove(File());
  ASSERT_TRUE(engine::FileStorage::CreateDirectories(File()));  // the file cannot be replaced
  PreferenceStore::Instance().SetInt("Language", 6);
  // Only entries logged by the close are counted; whatever the load from the blocked path has
  // logged lies before this index.
  const size_t before = log.Entries().size();
  EXPECT_FALSE(PreferenceStore::CloseInstance());
  int failures = 0;
  const auto entries = log.Entries();
  for (size_t i = before; i < entries.size(); ++i)
    if (entries[i].text.find("could not save") != std::string::npos) ++failures;
  EXPECT_EQ(failures, 1) << "one try, logged, and none left for the closed store's teardown";
}

}  // namespace
