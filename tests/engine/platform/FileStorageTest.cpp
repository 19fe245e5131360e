/*
 * Runs FileStorage against real files in a temporary folder, and StorageFolders against changed
 * environment variables. A write fills a temporary file and renames it over the target, so the
 * tests look at the content and also at what else is left in the folder. Failures come back as
 * false, an empty optional or an empty list, and LogCapture shows which of them are logged as
 * well. The environment and the data root belong to the whole process, so the test that changes
 * them puts them back.
 */
#include "engine/platform/FileStorage.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/platform/StorageFolders.h"
#include "tests/support/TempFolder.h"

using engine::FileStorage;
using engine::StorageFolders;

namespace {

class FileStorageTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::SetEcho(false); }
  floppet_test::TempFolder dir;
};

TEST_F(FileStorageTest, WriteCreatesFoldersAndReplacesWhole) {
  auto file = dir.Path() / "Workshop" / "Levels" / "a" / "metadata.json";
  ASSERT_TRUE(FileStorage::WriteAllText(file, "a much longer first version"));
  // Shorter than the first text, so writing over the old bytes in place would leave its tail
  // behind.
  ASSERT_TRUE(FileStorage::WriteAllText(file, "short"));
  EXPECT_EQ(FileStorage::ReadAllText(file), "short");
  // Zero bytes in the middle and at the end show that the data is not cut off like a C string.
  const std::vector<uint8_t> bytes = {0, 1, 2, 255, 0};
  ASSERT_TRUE(FileStorage::WriteAllBytes(file, bytes));
  EXPECT_EQ(FileStorage::ReadAllBytes(file), bytes);
  EXPECT_EQ(FileStorage::ListFiles(file.parent_path()).size(), 1u) << "no temporary files left";
}

// A kill between creating a write's temporary file and renaming it leaves "<name>.tmp-<pid>-<n>"
// behind. The next start removes those of processes that are gone, and only those.
TEST_F(FileStorageTest, StaleTemporaryFilesOfDeadProcessesAreRemoved) {
  pid_t dead = ::fork();
  if (dead == 0) ::_exit(0);
  ASSERT_GT(dead, 0);
  // Collecting the child matters: until then its process id still exists, and its files would pass
  // for those of a living process.
  ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);
  // A second child that stays alive in pause, so that there is a running process other than this
  // one whose file must be kept.
  pid_t alive = ::fork();
  if (alive == 0) {
    ::pause();
    ::_exit(0);
  }
  ASSERT_GT(alive, 0);
  auto name = [](const char* file, long pid, int n) {
    return std::string(file) + ".tmp-" + std::to_string(pid) + "-" + std::to_string(n);
  };
  // A folder despite its file-like name, three levels down, so the stale file inside it is found
  // only by a search through all levels.
  auto nested = dir.Path() / "GameServices" / "SavedGames" / "FloppetKeeloSave.dat";
  const std::vector<std::filesystem::path> stale = {dir.Path() / name("preferences.json", dead, 0),
                                                    nested / name("c17-3.dat", dead, 12)};
  // The names with the dead id are near misses: no counter, an empty counter, a letter before the
  // id, and no file name before the mark. Each must be kept, since it does not have the full form
  // of a temporary name.
  const std::vector<std::filesystem::path> kept = {
      dir.Path() / name("preferences.json", ::getpid(), 1),  // this process may be writing it
      dir.Path() / name("preferences.json", alive, 2),       // so may another running one
      dir.Path() / "preferences.json",
      dir.Path() / ("notes.tmp-" + std::to_string(dead)),
      dir.Path() / ("notes.tmp-" + std::to_string(dead) + "-"),
      dir.Path() / ("notes.tmp-x" + std::to_string(dead) + "-1"),
      dir.Path() / (".tmp-" + std::to_string(dead) + "-1"),
      nested / "c17-3.dat"};
  for (const auto& f : stale) ASSERT_TRUE(FileStorage::WriteAllText(f, "half"));
  for (const auto& f : kept) ASSERT_TRUE(FileStorage::WriteAllText(f, "keep"));
  // A folder with a temporary file's name is not a temporary file.
  ASSERT_TRUE(FileStorage::CreateDirectories(dir.Path() / name("Levels", dead, 3)));

  engine::LogCapture log;
  // Two stale files, and the folder with a matching name is not counted. The waiting child is
  // killed only after this call, or its file would be stale too.
  EXPECT_EQ(FileStorage::RemoveStaleTempFiles(dir.Path()), 2);
  ::kill(alive, SIGKILL);
  ::waitpid(alive, nullptr, 0);
  for (const auto& f : stale) EXPECT_FALSE(std::filesystem::exists(f)) << f;
  for (const auto& f : kept) EXPECT_TRUE(FileStorage::FileExists(f)) << f;
  EXPECT_TRUE(FileStorage::DirectoryExists(dir.Path() / name("Levels", dead, 3)));
  EXPECT_TRUE(log.Contains("interrupted write"));
  EXPECT_EQ(FileStorage::RemoveStaleTempFiles(dir.Path() / "missing"), 0);
}

