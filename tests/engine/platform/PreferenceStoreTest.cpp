#include "engine/platform/PreferenceStore.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/StorageFolders.h"
#include "tests/support/TempFolder.h"

using engine::PreferenceStore;

namespace {

class PreferenceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::SetEcho(false); }
  void TearDown() override {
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
  EXPECT_EQ(prefs.GetInt("Language", -1), -1);
  prefs.SetInt("Language", 3);  // a new type replaces the old value
  EXPECT_EQ(prefs.GetInt("Language"), 3);
  EXPECT_EQ(prefs.GetString("Language", "none"), "none");
}

TEST_F(PreferenceStoreTest, SurvivesARestart) {
  {
    PreferenceStore prefs(File());
    prefs.SetInt("WebCamIdx", 2);
    prefs.SetFloat("Inc000MetresTraveled", 1234.567f);
    prefs.SetString("WebCamName", "Cam \xC3\xA9 \"quoted\"\n");
    prefs.SetInt("Gone", 1);
    prefs.DeleteKey("Gone");
    ASSERT_TRUE(prefs.Save());
  }
  PreferenceStore again(File());
  EXPECT_EQ(again.GetInt("WebCamIdx"), 2);
  EXPECT_EQ(again.GetFloat("Inc000MetresTraveled"), 1234.567f);
  EXPECT_EQ(again.GetString("WebCamName"), "Cam \xC3\xA9 \"quoted\"\n");
  EXPECT_FALSE(again.HasKey("Gone"));
  again.DeleteAll();
  ASSERT_TRUE(again.Save());
  EXPECT_FALSE(PreferenceStore(File()).HasKey("WebCamIdx"));
}

TEST_F(PreferenceStoreTest, UnsavedChangesAreWrittenWhenTheStoreCloses) {
  { PreferenceStore(File()).SetInt("Language", 5); }
  EXPECT_EQ(PreferenceStore(File()).GetInt("Language"), 5);
}

TEST_F(PreferenceStoreTest, CorruptFileGivesDefaultsAndAWarning) {
  const char* cases[] = {"{ not json", "", "[1,2,3]", "{\"ints\": {\"a\": \"text\"}}", "{\"floats\": 3}", "\xff\xfe{}"};
  for (const char* bad : cases) {
    SCOPED_TRACE(bad);
    ASSERT_TRUE(engine::FileStorage::WriteAllText(File(), bad));
    engine::LogCapture log;
    PreferenceStore prefs(File());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[Preferences]"));
    EXPECT_EQ(prefs.GetInt("a", 9), 9);
    // The store still works and replaces the broken file.
    prefs.SetInt("a", 1);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(PreferenceStore(File()).GetInt("a"), 1);
  }
}

TEST_F(PreferenceStoreTest, SaveLeavesNoTemporaryFilesBehind) {
  PreferenceStore prefs(File());
  for (int i = 0; i < 5; ++i) {
    prefs.SetInt("n", i);
    ASSERT_TRUE(prefs.Save());
  }
  auto files = engine::FileStorage::ListFiles(dir.Path());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].filename(), PreferenceStore::kFileName);
}

TEST_F(PreferenceStoreTest, InstanceLivesInTheDataRoot) {
  engine::StorageFolders::SetDataRoot(dir.Path() / "root");
  PreferenceStore::Instance().SetString("Language", "German");
  ASSERT_TRUE(PreferenceStore::Instance().Save());
  EXPECT_TRUE(engine::FileStorage::FileExists(dir.Path() / "root" / PreferenceStore::kFileName));
  PreferenceStore::ResetInstance();
  EXPECT_EQ(PreferenceStore::Instance().GetString("Language"), "German");
}

}  // namespace
