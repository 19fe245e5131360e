// The user-content repositories: filing and replacing items by source, reading the player's
// folders, the built-in levels and lobbies, and the skin presets with their numbered folders and
// texture copies.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/FileTools.h"
#include "core/QovResources.h"
#include "core/save/Options.h"
#include "core/save/SavePrefs.h"
#include "engine/json/JsonValue.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "game/Game.h"
#include "tests/content/RepositoryFixture.h"

namespace floppet_test {
namespace {

using Source = WorkshopItemSource;
using Type = WorkshopItemType;

// A record in memory only; nothing is written to storage. The folder acts as its key in the
// repository, so two records made with the same folder count as the same item.
std::shared_ptr<WorkshopLevelMetadata> Level(const std::string& folder, const std::string& title = "") {
  auto l = std::make_shared<WorkshopLevelMetadata>();
  l->folder = folder;
  l->title = title;
  return l;
}

std::vector<std::string> Folders(const std::vector<std::shared_ptr<WorkshopLevelMetadata>>& list) {
  std::vector<std::string> out;
  for (const auto& i : list) out.push_back(i->folder);
  return out;
}

// A template because the lists of levels, model parts and presets hold different record types that
// all have a title.
template <typename List>
std::vector<std::string> Titles(const List& list) {
  std::vector<std::string> out;
  for (const auto& i : list) out.push_back(i->title);
  return out;
}

// ---- Filing ---------------------------------------------------------------------------------------

TEST(TypeRepository, AddingAFolderAgainReplacesTheRecordInPlaceInBothLists) {
  // The two sources are added alternately, so that a replaced record has one position in the
  // overall list and another in the list of its source: "lvl:X" is second of all but first among
  // the local ones.
  LevelRepository r;
  r.AddItem(Source::BuiltIn, Level("builtin:0", "a"));
  r.AddItem(Source::LocalWorkshop, Level("lvl:X", "x"));
  r.AddItem(Source::BuiltIn, Level("builtin:1", "b"));
  r.AddItem(Source::LocalWorkshop, Level("lvl:Y", "y"));
  auto replacement = Level("lvl:X", "x2");
  r.AddItem(Source::LocalWorkshop, replacement);
  EXPECT_EQ(Titles(r.Items()), (std::vector<std::string>{"a", "x2", "b", "y"}));
  EXPECT_EQ(Titles(r.BySource(Source::LocalWorkshop)), (std::vector<std::string>{"x2", "y"}));
  EXPECT_EQ(r.GetItem("lvl:X"), replacement);
  // Re-added under another source, the record stays in the list that held it: never twice.
  r.AddItem(Source::Subscription, Level("builtin:1", "b2"));
  EXPECT_EQ(Titles(r.BySource(Source::BuiltIn)), (std::vector<std::string>{"a", "b2"}));
  EXPECT_TRUE(r.BySource(Source::Subscription).empty());
  // Six additions leave four records, because two of them named a folder that was already present.
  EXPECT_EQ(r.Count(), 4u);
}

TEST(TypeRepository, RemoveClearAndLookUp) {
  LevelRepository r;
  for (const char* f : {"builtin:0", "builtin:1", "builtin:2"}) r.AddItem(Source::BuiltIn, Level(f));
  r.AddItem(Source::BuiltInLobbies, Level("builtinlobby:0"));
  auto local = Level("lvl:A");
  r.AddItem(Source::LocalWorkshop, local);
  r.AddItem(Source::LocalWorkshop, Level("lvl:B"));
  // Clearing one source must also take its records out of the overall list, while the built-in
  // levels and the lobby keep their order.
  r.Clear(Source::LocalWorkshop);
  EXPECT_EQ(Folders(r.Items()), (std::vector<std::string>{"builtin:0", "builtin:1", "builtin:2", "builtinlobby:0"}));
  EXPECT_TRUE(r.BySource(Source::LocalWorkshop).empty());

  r.AddItem(Source::LocalWorkshop, local);
  r.RemoveItem(Source::BuiltIn, local);  // the source given does not matter
  // Removing null is allowed and does nothing, so the result of a failed look-up can be passed
  // straight on.
  r.RemoveItem(Source::BuiltIn, nullptr);
  EXPECT_EQ(r.GetItem("lvl:A"), nullptr);
  EXPECT_TRUE(r.BySource(Source::LocalWorkshop).empty());
  r.RemoveItem(Source::BuiltIn, r.GetItem("builtin:1"));  // a reference held by the list itself
  EXPECT_EQ(Folders(r.BySource(Source::BuiltIn)), (std::vector<std::string>{"builtin:0", "builtin:2"}));
  EXPECT_EQ(r.GetItem("builtin:"), nullptr) << "folders compare exactly";
  EXPECT_EQ(r.GetItem("BUILTIN:0"), nullptr);
}

// ---- Reading folders ------------------------------------------------------------------------------

TEST_F(RepositoryTest, LocalLevelsListCurrentLevelsAndLobbiesAndSkipTheRest) {
  // The tests below rely on the folders this puts behind "lvl:": Castle is a current level,
  // Harbour a lobby, OldLevel has the old format, Broken has an unreadable record, and
  // HeadInLevels is a model part.
  Seed("lvl");
  repo.LoadBuiltinLevels(false);
  repo.ReloadLocalLevels();
  const auto& local = repo.levelRepo.BySource(Source::LocalWorkshop);
  std::vector<std::string> folders = Folders(local);
  // Sorted first, because the order in which a directory lists its entries is not fixed.
  std::sort(folders.begin(), folders.end());
  EXPECT_EQ(folders, (std::vector<std::string>{"lvl:Castle", "lvl:Harbour"}))
      << "an old-format level and an unreadable record are not listed";
  EXPECT_EQ(repo.levelRepo.GetItem("lvl:Castle")->ItemType(), Type::LevelV1);
  EXPECT_EQ(repo.levelRepo.GetItem("lvl:Harbour")->ItemType(), Type::Lobby);
  // A model part found among the levels still goes to its own repository.
  ASSERT_NE(repo.GetPartRepository(Type::ModelHead)->GetItem("lvl:HeadInLevels"), nullptr);

  // Reading again keeps the built-in levels first and in order, and lists each level once.
  repo.ReloadLocalLevels();
  // Ten built-in levels and the two local ones. A reload that added without clearing or replacing
  // would count more.
  EXPECT_EQ(repo.levelRepo.Count(), 12u);
  EXPECT_EQ(repo.levelRepo.Items()[3]->folder, "builtin:3");
  EXPECT_EQ(repo.levelRepo.BySource(Source::LocalWorkshop).size(), 2u);
}

TEST_F(RepositoryTest, LevelsAndLobbiesAreFiledOnlyFromTheirSources) {
  Seed("lvl");
  // The item's type and the source must agree. A level is filed from the local folder or a
  // subscription, a lobby from the local folder or the lobby subscriptions, and a mismatch is
  // dropped without being listed anywhere else.
  struct Case {
    Source source;
    const char* folder;
    bool listed;
  } cases[] = {
      {Source::LocalWorkshop, "lvl:Castle", true},        {Source::Subscription, "lvl:Castle", true},
      {Source::BuiltIn, "lvl:Castle", false},             {Source::SubscriptionLobbies, "lvl:Castle", false},
      {Source::LocalWorkshop, "lvl:Harbour", true},       {Source::SubscriptionLobbies, "lvl:Harbour", true},
      {Source::Subscription, "lvl:Harbour", false},       {Source::BuiltInLobbies, "lvl:Harbour", false},
      {Source::LocalWorkshop, "lvl:OldLevel", false},     {Source::LocalWorkshop, "lvl:Broken", false},
      {Source::LocalWorkshop, "lvl:NoSuchFolder", false},
  };
  for (const Case& c : cases) {
    // A new repository for each case, since a record left by an earlier one would stay in the list
    // of its first source and spoil the count.
    WorkshopRepository fresh;
    fresh.ReadFolder(c.source, c.folder);
    EXPECT_EQ(fresh.levelRepo.BySource(c.source).size(), c.listed ? 1u : 0u)
        << c.folder << " from source " << static_cast<int>(c.source);
  }
}

TEST_F(RepositoryTest, ModelPartsGoToTheRepositoryOfTheirType) {
  Seed("mdl");
  repo.ReloadLocalModels();
  EXPECT_EQ(Titles(repo.GetPartRepository(Type::ModelHead)->BySource(Source::LocalWorkshop)), (std::vector<std::string>{"Top hat"}));
  EXPECT_EQ(Titles(repo.GetPartRepository(Type::ModelFull)->BySource(Source::LocalWorkshop)), (std::vector<std::string>{"Robot"}));
  EXPECT_TRUE(repo.GetPartRepository(Type::ModelUpperBody)->Items().empty());
  // A type that is no model part gives null here, so callers must check the result before they use
  // it.
  EXPECT_EQ(repo.GetPartRepository(Type::Lobby), nullptr);
  // Built-in parts are filed by their type and survive a reload of the local ones.
  auto builtin = std::make_shared<RagdollModelMetadata>();
  builtin->folder = "builtin:FloppetHardHat";
  builtin->SetItemType(Type::ModelHead);
  // The null entry has to be skipped when the built-in models are filed.
  repo.builtinModels = {nullptr, builtin};
  repo.LoadBuiltinModels();
  repo.ReloadLocalModels();
  // The first reload had put the local hat in the list before the built-in one. The second clears
  // only local records and appends them again, which is how the built-in part comes to be first.
  EXPECT_EQ(repo.GetPartRepository(Type::ModelHead)->Items().front(), builtin);
  EXPECT_EQ(repo.GetPartRepository(Type::ModelHead)->Count(), 2u);
}

TEST_F(RepositoryTest, AMissingLevelFolderIsLoggedMissingModelAndPresetFoldersAreNot) {
  repo.ReloadLocalModels();
  repo.ReloadLocalPresets();
  // The empty text matches any message, so this demands that no error at all was logged. It has to
  // come before the level reload, which does log one.
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "")) << "a fresh install starts quietly";
  repo.ReloadLocalLevels();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Levels"));
}