TEST_F(FileStorageTest, ReadsOfMissingOversizeAndBomFiles) {
  engine::LogCapture log;
  EXPECT_FALSE(FileStorage::ReadAllBytes(dir.Path() / "missing").has_value());
  EXPECT_EQ(log.Entries().size(), 0u) << "a missing file is not an error";
  auto big = dir.Path() / "big.bin";
  ASSERT_TRUE(FileStorage::WriteAllBytes(big, std::vector<uint8_t>(1000, 7)));
  EXPECT_FALSE(FileStorage::ReadAllBytes(big, 999).has_value());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[Storage]"));
  // The limit is inclusive: 1000 bytes pass with a limit of 1000 and fail with 999.
  EXPECT_EQ(FileStorage::ReadAllBytes(big, 1000)->size(), 1000u);
  // The write keeps the three mark bytes and the text read drops them. The last escape ends before
  // the K, which is not a hex digit.
  ASSERT_TRUE(FileStorage::WriteAllText(dir.Path() / "bom.txt", "\xEF\xBB\xBFKey,Type"));
  EXPECT_EQ(FileStorage::ReadAllText(dir.Path() / "bom.txt"), "Key,Type");
}

TEST_F(FileStorageTest, ListDeleteAndExists) {
  ASSERT_TRUE(FileStorage::WriteAllText(dir.Path() / "Presets" / "one.txt", "1"));
  ASSERT_TRUE(FileStorage::WriteAllText(dir.Path() / "Presets" / "two.txt", "2"));
  ASSERT_TRUE(FileStorage::CreateDirectories(dir.Path() / "Presets" / "Sub"));
  auto files = FileStorage::ListFiles(dir.Path() / "Presets");
  auto folders = FileStorage::ListDirectories(dir.Path() / "Presets");
  // Directory order is not specified, so the list is sorted before its entries are compared by
  // position.
  std::sort(files.begin(), files.end());
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].filename(), "one.txt");
  ASSERT_EQ(folders.size(), 1u);
  EXPECT_EQ(folders[0].filename(), "Sub");

  engine::LogCapture log;
  // With true as the second argument a missing folder is expected and stays silent; without it the
  // result is just as empty, but the failure is logged.
  EXPECT_TRUE(FileStorage::ListFiles(dir.Path() / "Nope", true).empty());
  EXPECT_EQ(log.Entries().size(), 0u);
  EXPECT_TRUE(FileStorage::ListFiles(dir.Path() / "Nope").empty());
  EXPECT_TRUE(log.Contains("[Storage] cannot list"));

  EXPECT_TRUE(FileStorage::DeleteFile(dir.Path() / "Presets" / "one.txt"));
  EXPECT_TRUE(FileStorage::DeleteFile(dir.Path() / "Presets" / "one.txt")) << "already gone is fine";
  EXPECT_FALSE(FileStorage::FileExists(dir.Path() / "Presets" / "one.txt"));
  EXPECT_FALSE(FileStorage::DeleteFile(dir.Path() / "Presets" / "Sub")) << "a folder is not deleted as a file";
  // The folder still holds two.txt and Sub, so this shows that the content is deleted along with
  // it.
  EXPECT_TRUE(FileStorage::DeleteDirectory(dir.Path() / "Presets"));
  EXPECT_FALSE(FileStorage::DirectoryExists(dir.Path() / "Presets"));
}

TEST_F(FileStorageTest, WriteOverAFolderFailsCleanly) {
  ASSERT_TRUE(FileStorage::CreateDirectories(dir.Path() / "taken"));
  // The folder in the way makes the write fail and return false; it is not replaced by the file.
  EXPECT_FALSE(FileStorage::WriteAllText(dir.Path() / "taken", "x"));
  ASSERT_TRUE(FileStorage::WriteAllText(dir.Path() / "file", "x"));
  EXPECT_FALSE(FileStorage::WriteAllText(dir.Path() / "file" / "below", "x")) << "a file is in the way";
}

