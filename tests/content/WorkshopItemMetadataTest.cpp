/*
 * Stores metadata files, loads them through WorkshopItemMetadata and compares the resulting class,
 * fields, log entries and written JSON. The StorageTest cases share its root folder and its log,
 * and paths such as "lvl:Item" are resolved by prefix to folders below that root. Type text,
 * saving, reloading and the thumbnail count are each followed through a sequence of calls on one
 * record, so the order of the steps inside those tests matters. The last case takes its thumbnail
 * from an in-memory catalogue built from the fake texture and picture instead of a stored PNG.
 */
#include <gtest/gtest.h>

#include "content/RagdollPresetMetadata.h"
#include "content/WorkshopItemMetadata.h"
#include "core/QovResources.h"
#include "engine/platform/ImageCodec.h"
#include "tests/content/ContentTestUtil.h"

using floppet_test::StorageTest;

namespace {

// None stands for a null result, and Base for a record that is none of the three derived classes
// tested in ClassOf.
enum class Cls { None, Base, Level, Model, Preset };

// dynamic_cast also accepts subclasses, so a class that derives from another one listed here has
// to be tested before it. The null check comes first because a null pointer fails each cast and
// would otherwise be reported as Base.
Cls ClassOf(const WorkshopItemMetadata* r) {
  if (r == nullptr) return Cls::None;
  if (dynamic_cast<const RagdollPresetMetadata*>(r)) return Cls::Preset;
  if (dynamic_cast<const RagdollModelMetadata*>(r)) return Cls::Model;
  if (dynamic_cast<const WorkshopLevelMetadata*>(r)) return Cls::Level;
  return Cls::Base;
}

// The assign call keeps the buffer length chosen by the Picture constructor and sets each byte to
// 200, giving a uniform picture that is then encoded as a real PNG.
std::vector<uint8_t> SmallPng() {
  engine::Picture img(2, 2, engine::PixelFormat::RGB24);
  img.pixels.assign(img.pixels.size(), 200);
  return engine::ImageCodec::EncodePng(img);
}

}  // namespace

// One stored file per kind of item: the class Load picks, the type it reports and the type text.
TEST_F(StorageTest, LoadPicksTheRecordClassByType) {
  // typeText is the text expected in the record after loading, which can differ from the stored
  // one: "LevelV1" with typeTags 2 comes back as "Lobby".
  struct Case {
    const char* json;
    Cls cls;
    WorkshopItemType type;
    const char* typeText;
  };
  // A missing, empty or unknown type gives a base record that counts as Level, and matching is
  // case-sensitive, so "level" is unknown too. "LevelGorvan" reads as LevelV1 but keeps its own
  // text.
  const Case cases[] = {
      {R"({"type":"Level","title":"Old"})", Cls::Base, WorkshopItemType::Level, "Level"},
      {R"({"title":"No type"})", Cls::Base, WorkshopItemType::Level, ""},
      {R"({"type":"","title":"Empty type"})", Cls::Base, WorkshopItemType::Level, ""},
      {R"({"type":"ModelFull","model":"Body"})", Cls::Model, WorkshopItemType::ModelFull, "ModelFull"},
      {R"({"type":"ModelHead","model":"Hat"})", Cls::Model, WorkshopItemType::ModelHead, "ModelHead"},
      {R"({"type":"ModelUpperBody"})", Cls::Model, WorkshopItemType::ModelUpperBody, "ModelUpperBody"},
      {R"({"type":"ModelLowerBody"})", Cls::Model, WorkshopItemType::ModelLowerBody, "ModelLowerBody"},
      {R"({"type":"RagdollPreset","main":{"modelPath":"builtin:FloppetDefaultBody"}})", Cls::Preset,
       WorkshopItemType::RagdollPreset, "RagdollPreset"},
      {R"({"type":"LevelV1","typeTags":1})", Cls::Level, WorkshopItemType::LevelV1, "LevelV1"},
      {R"({"type":"LevelGorvan"})", Cls::Level, WorkshopItemType::LevelV1, "LevelGorvan"},
      {R"({"type":"LevelV1","typeTags":2})", Cls::Level, WorkshopItemType::Lobby, "Lobby"},
      {R"({"type":"Lobby"})", Cls::Level, WorkshopItemType::Lobby, "Lobby"},
      {R"({"type":"Spaceship","title":"From the future"})", Cls::Base, WorkshopItemType::Level, "Spaceship"},
      {R"({"type":"level"})", Cls::Base, WorkshopItemType::Level, "level"},
  };
  // Each row overwrites the same file, so a result remembered by path would fail the next row. The
  // class check is an ASSERT because no row expects None: a null record ends the test before it is
  // dereferenced.
  for (const Case& c : cases) {
    WriteFile(Root() / "Workshop" / "Levels" / "Item" / "metadata.json", c.json);
    auto r = WorkshopItemMetadata::Load("lvl:Item");
    ASSERT_EQ(ClassOf(r.get()), c.cls) << c.json;
    EXPECT_EQ(r->ItemType(), c.type) << c.json;
    EXPECT_EQ(r->type, c.typeText) << c.json;
    EXPECT_EQ(r->folder, "lvl:Item");
  }
  // Counted after all rows, so the unknown type names are also shown to log no error.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

// The workshopId is the largest unsigned 64-bit value, 2^64 - 1, which a signed integer or a
// double could not hold exactly. The "extra" key matches no field and must not make the load fail.
// At the end, asking for a preset gives null because the stored record is a model.
TEST_F(StorageTest, LoadReadsEveryStoredField) {
  WriteFile(Root() / "Application" / "Workshop" / "Models" / "Hat" / "metadata.json",
            R"({"type":"ModelHead","workshopId":18446744073709551615,"title":"Hat","description":"Tall",)"
            R"("typeTags":4,"playerTags":3,"themeTags":"winter","flags":-2,"model":"HatPrefab","extra":[1,2]})");
  auto r = WorkshopItemMetadata::Load<RagdollModelMetadata>("mdl:Hat");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->workshopId, 18446744073709551615ull);
  EXPECT_EQ(r->title, "Hat");
  EXPECT_EQ(r->description, "Tall");
  EXPECT_EQ(r->typeTags, 4);
  EXPECT_EQ(r->playerTags, 3);
  EXPECT_EQ(r->themeTags, "winter");
  EXPECT_EQ(r->flags, -2);
  EXPECT_EQ(r->model, "HatPrefab");
  EXPECT_TRUE(r->IsModel());
  EXPECT_EQ(WorkshopItemMetadata::Load<RagdollPresetMetadata>("mdl:Hat"), nullptr);
}