TEST_F(RepositoryTest, TheLevelLoaderFindsListedLevelsAndUnlistedLevelFolders) {
  Seed("lvl");
  FileTools::WriteAllText("lvl:Castle/data", "bundle");
  FileTools::WriteAllText("lvl:Bare/data", "bundle");
  repo.ReloadLocalLevels();
  EXPECT_EQ(repo.levelRepo.FindOrReadLevel("lvl:Castle"), repo.levelRepo.GetItem("lvl:Castle"));
  // Only a data file was written for this folder, no metadata. The loader still gets a record with
  // its folder filled in, which is enough to open the bundle.
  auto bare = repo.levelRepo.FindOrReadLevel("lvl:Bare");
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->folder, "lvl:Bare");
  EXPECT_EQ(repo.levelRepo.GetItem("lvl:Bare"), nullptr) << "reading for the loader lists nothing";
  EXPECT_EQ(repo.levelRepo.FindOrReadLevel("lvl:Harbour"), repo.levelRepo.GetItem("lvl:Harbour"));
  EXPECT_EQ(repo.levelRepo.FindOrReadLevel("lvl:OldLevel"), nullptr) << "no bundle";
  EXPECT_EQ(repo.levelRepo.FindOrReadLevel(""), nullptr);
}

// ---- Built-in levels and lobbies -----------------------------------------------------------------