TEST(StorageFoldersTest, DataRootFollowsOverrideEnvAndXdg) {
  const char* names[] = {"FLOPPET_DATA_DIR", "XDG_DATA_HOME", "HOME", "FLOPPET_ASSETS"};
  // Optional values keep a variable that was unset apart from one set to an empty text, so that
  // each can be restored as it was.
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
  for (const char* n : names) {
    const char* v = std::getenv(n);
    saved.push_back({n, v ? std::optional<std::string>(v) : std::nullopt});
  }
  ::unsetenv("FLOPPET_DATA_DIR");
  ::setenv("XDG_DATA_HOME", "/xdg/data", 1);
  // From here the sources are tried from weakest to strongest: XDG_DATA_HOME and HOME get the
  // program's own subfolder, while FLOPPET_DATA_DIR is taken as it stands.
  EXPECT_EQ(StorageFolders::DataRoot(), "/xdg/data/floppet");
  ::unsetenv("XDG_DATA_HOME");
  ::setenv("HOME", "/home/player", 1);
  EXPECT_EQ(StorageFolders::DataRoot(), "/home/player/.local/share/floppet");
  ::setenv("FLOPPET_DATA_DIR", "/tmp/test-root", 1);
  EXPECT_EQ(StorageFolders::DataRoot(), "/tmp/test-root");
  // FLOPPET_DATA_DIR is still set at this point, so the result shows that a root set in code wins
  // over the environment.
  StorageFolders::SetDataRoot("/override");
  EXPECT_EQ(StorageFolders::PersistentDataPath(), "/override");
  EXPECT_EQ(StorageFolders::ApplicationDataPath(), "/override/Application");
  StorageFolders::SetDataRoot(std::nullopt);
  ::setenv("FLOPPET_ASSETS", "/assets/here", 1);
  EXPECT_EQ(StorageFolders::AssetsPath(), "/assets/here");
  ::unsetenv("FLOPPET_ASSETS");
  // Only the last part is checked, because without the variable the place of the folder depends on
  // where the test runs.
  EXPECT_EQ(StorageFolders::AssetsPath().filename(), "assets");
  for (auto& [n, v] : saved) {
    if (v) ::setenv(n.c_str(), v->c_str(), 1);
    else ::unsetenv(n.c_str());
  }
}

}  // namespace

TEST(FileStoragePattern, GlobCases) {
  struct Case {
    const char* name;
    const char* pattern;
    bool match;
  };
  // A pattern has to cover the whole name and respects case. A star may stand for nothing, as in
  // .wav, a question mark stands for exactly one character, and an empty pattern does not match x.
  for (const Case& c : {Case{"door-1.wav", "*.wav", true}, Case{"door-1.WAV", "*.wav", false},
                        Case{"door-1.wav.bak", "*.wav", false}, Case{".wav", "*.wav", true},
                        Case{"wav", "*.wav", false}, Case{"a.wav", "?.wav", true},
                        Case{"ab.wav", "?.wav", false}, Case{"a.b.wav", "*.*.wav", true},
                        Case{"anything", "*", true}, Case{"", "*", true}, Case{"x", "", false}}) {
    SCOPED_TRACE(std::string(c.name) + " ~ " + c.pattern);
    EXPECT_EQ(FileStorage::MatchesPattern(c.name, c.pattern), c.match);
  }
}

TEST_F(FileStorageTest, ListingOneFolderDownTakesOnlyThatLevel) {
  const auto root = dir.Path() / "Audio";
  // One file lies directly in the root and one two folders down; both end in .wav, so only their
  // level can keep them out.
  for (const char* f : {"top.wav", "Doors/door-1.wav", "Doors/door-2.wav", "Doors/notes.txt", "Doors/Old/door-3.wav",
                        "Grab/grab-1.wav"})
    ASSERT_TRUE(FileStorage::WriteAllText(root / f, "x"));
  std::vector<std::string> found;
  for (const auto& p : FileStorage::ListFilesOneFolderDown(root, "*.wav"))
    found.push_back(p.lexically_relative(root).generic_string());
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{"Doors/door-1.wav", "Doors/door-2.wav", "Grab/grab-1.wav"}));
  engine::LogCapture log;
  EXPECT_TRUE(FileStorage::ListFilesOneFolderDown(dir.Path() / "nowhere", "*.wav").empty());
  // A missing root gives an empty list without an error or a warning, unlike ListFiles when it is
  // not told to expect that.
  EXPECT_EQ(log.Count(engine::LogLevel::Error) + log.Count(engine::LogLevel::Warning), 0u);
}

TEST_F(FileStorageTest, LastWriteTimeIsUtcAndFollowsChanges) {
  const auto file = dir.Path() / "clip.wav";
  EXPECT_FALSE(FileStorage::LastWriteTimeUtc(file).has_value());
  ASSERT_TRUE(FileStorage::WriteAllText(file, "one"));
  const auto now = std::chrono::system_clock::now();
  auto t = FileStorage::LastWriteTimeUtc(file);
  ASSERT_TRUE(t.has_value());
  // Written a moment ago: within a minute of the wall clock (a time zone shift would be hours).
  EXPECT_LT(std::chrono::abs(now - *t), std::chrono::minutes(1));
  // File times have a clock of their own, whose zero point may differ from the system clock's, so
  // a wrong conversion would show up in the difference below.
  const auto earlier = std::filesystem::file_time_type::clock::now() - std::chrono::hours(5);
  std::filesystem::last_write_time(file, earlier);
  auto t2 = FileStorage::LastWriteTimeUtc(file);
  ASSERT_TRUE(t2.has_value());
  // Five hours are 18000 seconds. The 60 seconds of slack cover the time between the write and the
  // moment the earlier time was worked out.
  EXPECT_NEAR(std::chrono::duration<double>(*t - *t2).count(), 5 * 3600.0, 60.0);
}