// An unknown type text is no error: the record counts as a level, and the text is parsed again
// on every read, so a later valid name is picked up.
TEST(WorkshopItemType, UnknownTypeIsParsedAgainOnEveryRead) {
  WorkshopItemMetadata r;
  r.type = "Spaceship";
  // The failed parse answers Level without caching it, which is why the valid name assigned next
  // takes effect.
  EXPECT_EQ(r.ItemType(), WorkshopItemType::Level);
  EXPECT_TRUE(r.IsLevel());
  r.type = "ModelHead";
  EXPECT_EQ(r.ItemType(), WorkshopItemType::ModelHead);
  r.type = "RagdollPreset";  // parsed now: the cache holds
  EXPECT_EQ(r.ItemType(), WorkshopItemType::ModelHead);
  // Once a name has been parsed, assigning the text no longer changes the type. SetItemType
  // replaces the cached value as well, so IsPreset and IsModel follow it.
  r.SetItemType(WorkshopItemType::RagdollPreset);
  EXPECT_EQ(r.type, "RagdollPreset");
  EXPECT_TRUE(r.IsPreset());
  EXPECT_FALSE(r.IsModel());
}

// The rows cover text that is not JSON, JSON that is not an object, and fields of the wrong kind
// or range: 4294967296 is 2^32, one more than 32 bits can hold, and -1 does not fit the unsigned
// workshopId. The last row has a byte order mark and the byte FF, which never occurs in valid
// UTF-8.
TEST_F(StorageTest, BrokenFilesGiveNullAndAreLogged) {
  const char* texts[] = {
      "{\"type\":\"Level\",",
      "not json",
      "[1,2,3]",
      "null",
      R"({"title":5})",
      R"({"typeTags":"two"})",
      R"({"typeTags":4294967296})",
      R"({"workshopId":-1})",
      R"({"type":"RagdollPreset","main":"builtin:FloppetDefaultBody"})",
      "\xEF\xBB\xBF{\"title\":\"\xFF\"}",
  };
  for (const char* t : texts) {
    // All rows use one path and so expect the same message; without clearing, an entry left by an
    // earlier row would satisfy the check.
    log.Clear();
    WriteFile(Root() / "Presets" / "1" / "metadata.json", t);
    EXPECT_EQ(WorkshopItemMetadata::Load("pr:Presets/1"), nullptr) << t;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[Workshop] cannot read pr:Presets/1/metadata.json")) << t;
  }
  log.Clear();
  EXPECT_EQ(WorkshopItemMetadata::Load("pr:Presets/2"), nullptr);
  EXPECT_EQ(WorkshopItemMetadata::Load("builtin:3"), nullptr);
  EXPECT_EQ(log.Entries().size(), 0u) << "a missing file is not logged";
}