TEST_F(RepositoryTest, BuiltInLevelsAnswerByNumberAndKeepTheirPlaceWhenReloaded) {
  repo.LoadBuiltinLevels(false);
  std::shared_ptr<WorkshopLevelMetadata> got;
  bool called = false;
  // The answer arrives through a callback, and checking the flag right after the call shows that
  // it runs before GetLevel returns.
  repo.levelRepo.GetLevel(3, [&](std::shared_ptr<WorkshopLevelMetadata> l) {
    got = std::move(l);
    called = true;
  });
  ASSERT_TRUE(called);
  auto climb = std::dynamic_pointer_cast<BuiltinLevelMetadata>(got);
  ASSERT_NE(climb, nullptr);
  EXPECT_EQ(climb->internalName, "Climb");
  EXPECT_EQ(climb->title, "Climb");
  EXPECT_EQ(climb->folder, "builtin:3");
  EXPECT_EQ(climb->workshopId, 3u);
  EXPECT_EQ(climb->ItemType(), Type::Level);
  EXPECT_EQ(climb->ThumbPath(), "res:LevelImages/Climb");
  called = false;
  // An unknown number still calls back, with null. The flag was reset above so that a null answer
  // can be told from no answer.
  repo.levelRepo.GetLevel(42, [&](std::shared_ptr<WorkshopLevelMetadata> l) {
    got = std::move(l);
    called = true;
  });
  EXPECT_TRUE(called);
  EXPECT_EQ(got, nullptr);

  EXPECT_EQ(repo.levelRepo.BySource(Source::BuiltInLobbies).size(), 0u) << "lobbies only when asked for";
  LocalizationManager::SetCurrentLanguage("French");
  // Loading again under another language replaces each level by its folder, so the list stays at
  // ten and the titles change where they stand.
  repo.LoadBuiltinLevels(false);
  repo.LoadBuiltinLevels(true);
  EXPECT_EQ(repo.levelRepo.BySource(Source::BuiltIn).size(), 10u);
  EXPECT_EQ(repo.levelRepo.Items()[3]->title, "Escalade") << "a reload translates again, in place";
  EXPECT_EQ(Titles(repo.levelRepo.BySource(Source::BuiltInLobbies)),
            (std::vector<std::string>{"Salon atelier", "Salon", "Salon d'hiver"}));
  auto lobby = repo.levelRepo.GetItem("builtinlobby:2");
  ASSERT_NE(lobby, nullptr);
  EXPECT_EQ(lobby->ItemType(), Type::Lobby);
  EXPECT_EQ(lobby->ThumbPath(), "res:LobbyImages/Xmas");
}

