/*
 * Checks how FileTools turns prefixed virtual paths such as "pr:Presets/3" into device files, from
 * plain text handling up to listings, copies, bundles and textures. Apart from the first test,
 * they run on StorageTest, which points the data root at a folder inside a temporary one. Files
 * are made or inspected directly on disk on one side and through FileTools on the other, so a
 * mistake in the mapping can't cancel itself out. The captured log is checked as well, because a
 * quiet miss and a logged failure are different results here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "content/FileTools.h"
#include "core/QovResources.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/ImageCodec.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "tests/content/ContentTestUtil.h"

namespace fs = std::filesystem;
using floppet_test::Bytes;
using floppet_test::StorageTest;

TEST(FileToolsPathText, CombineAndFriends) {
  struct Case {
    std::string got, want;
  };
  // Combine adds a slash only where the left side is not empty and does not already end in a
  // colon, slash or backslash. GetDirectory keeps the closing separator but ignores one already at
  // the end, so "pr:Presets/3/" gives "pr:Presets/" and a bare "lvl:" gives nothing.
  // ChangeFilename on a name without a folder takes that name as the folder: "plain" becomes
  // "plain/x".
  const Case cases[] = {
      {FileTools::Combine("lvl:", "Castle"), "lvl:Castle"},
      {FileTools::Combine("pr:Presets", "7"), "pr:Presets/7"},
      {FileTools::Combine("pr:Presets/", ""), "pr:Presets/"},
      {FileTools::Combine("a\\", "b"), "a\\b"},
      {FileTools::Combine("", "b"), ""},
      {FileTools::GetDirectory("pr:Presets/3/metadata.json"), "pr:Presets/3/"},
      {FileTools::GetDirectory("pr:Presets/3/"), "pr:Presets/"},
      {FileTools::GetDirectory("pr:Presets"), "pr:"},
      {FileTools::GetDirectory("lvl:"), ""},
      {FileTools::GetDirectory("plain"), ""},
      {FileTools::ChangeExtension("mdl:Hat/ModelHead.png", ".rawx"), "mdl:Hat/ModelHead.rawx"},
      {FileTools::ChangeExtension("pr:noext", ".png"), "pr:noext.png"},
      {FileTools::ChangeFilename("pr:Presets/3/thumbnail.png", "metadata.json"), "pr:Presets/3/metadata.json"},
      {FileTools::ChangeFilename("plain", "x"), "plain/x"},
      {FileTools::ChangeDirectory("pr:Presets/3", "mdl:"), "mdl:3"},
      {FileTools::ChangeDirectory("name", "pr:Presets"), "pr:Presets/name"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

// Each prefix lands in its own folder under the data root, and folders on the way are created.
TEST_F(StorageTest, EachPrefixMapsToItsFolder) {
  struct Case {
    const char* path;
    fs::path device;
  };
  // Levels go under Workshop directly, while models default to a Workshop folder below
  // Application. The last case shows that a backslash in a virtual path separates folders too.
  const Case cases[] = {
      {"pr:Presets/3/metadata.json", Root() / "Presets" / "3" / "metadata.json"},
      {"lvl:Castle/data", Root() / "Workshop" / "Levels" / "Castle" / "data"},
      {"mdl:Hat/metadata.json", Root() / "Application" / "Workshop" / "Models" / "Hat" / "metadata.json"},
      {"pr:a\\b.txt", Root() / "a" / "b.txt"},
  };
  for (const Case& c : cases) {
    // The path is its own content, so a file that landed under another prefix would read back as
    // the wrong text.
    ASSERT_TRUE(FileTools::WriteAllText(c.path, c.path)) << c.path;
    EXPECT_EQ(ReadFile(c.device), c.path);
    EXPECT_TRUE(FileTools::TestExists(c.path));
    EXPECT_EQ(FileTools::ReadAllText(c.path).value_or(""), c.path);
    EXPECT_TRUE(FileTools::DeleteFile(c.path));
    EXPECT_FALSE(fs::exists(c.device));
    EXPECT_TRUE(FileTools::DeleteFile(c.path)) << "a missing file is no error";
    EXPECT_FALSE(FileTools::ReadAllBytes(c.path).has_value());
  }
  EXPECT_EQ(FileTools::ToLocalPath("lvl:Castle"), Root() / "Workshop" / "Levels" / "Castle");
  // Covers the whole loop, so deleting or reading a file that is already gone must not log an
  // error either.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(StorageTest, ModelRootComesFromTheSavedWorkshopRoot) {
  fs::path custom = temp.Path() / "MyWorkshop";
  // The reader holds a reference to the local above. It is replaced further down, and the
  // fixture's TearDown clears whichever reader is left.
  FileTools::SetWorkshopRootReader([&] { return custom.string(); });
  ASSERT_TRUE(FileTools::WriteAllText("mdl:Hat/metadata.json", "{}"));
  EXPECT_TRUE(fs::exists(custom / "Models" / "Hat" / "metadata.json"));
  EXPECT_EQ(FileTools::ToLocalPath("mdl:Hat"), custom / "Models" / "Hat");
  // An empty saved root falls back to the default place under the data root.
  FileTools::SetWorkshopRootReader([] { return std::string(); });
  EXPECT_EQ(FileTools::ToLocalPath("mdl:"), Root() / "Application" / "Workshop" / "Models");
}

// Paths that would reach outside their prefix's folder, or have no storage prefix, are refused
// and logged; nothing outside the data root is read, written or deleted.
TEST_F(StorageTest, UnsafePathsAreRefused) {
  // Sits beside the data root, one level up, so "pr:../outside.txt" would name exactly this file
  // if the dots were followed.
  fs::path outside = temp.Path() / "outside.txt";
  WriteFile(outside, "secret");
  fs::create_directories(Root() / "Presets");
  // These two links have harmless-looking paths. "pr:Presets/escape/outside.txt" has no dots in
  // it, so only resolving the link shows that it ends outside the root.
  fs::create_directory_symlink(temp.Path(), Root() / "Presets" / "escape");
  fs::create_symlink(outside, Root() / "link.txt");

  // In order: climbing with dots, rooted paths with either slash, a second colon, an unknown
  // prefix, no prefix at all, and the two links.
  const char* paths[] = {
      "pr:../outside.txt",
      "pr:Presets/../../outside.txt",
      "lvl:..",
      "pr:/etc/passwd",
      "pr:\\etc\\passwd",
      "pr:Presets:../x",
      "pr:a:b",
      "nope:file.txt",
      "outside.txt",
      "/etc/passwd",
      "pr:Presets/escape/outside.txt",
      "pr:link.txt",
  };
  for (const char* p : paths) {
    // Cleared for each path, so the refusal found after the five calls belongs to this path and
    // not to an earlier one.
    log.Clear();
    EXPECT_FALSE(FileTools::ReadAllBytes(p).has_value()) << p;
    EXPECT_FALSE(FileTools::TestExists(p)) << p;
    EXPECT_FALSE(FileTools::WriteAllText(p, "x")) << p;
    EXPECT_FALSE(FileTools::DeleteFile(p)) << p;
    EXPECT_TRUE(FileTools::ListFiles(p).empty()) << p;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[FileTools] refusing path")) << p;
  }
  EXPECT_EQ(ReadFile(outside), "secret");
  // The link itself must survive as well: a refused delete removes neither the target nor the
  // link.
  EXPECT_TRUE(fs::exists(Root() / "link.txt"));
  // These helpers take a name without a prefix and refuse with an empty result.
  EXPECT_FALSE(FileTools::ToLevelPath("../x").has_value());
  EXPECT_FALSE(FileTools::ToAppPersistentPath("/abs").has_value());
  // A link that stays inside its folder is fine.
  fs::create_directory_symlink(Root() / "Presets", Root() / "inner");
  EXPECT_TRUE(FileTools::WriteAllText("pr:inner/ok.txt", "ok"));
  EXPECT_EQ(ReadFile(Root() / "Presets" / "ok.txt"), "ok");
}

TEST_F(StorageTest, BuiltInFoldersHoldNoFilesAndSayNothing) {
  EXPECT_FALSE(FileTools::ReadAllText("builtin:FloppetDefaultBody/metadata.json").has_value());
  EXPECT_FALSE(FileTools::TestExists("builtinlobby:1/metadata.json"));
  // Counts entries of every level, so even a warning about a missing built-in file would fail
  // here.
  EXPECT_EQ(log.Entries().size(), 0u);
}

TEST_F(StorageTest, WorkshopSlotHasNoLocation) {
  EXPECT_FALSE(FileTools::ReadAllBytes("ws:12345/metadata.json").has_value());
  EXPECT_FALSE(FileTools::TestExists("ws:12345/metadata.json"));
  // With no place on disk there is nothing to remove, which counts as success. Writing is
  // different: the data would be lost, so it fails and logs.
  EXPECT_TRUE(FileTools::DeleteFile("ws:12345/metadata.json"));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
  EXPECT_FALSE(FileTools::WriteAllText("ws:12345/metadata.json", "{}"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no location"));
  EXPECT_TRUE(FileTools::ListDirectories("ws:", true).empty());
  EXPECT_FALSE(FileTools::ToLocalPath("ws:1").has_value());
  EXPECT_FALSE(FileTools::ToWorkshopPath("1").has_value());
  EXPECT_FALSE(FileTools::LoadBundle("ws:1/data").has_value());
}

TEST_F(StorageTest, ResourcesAreReadOnly) {
  // Compares the whole message, so the exact wording, spelling included, is part of what callers
  // can rely on.
  auto expectThrow = [](auto f, const std::string& message) {
    try {
      f();
      ADD_FAILURE() << "no error for " << message;
    } catch (const std::logic_error& e) {
      EXPECT_EQ(e.what(), message);
    }
  };
  expectThrow([] { FileTools::WriteAllText("res:x.txt", "x"); }, "Can't write to resources res:x.txt");
  expectThrow([] { FileTools::DeleteFile("res:x.txt"); }, "Cant delete from resource res:x.txt");
  expectThrow([] { FileTools::LoadBundle("res:x"); }, "Cant load bundle from res:x");
  // "pr:" can be read and written, yet asking it for a bundle or a local path throws just as
  // "res:" does.
  expectThrow([] { FileTools::LoadBundle("pr:x"); }, "Cant load bundle from pr:x");
  expectThrow([] { FileTools::ToLocalPath("res:x"); }, "Can't access resource data");
  expectThrow([] { FileTools::ToLocalPath("pr:x"); }, "Can't access persistent data");
  EXPECT_THROW(FileTools::ListFiles("res:"), std::logic_error);
  // Reading does not throw: an absent resource, or a path that climbs out with dots, is just an
  // empty result.
  EXPECT_FALSE(FileTools::ReadAllText("res:no/such/resource.txt").has_value());
  EXPECT_FALSE(FileTools::ReadAllText("res:../CMakeLists.txt").has_value());
}

TEST_F(StorageTest, ListingGivesVirtualPaths) {
  WriteFile(Root() / "Presets" / "0" / "metadata.json", "{}");
  WriteFile(Root() / "Presets" / "1" / "metadata.json", "{}");
  WriteFile(Root() / "Presets" / "0" / "ModelHead.png", "x");
  auto dirs = FileTools::ListDirectories("pr:Presets", false);
  // The file system gives entries in no fixed order, so both lists are sorted before comparing.
  // Capitals sort before small letters, which puts ModelHead.png ahead of metadata.json.
  std::sort(dirs.begin(), dirs.end());
  EXPECT_EQ(dirs, (std::vector<std::string>{"pr:Presets/0", "pr:Presets/1"}));
  auto files = FileTools::ListFiles("pr:Presets/0");
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"pr:Presets/0/ModelHead.png", "pr:Presets/0/metadata.json"}));
  WriteFile(Root() / "Application" / "Workshop" / "Models" / "Hat" / "metadata.json", "{}");
  EXPECT_EQ(FileTools::ListDirectories("mdl:", false), (std::vector<std::string>{"mdl:Hat"}));

  log.Clear();
  // The second argument silences the error for a missing folder; the list is empty either way.
  EXPECT_TRUE(FileTools::ListDirectories("lvl:Missing", true).empty());
  EXPECT_EQ(log.Entries().size(), 0u);
  EXPECT_TRUE(FileTools::ListDirectories("lvl:Missing", false).empty());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

TEST_F(StorageTest, CopyAndJson) {
  ASSERT_TRUE(FileTools::WriteAllBytes("pr:a.bin", Bytes("abc")));
  EXPECT_TRUE(FileTools::Copy("pr:a.bin", "pr:deep/er/b.bin", true));
  EXPECT_EQ(ReadFile(Root() / "deep" / "er" / "b.bin"), "abc");
  // The last argument decides what a missing source does to the target: false leaves it, true
  // deletes it. The call succeeds in both cases.
  EXPECT_TRUE(FileTools::Copy("pr:missing.bin", "pr:deep/er/b.bin", false));
  EXPECT_TRUE(fs::exists(Root() / "deep" / "er" / "b.bin"));
  EXPECT_TRUE(FileTools::Copy("pr:missing.bin", "pr:deep/er/b.bin", true));
  EXPECT_FALSE(fs::exists(Root() / "deep" / "er" / "b.bin"));

  engine::JsonValue v = engine::JsonValue::MakeObject();
  // Set out of alphabetical order on purpose: the text must keep the order of insertion, "z"
  // before "a".
  v.Set("z", 1);
  v.Set("a", "text");
  ASSERT_TRUE(FileTools::WriteJson("pr:r.json", v));
  EXPECT_EQ(ReadFile(Root() / "r.json"), R"({"z":1,"a":"text"})");
  EXPECT_EQ(FileTools::ReadJson("pr:r.json"), v);
  EXPECT_FALSE(FileTools::ReadJson("pr:none.json").has_value());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
  // Cut off after the colon. A broken file is logged, whereas the absent one above is passed over
  // quietly.
  WriteFile(Root() / "bad.json", "{\"a\":");
  EXPECT_FALSE(FileTools::ReadJson("pr:bad.json").has_value());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot read JSON"));
}

// Only a source that is not there deletes the target; one that is refused or cannot be read is
// a failure that leaves the target alone.
TEST_F(StorageTest, CopyDeletesTheTargetOnlyForAMissingSource) {
  fs::create_directories(Root() / "folder");
  // The link names itself, so following it ends in an error and not in "not found". Copy must not
  // take that for a missing source.
  fs::create_symlink("loop", Root() / "loop");
  fs::create_symlink(temp.Path(), Root() / "outside");
  struct Case {
    const char* source;
    bool ok;
    bool targetDeleted;
  };
  // "ws:" and "builtin:" paths have no file behind them, so they count as missing and the target
  // goes.
  const Case cases[] = {
      {"pr:missing.bin", true, true},
      {"pr:no/such/folder/x", true, true},
      {"ws:12345", true, true},
      {"builtin:3/thumbnail.png", true, true},
      {"pr:folder", false, false},          // there, but no file
      {"pr:loop", false, false},            // a link that cannot be followed
      {"pr:../escape.bin", false, false},   // refused paths
      {"pr:outside/x.bin", false, false},
      {"pr:a:b", false, false},
      {"noprefix.bin", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    // Written anew each round, since the case before may have deleted it.
    WriteFile(Root() / "target.bin", "keep");
    log.Clear();
    EXPECT_EQ(FileTools::Copy(c.source, "pr:target.bin", true), c.ok);
    EXPECT_EQ(!fs::exists(Root() / "target.bin"), c.targetDeleted);
    if (!c.ok) {
      EXPECT_EQ(ReadFile(Root() / "target.bin"), "keep");
      EXPECT_GE(log.Count(engine::LogLevel::Error), 1u);
    }
  }
}

TEST_F(StorageTest, BundlesOfLevelsAndModels) {
  EXPECT_FALSE(FileTools::LoadBundle("lvl:Castle/data").has_value());
  WriteFile(Root() / "Workshop" / "Levels" / "Castle" / "data", "bundle");
  // The result is the bundle's place on disk, not its content, and it is empty until the file
  // exists.
  EXPECT_EQ(FileTools::LoadBundle("lvl:Castle/data"), Root() / "Workshop" / "Levels" / "Castle" / "data");
  EXPECT_FALSE(FileTools::LoadBundle("lvl:../../outside").has_value());
}

// "res:" textures come from the run's catalogue, filled from the packaged pictures.
TEST_F(StorageTest, ResourceTexturesResolveThroughTheGamesCatalogue) {
  // The assets root is shared by the whole process. It is put back at the end, or later tests
  // would look in a temporary folder that is gone.
  fs::path saved = engine::Resources::AssetsRoot();
  engine::Resources::SetAssetsRoot(temp.Path() / "assets");
  engine::Picture image(1, 2, engine::PixelFormat::RGBA32);
  // One pixel wide and two high at four bytes each makes 8 bytes, all different, so swapped rows
  // or channels would show in the comparison below.
  image.pixels = {5, 6, 7, 8, 9, 10, 11, 12};
  ASSERT_TRUE(engine::FileStorage::WriteAllBytes(temp.Path() / "assets" / "textures" / "LevelImages" / "Intro.png",
                                                 engine::ImageCodec::EncodePng(image)));
  {
    // Lives in its own block so that it is destroyed before the check that the catalogue's
    // instance went with it.
    engine::Engine engine;
    QovResources::EnsureInstance();
    bool isAsset = false;
    // Asked for without the extension and with a small "i", although the file is Intro.png: the
    // lookup ignores case.
    auto t = FileTools::ReadTexture("res:LevelImages/intro", isAsset);
    EXPECT_TRUE(isAsset);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Height(), 2);
    EXPECT_EQ(std::vector<uint8_t>(t->RawData().begin(), t->RawData().end()), image.pixels);
    EXPECT_EQ(FileTools::ReadTexture("res:LevelImages/Outro", isAsset), nullptr);
  }
  EXPECT_EQ(QovResources::instance, nullptr);
  engine::Resources::SetAssetsRoot(saved);
}