// The files are compared as whole strings, so key order, escaping and defaults all count. typeTags
// 1 and playerTags 7 are written although the test never sets them, while modelPrefab is left out.
// Saving to "mdl:Copy" must not change the record's own folder.
TEST_F(StorageTest, SaveWritesKeysInFileOrderIntoTheGivenFolder) {
  RagdollModelMetadata m;
  m.folder = "mdl:Original";
  m.SetItemType(WorkshopItemType::ModelUpperBody);
  m.workshopId = 77;
  m.title = "Coat \"long\"";
  m.description = "Warm";
  m.themeTags = "winter";
  m.model = "CoatPrefab";
  m.modelPrefab = "not stored";
  ASSERT_TRUE(m.Save("mdl:Copy"));
  EXPECT_EQ(m.folder, "mdl:Original");
  EXPECT_EQ(ReadFile(Root() / "Application" / "Workshop" / "Models" / "Copy" / "metadata.json"),
            R"({"type":"ModelUpperBody","workshopId":77,"title":"Coat \"long\"","description":"Warm",)"
            R"("typeTags":1,"playerTags":7,"themeTags":"winter","flags":0,"model":"CoatPrefab"})");

  // Only main is set, yet the other three parts are written as objects with empty strings. After
  // loading, head is therefore a non-null part that IsEmpty recognises, and the record still
  // serialises to the same JSON.
  RagdollPresetMetadata p;
  p.SetItemType(WorkshopItemType::RagdollPreset);
  p.main = std::make_shared<RagdollPresetPartMetadata>();
  p.main->modelPath = "builtin:FloppetDefaultBody";
  p.main->color1 = "FF0000";
  ASSERT_TRUE(p.Save("pr:Presets/4"));
  EXPECT_EQ(ReadFile(Root() / "Presets" / "4" / "metadata.json"),
            R"({"type":"RagdollPreset","workshopId":0,"title":"","description":"","typeTags":1,"playerTags":7,)"
            R"("themeTags":"","flags":0,)"
            R"("main":{"modelPath":"builtin:FloppetDefaultBody","color1":"FF0000","color2":"","color3":""},)"
            R"("head":{"modelPath":"","color1":"","color2":"","color3":""},)"
            R"("upperBody":{"modelPath":"","color1":"","color2":"","color3":""},)"
            R"("lowerBody":{"modelPath":"","color1":"","color2":"","color3":""}})");
  auto back = WorkshopItemMetadata::Load<RagdollPresetMetadata>("pr:Presets/4");
  ASSERT_TRUE(back);
  ASSERT_TRUE(back->head);
  EXPECT_TRUE(RagdollPresetPartMetadata::IsEmpty(back->head.get()));
  EXPECT_EQ(back->main->color1, "FF0000");
  EXPECT_EQ(back->ToJson(), p.ToJson());
}

// Keys absent from the new file keep their value in memory: the description set by hand and the
// type both survive the first reload.
TEST_F(StorageTest, ReloadOverwritesStoredFieldsInPlace) {
  WriteFile(Root() / "Workshop" / "Levels" / "L" / "metadata.json", R"({"type":"LevelV1","title":"First"})");
  auto r = WorkshopItemMetadata::Load<WorkshopLevelMetadata>("lvl:L");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->DataPath(), "lvl:L/data");
  r->description = "kept";
  WriteFile(Root() / "Workshop" / "Levels" / "L" / "metadata.json", R"({"title":"Second","flags":3})");
  r->Reload();
  EXPECT_EQ(r->title, "Second");
  EXPECT_EQ(r->flags, 3);
  EXPECT_EQ(r->description, "kept");
  EXPECT_EQ(r->type, "LevelV1");

  // The title is valid and stands before the bad flags value, yet it stays "Second": a file is
  // applied as a whole or not at all.
  WriteFile(Root() / "Workshop" / "Levels" / "L" / "metadata.json", R"({"title":"Third","flags":"x"})");
  r->Reload();
  EXPECT_EQ(r->title, "Second") << "a bad file changes nothing";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot reload"));

  std::filesystem::remove(Root() / "Workshop" / "Levels" / "L" / "metadata.json");
  r->Reload();
  EXPECT_EQ(r->title, "Second");
}