TEST_F(RepositoryTest, LobbyNumbersOutsideTheTableFallBackToLobbyZero) {
  // Only 0, 1 and 2 have entries. The numbers 3 and 127 test the gap after the table and 1000000 a
  // number far outside it; all three must give the entry for lobby 0 instead of reading past the
  // table.
  struct Case {
    uint64_t id;
    const char* file;
    const char* name;
  } cases[] = {{0, "WorkshopLobby", "Workshop lobby"}, {1, "Lobby", "Lobby"}, {2, "Xmas", "Winter lobby"},
               {3, "WorkshopLobby", "Workshop lobby"}, {127, "WorkshopLobby", "Workshop lobby"},
               {1000000, "WorkshopLobby", "Workshop lobby"}};
  for (const Case& c : cases) {
    EXPECT_EQ(WorkshopRepository::GetLobbyFilename(c.id), c.file) << c.id;
    EXPECT_EQ(WorkshopRepository::GetLobbyName(c.id), c.name) << c.id;
  }
}

TEST_F(RepositoryTest, LobbyTitleComesFromTheBuiltInTableOrTheSubscribedLobbies) {
  // The option is set before each call because SetLobbyTitle does more than return a title: it
  // keeps the chosen lobby if it can name it and otherwise sets the option back to 0.
  Options::SetMultiplayerLobbyLevel(1);
  EXPECT_EQ(repo.SetLobbyTitle(1), "Lobby");
  EXPECT_EQ(Options::multiplayerLobbyLevel(), 1u);

  auto subscribed = Level("ws:5000", "Pirate cove");
  // The lobby is found by this number, not by its folder text.
  subscribed->workshopId = 5000;
  repo.levelRepo.AddItem(Source::SubscriptionLobbies, subscribed);
  Options::SetMultiplayerLobbyLevel(5000);
  EXPECT_EQ(repo.SetLobbyTitle(5000), "Pirate cove");
  EXPECT_EQ(Options::multiplayerLobbyLevel(), 5000u);

  for (uint64_t unknown : {uint64_t{4000}, uint64_t{3}, uint64_t{127}}) {
    // Set again in every round, as the previous one has left 0 behind and the fallback would
    // otherwise go unnoticed.
    Options::SetMultiplayerLobbyLevel(unknown);
    EXPECT_EQ(repo.SetLobbyTitle(unknown), "Workshop lobby") << unknown;
    EXPECT_EQ(Options::multiplayerLobbyLevel(), 0u) << "hosting goes back to lobby 0 after " << unknown;
  }
}

// ---- Presets -------------------------------------------------------------------------------------

class PresetTest : public RepositoryTest {
 protected:
  // Loads the skins on every call, so SaveNew also works in tests that have not touched the skin
  // before.
  std::shared_ptr<RagdollPresetMetadata> Skin() {
    repo.presetRepo.LoadSkins();
    return repo.presetRepo.GetPlayerSkin(0);
  }
  // The null third argument asks for a new preset instead of replacing one. In an empty root the
  // first call therefore creates pr:Presets/0, the next pr:Presets/1, and the tests below use
  // those numbers directly.
  std::shared_ptr<RagdollPresetMetadata> SaveNew(const std::string& title) {
    return repo.presetRepo.SaveSkinAsPreset(0, *Skin(), nullptr, title, "");
  }
  bool Exists(const std::string& path) { return FileTools::TestExists(path); }
  // The marker keeps a missing file apart from an empty one, and a failed comparison then shows
  // which of them it was.
  std::string Text(const std::string& path) { return FileTools::ReadAllText(path).value_or("<missing>"); }
};

TEST_F(PresetTest, NewPresetsTakeTheLowestFreeNumberAndStopAtAHundred) {
  for (int i = 0; i < 5; ++i) EXPECT_EQ(SaveNew("p" + std::to_string(i))->folder, "pr:Presets/" + std::to_string(i));
  // Leaves a gap at 2 between 0, 1, 3 and 4. The next number must fill that gap and not continue
  // at 5.
  repo.presetRepo.DeletePreset(repo.presetRepo.GetItem("pr:Presets/2"));
  EXPECT_EQ(repo.presetRepo.GenerateNewPresetPath(), "pr:Presets/2");
  // The same from what is stored: the deleted preset's record is gone from its folder.
  WorkshopRepository reread;
  reread.ReloadLocalPresets();
  EXPECT_EQ(reread.presetRepo.BySource(Source::LocalWorkshop).size(), 4u);
  // A repository that has only read the storage must find the same gap, or a restart would change
  // the number given to the next preset.
  EXPECT_EQ(reread.presetRepo.GenerateNewPresetPath(), "pr:Presets/2");
  EXPECT_EQ(SaveNew("again")->folder, "pr:Presets/2");

  while (repo.presetRepo.BySource(Source::LocalWorkshop).size() < 100) SaveNew("more");
  EXPECT_EQ(repo.presetRepo.GetItem("pr:Presets/99")->title, "more");
  // Written out instead of EXPECT_THROW, because the text of the exception is checked as well.
  try {
    SaveNew("one too many");
    ADD_FAILURE() << "no error";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Too many presets!");
  }
  // The failed save must not leave a record behind.
  EXPECT_EQ(repo.presetRepo.BySource(Source::LocalWorkshop).size(), 100u);
}

TEST_F(PresetTest, SavingOverAPresetKeepsItsFolderIdAndPlace) {
  SaveNew("first");
  auto old = SaveNew("second");
  SaveNew("third");
  // Set only on the record in memory. The save has to take the number over from the preset being
  // replaced, since the skin that supplies the looks does not carry it.
  old->workshopId = 777;
  auto skin = Skin();
  skin->title = "ignored";
  // The title and description come from the arguments, so the skin's own title has no effect.
  // Passing the old preset makes the save reuse its folder, its number and its place between the
  // other two.
  auto saved = repo.presetRepo.SaveSkinAsPreset(0, *skin, old.get(), "second again", "described");
  EXPECT_EQ(saved->folder, "pr:Presets/1");
  EXPECT_EQ(saved->workshopId, 777u);
  EXPECT_EQ(Titles(repo.presetRepo.BySource(Source::LocalWorkshop)), (std::vector<std::string>{"first", "second again", "third"}));
  EXPECT_EQ(PresetRepository::GetSkinPresetReference(0), "pr:Presets/1");
  // Read back from storage, which shows that the save wrote the file and did not just change the
  // list.
  auto stored = WorkshopItemMetadata::Load<RagdollPresetMetadata>("pr:Presets/1");
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->title, "second again");
  EXPECT_EQ(stored->description, "described");
  EXPECT_NE(saved, skin) << "the preset is a copy, not the skin record";
}

TEST_F(PresetTest, ResetBringsBackTheStoredSkinOrTheDefaultOne) {
  Seed("pr");
  auto skin = Skin();
  EXPECT_EQ(skin->title, "My skin");
  // Both changes are made to the loaded record and never saved, so the reset has to discard them
  // and read the stored skin again.
  skin->main->modelPath = "builtin:Changed";
  skin->title = "unsaved";
  repo.presetRepo.ResetPresets();
  auto back = repo.presetRepo.GetPlayerSkin(0);
  EXPECT_EQ(back->title, "My skin");
  EXPECT_EQ(back->main->modelPath, "builtin:FloppetDefaultBody");
  EXPECT_EQ(back->head->modelPath, "builtin:FloppetNoHat");

  // With nothing stored, the same reset has to build the default skin and still give it the folder
  // that later saves go to.
  std::filesystem::remove_all(Root() / "MainCharacter");
  repo.presetRepo.ResetPresets();
  auto fresh = repo.presetRepo.GetPlayerSkin(0);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->folder, "pr:MainCharacter");
  EXPECT_EQ(fresh->main->modelPath, "builtin:FloppetDefaultBody");
  EXPECT_EQ(fresh->head->modelPath, "builtin:FloppetHardHat");
  EXPECT_EQ(fresh->upperBody, nullptr);
  EXPECT_EQ(fresh->lowerBody, nullptr);
  // The player's skin is filed under the built-in source. Two resets must replace that one record
  // and not add another.
  EXPECT_EQ(repo.presetRepo.BySource(Source::BuiltIn).size(), 1u) << "one skin record";
}

TEST_F(PresetTest, WearingAPresetCopiesItAndItsTexturesIntoTheSkin) {
  auto preset = SaveNew("look");
  // Changed after the preset was saved, so the cap is only in this record. The skin must be filled
  // from the record passed in, not from the preset's file.
  preset->head = std::make_shared<RagdollPresetPartMetadata>();
  preset->head->modelPath = "builtin:FloppetCap";
  FileTools::WriteAllText("pr:Presets/0/ModelHead.png", "cap paint");
  // The preset has no lower body, so this leftover must be deleted, or the new look would keep a
  // texture from the old one.
  FileTools::WriteAllText("pr:MainCharacter/ModelLowerBody.png", "old legs");
  repo.presetRepo.SelectSkinPreset(0, *preset);
  auto skin = repo.presetRepo.GetPlayerSkin(0);
  EXPECT_EQ(skin->folder, "pr:MainCharacter");
  EXPECT_EQ(skin->title, "look");
  EXPECT_EQ(skin->head->modelPath, "builtin:FloppetCap");
  EXPECT_NE(skin->head, preset->head) << "parts are copied";
  EXPECT_EQ(Text("pr:MainCharacter/ModelHead.png"), "cap paint");
  EXPECT_FALSE(Exists("pr:MainCharacter/ModelLowerBody.png")) << "no lower part: its old texture goes";
  EXPECT_EQ(PresetRepository::GetSkinPresetReference(0), "pr:Presets/0");
  // Wearing a preset also saves the skin, so the look survives a restart.
  EXPECT_EQ(WorkshopItemMetadata::Load<RagdollPresetMetadata>("pr:MainCharacter")->head->modelPath, "builtin:FloppetCap");
}