// Each request adds one to the count and returns the same texture; the release that brings it to
// zero destroys the texture and empties the cache. The local pointers keep the object itself
// alive, so IsDestroyed can still be asked.
TEST_F(StorageTest, ThumbnailIsSharedAndDestroyedByTheLastRelease) {
  auto png = SmallPng();
  WriteFile(Root() / "Workshop" / "Levels" / "L" / "thumbnail.png", std::string(png.begin(), png.end()));
  WorkshopLevelMetadata r;
  r.folder = "lvl:L";
  auto a = r.ThumbnailTexture();
  auto b = r.ThumbnailTexture();
  ASSERT_TRUE(a);
  EXPECT_EQ(a, b);
  EXPECT_EQ(r.thumbnailRefCount, 2);
  r.ReleaseThumbnailReference();
  EXPECT_FALSE(a->IsDestroyed());
  r.ReleaseThumbnailReference();
  EXPECT_TRUE(a->IsDestroyed());
  EXPECT_EQ(r.cachedThumbnail, nullptr);

  // Since a still holds the old object, its address cannot be reused, and a different pointer
  // proves that a new texture was made.
  auto c = r.ThumbnailTexture();  // read again after the last release
  ASSERT_TRUE(c);
  EXPECT_NE(c, a);
  r.Reload();
  EXPECT_TRUE(c->IsDestroyed());
  EXPECT_EQ(r.thumbnailRefCount, 1) << "Reload leaves the count";

  // A request that yields no texture is counted as well, whether the folder is unset or has no
  // picture.
  WorkshopItemMetadata noFolder;
  EXPECT_EQ(noFolder.ThumbnailTexture(), nullptr);
  EXPECT_EQ(noFolder.thumbnailRefCount, 1);

  WorkshopItemMetadata missing;
  missing.folder = "lvl:Nothing";
  EXPECT_EQ(missing.ThumbnailTexture(), nullptr);
  EXPECT_EQ(missing.thumbnailRefCount, 1);
}

namespace {

// Two pixels in one row with the byte values 1 to 8, all different, so a swapped channel or pixel
// would show in the copied data. The write methods do nothing.
class FakePackagedTexture : public IPackagedTexture {
 public:
  explicit FakePackagedTexture(std::string n) : name(std::move(n)) {}
  std::string Name() const override { return name; }
  bool IsArgb4444() const override { return false; }
  int Width() const override { return 2; }
  int Height() const override { return 1; }
  std::vector<engine::Color32> GetPixels32() const override { return {{1, 2, 3, 4}, {5, 6, 7, 8}}; }
  void SetPixels32(std::span<const engine::Color32>) override {}
  void Apply(bool) override {}
  std::string name;
};

// The name comes from the texture, so picture and texture cannot disagree.
class FakePicture : public IPackagedPicture {
 public:
  explicit FakePicture(std::string n) : tex(std::make_shared<FakePackagedTexture>(std::move(n))) {}
  std::string Name() const override { return tex->Name(); }
  std::shared_ptr<IPackagedTexture> Texture() const override { return tex; }
  std::shared_ptr<FakePackagedTexture> tex;
};

}  // namespace

// One request leaves the count at 2 here, not 1, so the matching release brings it back to 1 and
// the texture is not destroyed. The bytes are expected as r, g, b, a for each pixel in turn.
TEST(WorkshopThumbnail, ResourceThumbnailSurvivesBalancedUse) {
  QovResources catalogue;
  catalogue.LevelImages.push_back(std::make_shared<FakePicture>("Intro"));
  catalogue.OnBuilt();
  BuiltinLevelMetadata level;
  level.folder = "builtin:0";
  level.SetThumbPath("res:LevelImages/Intro");
  EXPECT_EQ(level.ThumbPath(), "res:LevelImages/Intro");
  auto t = level.ThumbnailTexture();
  ASSERT_TRUE(t);
  EXPECT_EQ(t->Width(), 2);
  EXPECT_EQ(std::vector<uint8_t>(t->RawData().begin(), t->RawData().end()),
            (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(level.thumbnailRefCount, 2);
  level.ReleaseThumbnailReference();
  EXPECT_EQ(level.thumbnailRefCount, 1);
  EXPECT_FALSE(t->IsDestroyed());
  // The catalogue is a local object, so the static pointer is cleared before it goes out of scope.
  QovResources::instance = nullptr;
}