TEST_F(PresetTest, PartTextureCopies) {
  // Each row gives the state of the source part and what must become of a texture already in the
  // target. Only a part with a model, a source file and no request to drop the texture leads to a
  // copy; in the other rows the old target file is deleted.
  struct Case {
    const char* name;
    const char* modelPath;  // nullptr: no such part
    bool suppress;
    bool sourceFile;
    const char* expected;  // nullptr: the target is deleted
  } cases[] = {
      {"copied", "builtin:Hat", false, true, "painted"},
      {"missing source", "builtin:Hat", false, false, nullptr},
      {"no part", nullptr, false, true, nullptr},
      {"no model", "", false, true, nullptr},
      {"texture dropped", "builtin:Hat", true, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RagdollPresetMetadata preset;
    preset.folder = "pr:Source";
    if (c.modelPath) {
      preset.head = std::make_shared<RagdollPresetPartMetadata>();
      preset.head->modelPath = c.modelPath;
      preset.head->suppressCustomTexture = c.suppress;
    }
    // An earlier row may have left a source file, which would turn the "missing source" row into a
    // normal copy.
    FileTools::DeleteFile("pr:Source/ModelHead.png");
    if (c.sourceFile) FileTools::WriteAllText("pr:Source/ModelHead.png", "painted");
    // The target always starts with other content, so a copy, a deletion and doing nothing can be
    // told apart.
    FileTools::WriteAllText("pr:Target/ModelHead.png", "old");
    PresetRepository::CopyPartTexture(preset, Type::ModelHead, "pr:Target");
    if (c.expected) {
      EXPECT_EQ(Text("pr:Target/ModelHead.png"), c.expected);
    } else {
      EXPECT_FALSE(Exists("pr:Target/ModelHead.png"));
    }
    if (preset.head) {
      // The request to drop a texture applies to one copy. If it stayed set, the next copy of the
      // same preset would drop the texture again.
      EXPECT_FALSE(preset.head->suppressCustomTexture) << "the mark is used up";
    }
  }
  // Onto itself: the file stays as it is.
  RagdollPresetMetadata self;
  // Source and target are the same file. Clearing the target before copying would destroy the only
  // copy.
  self.folder = "pr:Target";
  self.head = std::make_shared<RagdollPresetPartMetadata>();
  self.head->modelPath = "builtin:Hat";
  FileTools::WriteAllText("pr:Target/ModelHead.png", "mine");
  PresetRepository::CopyPartTexture(self, Type::ModelHead, "pr:Target");
  EXPECT_EQ(Text("pr:Target/ModelHead.png"), "mine");
}

TEST_F(PresetTest, APresetWithoutFolderNeverReadsOrDeletesThroughAnEmptyPath) {
  // A skin received from another player has no folder: wearing it clears the old paint and
  // reads nothing; deleting it touches no file.
  auto remote = PresetRepository::CreateDefaultSkin();
  EXPECT_TRUE(remote->folder.empty());
  FileTools::WriteAllText("pr:MainCharacter/ModelFull.png", "old paint");
  // A bystander directly under the root. If the file name were simply appended to an empty folder,
  // the deletion could end up aiming at a file that belongs to no preset.
  FileTools::WriteAllText("pr:metadata.json", "not a preset's");
  repo.presetRepo.SelectSkinPreset(0, *remote);
  EXPECT_FALSE(Exists("pr:MainCharacter/ModelFull.png"));
  // The list accepts a record with an empty folder, and DeletePreset must still take it out again
  // although there is no file to delete.
  repo.presetRepo.AddItem(Source::LocalWorkshop, remote);
  repo.presetRepo.DeletePreset(remote);
  EXPECT_EQ(repo.presetRepo.BySource(Source::LocalWorkshop).size(), 0u);
  EXPECT_EQ(Text("pr:metadata.json"), "not a preset's");
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "")) << "no refused path was tried";
}

TEST_F(PresetTest, DeletingAPresetRemovesItsFilesButNotItsFolder) {
  auto preset = SaveNew("gone");
  // Everything a preset may own, plus one file it does not. As notes.txt has to survive, the
  // deletion must name its files one by one and cannot remove the whole folder.
  for (const char* f : {"thumbnail.png", "ModelFull.png", "ModelHead.png", "ModelUpperBody.png", "ModelLowerBody.png", "notes.txt"})
    FileTools::WriteAllText(std::string("pr:Presets/0/") + f, "x");
  repo.presetRepo.DeletePreset(preset);
  for (const char* f : {"metadata.json", "thumbnail.png", "ModelFull.png", "ModelHead.png", "ModelUpperBody.png", "ModelLowerBody.png"})
    EXPECT_FALSE(Exists(std::string("pr:Presets/0/") + f)) << f;
  EXPECT_TRUE(Exists("pr:Presets/0/notes.txt"));
  EXPECT_EQ(repo.presetRepo.GetItem("pr:Presets/0"), nullptr);
}

TEST_F(PresetTest, TheLegacySkinTextureMovesIntoANewPreset) {
  // Takes number 0, so the migrated skin has to choose the next free number instead of overwriting
  // this preset.
  SaveNew("existing");
  FileTools::WriteAllText("pr:characterTexture0.png", "old skin pixels");
  repo.presetRepo.MigrateLegacySkin();
  auto legacy = repo.presetRepo.GetItem("pr:Presets/1");
  ASSERT_NE(legacy, nullptr);
  EXPECT_EQ(legacy->title, "Legacy");
  EXPECT_EQ(legacy->ItemType(), Type::RagdollPreset);
  EXPECT_EQ(legacy->main->modelPath, "builtin:LegacyBody");
  EXPECT_EQ(repo.presetRepo.BySource(Source::LocalWorkshop).back(), legacy);
  EXPECT_EQ(Text("pr:Presets/1/ModelFull.png"), "old skin pixels");
  // The old file is what triggers the migration, so it must go once the copy exists. Otherwise
  // each start would create another "Legacy" preset, as the second call below would show.
  EXPECT_FALSE(Exists("pr:characterTexture0.png"));
  EXPECT_EQ(WorkshopItemMetadata::Load<RagdollPresetMetadata>("pr:Presets/1")->title, "Legacy");
  // Nothing left to migrate on the next start.
  repo.presetRepo.MigrateLegacySkin();
  EXPECT_EQ(repo.presetRepo.BySource(Source::LocalWorkshop).size(), 2u);
}

TEST_F(PresetTest, AnOldSkinThatCouldNotBeCopiedIsKept) {
  SaveNew("existing");
  FileTools::WriteAllText("pr:characterTexture0.png", "old skin pixels");
  // Something already stands where the copy must go (a folder of that name): the copy fails.
  std::filesystem::create_directories(Root() / "Presets" / "1" / "ModelFull.png");
  // The file inside keeps the folder from being empty, so it can be neither removed nor
  // overwritten as if it were a plain file.
  WriteFile(Root() / "Presets" / "1" / "ModelFull.png" / "keep", "x");
  // The old texture may be deleted only after the copy is known to have succeeded.
  repo.presetRepo.MigrateLegacySkin();
  EXPECT_EQ(Text("pr:characterTexture0.png"), "old skin pixels") << "the only copy of the player's paint stays";
}

TEST_F(PresetTest, WithEveryPresetFolderTakenTheMigrationWaitsAndStartUpGoesOn) {
  while (repo.presetRepo.BySource(Source::LocalWorkshop).size() < 100) SaveNew("full");
  FileTools::WriteAllText("pr:characterTexture0.png", "old skin pixels");
  // SaveNew reports the same shortage with an exception. Here it must end as a logged warning,
  // because the migration runs during start-up and an escaping exception would stop it.
  EXPECT_NO_THROW(repo.presetRepo.MigrateLegacySkin());
  EXPECT_EQ(Text("pr:characterTexture0.png"), "old skin pixels") << "kept for a later start";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Too many presets!"));
}

// ---- Start-up ------------------------------------------------------------------------------------

TEST_F(PresetTest, StartUpFillsTheListsAndMigrates) {
  Seed("lvl");
  Seed("mdl");
  Seed("pr");
  FileTools::WriteAllText("pr:characterTexture0.png", "old skin pixels");
  // Stored before Initialize so that number 0 is taken. The presets have to be read before the
  // migration picks a number, or the old skin would land in this folder.
  FileTools::WriteAllText("pr:Presets/0/metadata.json",
                          R"({"type":"RagdollPreset","title":"Saved look","main":{"modelPath":"builtin:FloppetDefaultBody"}})");
  repo.Initialize();
  EXPECT_EQ(WorkshopRepository::instance, &repo);
  EXPECT_EQ(repo.levelRepo.BySource(Source::BuiltIn).size(), 10u);
  EXPECT_TRUE(repo.levelRepo.BySource(Source::LocalWorkshop).empty()) << "local levels are read when the browser asks";
  EXPECT_EQ(repo.GetPartRepository(Type::ModelFull)->BySource(Source::LocalWorkshop).size(), 1u);
  EXPECT_EQ(repo.presetRepo.GetPlayerSkin(0)->title, "My skin");
  EXPECT_EQ(Titles(repo.presetRepo.BySource(Source::LocalWorkshop)), (std::vector<std::string>{"Saved look", "Legacy"}));
  auto legacy = repo.presetRepo.GetItem("pr:Presets/1");
  ASSERT_NE(legacy, nullptr) << "the migration took the next free number";
  EXPECT_EQ(legacy->title, "Legacy");
  // Clears the static pointer that Initialize set to this repository, which must not be used once
  // the test's repository is gone.
  repo.OnDestroyed();
  EXPECT_EQ(WorkshopRepository::instance, nullptr);
}

TEST_F(RepositoryTest, StartUpPointsTheModelFolderAtTheStoredRoot) {
  const std::filesystem::path custom = temp.Path() / "MyParts";
  // Has to be set before Initialize, which reads it to decide where the model folder is. The parts
  // are then expected in the Models directory below this root.
  SavePrefs::SetString("WorkshopRoot", custom.string());
  WriteFile(custom / "Models" / "Cape" / "metadata.json", R"({"type":"ModelUpperBody","title":"Cape"})");
  repo.Initialize();
  EXPECT_EQ(Titles(repo.GetPartRepository(Type::ModelUpperBody)->Items()), (std::vector<std::string>{"Cape"}));
  repo.OnDestroyed();
}

// The campaign levels the game lists are those of the game root's level list that open.
std::vector<std::string> GameRootLevels() {
  std::vector<std::string> out;
  // A missing or unreadable template leads to an empty list instead of a crash: each step below
  // tests the result of the one before it. The caller's check for 11 entries then reports the
  // problem.
  const auto text = engine::Resources::LoadText("templates/GameRoot.json");
  const auto doc = text ? engine::JsonValue::Parse(*text) : std::nullopt;
  const engine::JsonValue* objects = doc ? doc->Find("objects") : nullptr;
  if (!objects || objects->Items().empty()) return out;
  const engine::JsonValue* components = objects->Items().front().Find("components");
  // Only the first object in the template is searched. Without a component list the loop runs over
  // an empty temporary vector, which the range-based for keeps alive until it ends.
  for (const engine::JsonValue& c : components ? components->Items() : std::vector<engine::JsonValue>{}) {
    const engine::JsonValue* type = c.Find("type");
    const engine::JsonValue* fields = c.Find("fields");
    const engine::JsonValue* levels = fields ? fields->Find("levels") : nullptr;
    if (!type || !type->AsString() || *type->AsString() != "Game" || !levels) continue;
    // An entry that is not text is added as an empty string and not skipped, because the position
    // in the list is the level's number and the later entries would otherwise shift.
    for (const engine::JsonValue& l : levels->Items()) out.push_back(l.AsString() ? *l.AsString() : std::string());
  }
  return out;
}

TEST_F(RepositoryTest, EveryBuiltInLevelAndLobbyHasAPackagedPicture) {
  engine::Engine engine;
  QovResources::EnsureInstance();
  Game game;
  game.levels = GameRootLevels();
  ASSERT_EQ(game.levels.size(), 11u) << "the campaign's ten levels and the scene after them";
  // The hook holds a reference to the local game. It is static and would outlive that object, so
  // it is cleared again right after the one load that needs it.
  WorkshopRepository::builtinLevelOpens = [&](uint64_t n) { return game.LevelOpens(n); };
  repo.LoadBuiltinLevels(false);
  WorkshopRepository::builtinLevelOpens = nullptr;
  size_t listed = 0;
  // Adds 1 for each of the ten campaign numbers that opens. The eleventh entry is the scene after
  // the campaign and is not counted.
  for (uint64_t n = 0; n < 10; ++n) listed += game.LevelOpens(n);
  // Without this the test could pass with no level listed and check nothing but the lobbies.
  ASSERT_GT(listed, 0u);
  repo.LoadBuiltinLevels(true);
  // The second load adds the three built-in lobbies to the levels that opened.
  ASSERT_EQ(repo.levelRepo.Count(), listed + 3);
  for (const auto& level : repo.levelRepo.Items()) {
    auto texture = level->ThumbnailTexture();
    ASSERT_NE(texture, nullptr) << level->ThumbPath();
    // Pictures must be wider than they are high, which also rules out a square placeholder.
    EXPECT_GT(texture->Width(), texture->Height()) << level->ThumbPath();
    // Gives back the reference taken by ThumbnailTexture, once per level, so that no texture stays
    // held after its check.
    level->ReleaseThumbnailReference();
  }
}

TEST_F(RepositoryTest, CatalogueLobbyNumbersStartRightAfterTheBuiltInRange) {
  // 0..127 are reserved for built-in lobbies; 128 is already a catalogue number.
  auto first = Level("ws:128", "Tide pool");
  // The first number past the reserved range. If the limit were off by one, 128 would be treated
  // as an unknown built-in lobby, the title would be "Workshop lobby" and the option would fall
  // back to 0.
  first->workshopId = 128;
  repo.levelRepo.AddItem(Source::SubscriptionLobbies, first);
  Options::SetMultiplayerLobbyLevel(128);
  EXPECT_EQ(repo.SetLobbyTitle(128), "Tide pool");
  EXPECT_EQ(Options::multiplayerLobbyLevel(), 128u);
}

}  // namespace
}  // namespace floppet_test
