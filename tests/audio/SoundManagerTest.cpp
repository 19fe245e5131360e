// The sound manager: activation binds and levels the scope's emitters from the stored state, the
// scope's file round trip, authoring precedence (own file, main file, template), Save routing,
// refused scene names and unwritable folders, and solo.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "audio/AudioTypes.h"
#include "audio/FloppetAudio.h"
#include "audio/Grain.h"
#include "audio/SoundLibrarySample.h"
#include "audio/SoundManager.h"
#include "audio/SoundManagerTemplate.h"
#include "engine/audio/AudioTypes.h"
#include "engine/platform/FileStorage.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "tests/audio/AudioFixture.h"
#include "tests/support/TempFolder.h"

using namespace audiotest;
namespace fs = std::filesystem;

namespace {

// The fixed fields differ from the defaults on purpose: 12 against a default distance of 30, and
// 0.25 against a default near spread of 0.5. A test can therefore tell an applied record from an
// untouched emitter.
SoundState Record(const std::string& id, const std::string& sample, float volume, float pitch) {
  SoundState r;
  r.id = id;
  r.sample = sample;
  r.volume = volume;
  r.pitch = pitch;
  r.maxDistance = 12;
  r.falloffStart = 2;
  r.spreadNear = 0.25f;
  return r;
}

// Runs each test in a temporary assets folder and in a scene called "Yard". The level scope's file
// is named after the scene, so it is Audio/YardSounds.txt here, while the main scope uses
// Audio/MainSounds.txt.
class Manager : public AudioScene {
 protected:
  void SetUp() override {
    AudioScene::SetUp();
    engine::RegisterAudioTypes();
    RegisterAudioGameTypes();
    oldRoot = engine::Resources::AssetsRoot();
    engine::Resources::SetAssetsRoot(assets.Path());
    scene.ReplaceScene("Yard");
    AudioScene::SetUp();  // the pool and routing again, in the new scene
  }
  void TearDown() override { engine::Resources::SetAssetsRoot(oldRoot); }

  /// A template object (inactive, as in a scene) with records and one embedded sample "hum".
  SoundManagerTemplate& MakeTemplate(std::vector<SoundState> sounds, std::vector<GrainState> grains = {}) {
    engine::Object& o = scene.CreateObject("StoredSounds");
    o.SetActive(false);
    auto& t = o.AddComponent<SoundManagerTemplate>();
    t.sounds.sounds = std::move(sounds);
    t.sounds.grains = std::move(grains);
    engine::Object& s = scene.CreateObject("hum", &o);
    s.AddComponent<SoundLibrarySample>().clips = {Tone("hum", 300, 0.5f)};
    return t;
  }
  /// A manager of `type` over emitters named by "group:name".
  SoundManager& MakeManager(SoundManagerType type, SoundManagerTemplate* stored, std::vector<std::string> emitters) {
    // Everything is set up while the object is inactive, because activation is the moment the
    // manager looks at its type, its stored state and its emitters. Activated earlier, it would
    // find no emitters to bind.
    engine::Object& o = scene.CreateObject("SoundManager");
    o.SetActive(false);
    auto& m = o.AddComponent<SoundManager>();
    m.type = type;
    m.storedState = stored;
    for (const std::string& full : emitters) {
      // "Door:Hinge" makes a child object "Hinge" in group "Door". Entries need the colon: without
      // one, find gives npos and both the name and the group become the whole text.
      const auto colon = full.find(':');
      engine::Object& e = scene.CreateObject(full.substr(colon + 1), &o);
      // rfind with position 0 is a starts-with test, so a group beginning with "Grain" gets the
      // grain emitter and the rest get plain ones.
      Sound2* s = full.rfind("Grain", 0) == 0 ? &e.AddComponent<FloppetAPI::Grain>() : &e.AddComponent<Sound2>();
      s->group = full.substr(0, colon);
    }
    o.SetActive(true);
    return m;
  }
  // Emitters are counted in the order MakeManager listed them, inactive ones included. An index
  // past the end throws instead of reading beyond the list.
  static Sound2& Emitter(SoundManager& m, int index) {
    return *m.GetObject().GetComponentsInChildren<Sound2>(true).at(static_cast<size_t>(index));
  }
  void WriteFile(const std::string& name, const std::string& text) {
    fs::create_directories(assets.Path() / "Audio");
    // The stream is a temporary, so the file is flushed and closed by the end of this statement
    // and can be read straight away.
    std::ofstream(assets.Path() / "Audio" / (name + "Sounds.txt")) << text;
  }
  std::optional<SoundManagerState> File(const std::string& name) {
    return SoundManager::ReadJson(assets.Path() / "Audio" / (name + "Sounds.txt"));
  }

  floppet_test::TempFolder assets;
  fs::path oldRoot;
};

}  // namespace

// Binding goes by "group:name". Door:Latch has no record and Grain:Gravel names an unknown sample,
// so the test separates three outcomes: bound and levelled, untouched, and levelled but unbound.
TEST_F(Manager, ActivationBindsAndLevelsEveryEmitterByFullName) {
  GrainState g;
  g.id = "Grain:Gravel";
  g.slowVolume = 0.3f;
  g.frequency = 12;
  // Gravel needs two records under one id: the general one for its volume and the grain one for
  // the settings that only a grain emitter has.
  auto& t = MakeTemplate({Record("Door:Hinge", "hum", 0.6f, 1.2f), Record("Grain:Gravel", "nowhere", 0.4f, 1)}, {g});
  SoundManager& m = MakeManager(SoundManagerType::Level, &t, {"Door:Hinge", "Door:Latch", "Grain:Gravel"});
  // Activation also puts the manager into the static slot of its type.
  EXPECT_EQ(SoundManager::level.Get(), &m);
  Sound2& hinge = Emitter(m, 0);
  ASSERT_TRUE(hinge.soundSample) << "bound to the template's embedded sample";
  EXPECT_EQ(hinge.soundSample->name, "hum");
  EXPECT_FLOAT_EQ(hinge.baseVolume, 0.6f);
  EXPECT_FLOAT_EQ(hinge.basePitch, 1.2f);
  EXPECT_FLOAT_EQ(hinge.maxDistance, 12);
  EXPECT_FLOAT_EQ(hinge.spreadNear, 0.25f);
  Sound2& latch = Emitter(m, 1);
  EXPECT_FALSE(latch.soundSample) << "no record: the scene's settings, unbound";
  EXPECT_FLOAT_EQ(latch.baseVolume, 1);
  auto& gravel = dynamic_cast<FloppetAPI::Grain&>(Emitter(m, 2));
  EXPECT_FALSE(gravel.soundSample) << "a sample nobody has binds nothing";
  EXPECT_FLOAT_EQ(gravel.slowVolume, 0.3f);
  // The record's `frequency` goes into the emitter field with the longer name.
  EXPECT_FLOAT_EQ(gravel.frequencyAtMaxIntensity, 12);
  // Activation replaces the reference with a copy parented to the manager, so the manager's later
  // changes do not reach the template object.
  EXPECT_NE(m.storedState.Get(), &t) << "the manager works on its own copy";
  EXPECT_EQ(m.storedState->GetObject().Parent(), &m.GetObject());
}

// Activation makes a copy of the stored state, so four activations could pile up four copies. One
// must remain, and it must still carry the records.
TEST_F(Manager, EachActivationLeavesOneCopy) {
  auto& t = MakeTemplate({Record("Door:Hinge", "hum", 0.6f, 1)});
  SoundManager& m = MakeManager(SoundManagerType::Level, &t, {"Door:Hinge"});
  for (int i = 0; i < 3; ++i) {
    m.GetObject().SetActive(false);
    m.GetObject().SetActive(true);
  }
  EXPECT_EQ(m.GetObject().GetComponentsInChildren<SoundManagerTemplate>(true).size(), 1u);
  EXPECT_FLOAT_EQ(Emitter(m, 0).baseVolume, 0.6f);
}

TEST_F(Manager, TheFiguresEmittersMadeLaterTakeTheMainScopesRecords) {
  auto& t = MakeTemplate({Record("Floppet:GrabSound", "hum", 0.4f, 1.1f)});
  // The main scope has no emitters when it is activated; its record simply waits. The figure's
  // emitters are made afterwards by EnsureEmitters and take their settings from it then.
  SoundManager& main = MakeManager(SoundManagerType::Main, &t, {});
  ASSERT_EQ(SoundManager::main.Get(), &main);
  auto& figure = scene.CreateObject("Figure").AddComponent<FloppetAudio>();
  figure.EnsureEmitters();
  ASSERT_TRUE(figure.grab && figure.grab->soundSample) << "bound by the main scope's record";
  EXPECT_EQ(figure.grab->soundSample->name, "hum");
  EXPECT_FLOAT_EQ(figure.grab->baseVolume, 0.4f);
  EXPECT_FLOAT_EQ(figure.grab->basePitch, 1.1f);
  EXPECT_FLOAT_EQ(figure.grab->maxDistance, 12);
  ASSERT_TRUE(figure.underwater);
  EXPECT_EQ(figure.underwater->sample, "underwater") << "no record: its own sample name, bound on its first frame";
  EXPECT_FALSE(figure.underwater->soundSample);
  // False tells the caller that this scope has no record for the emitter.
  EXPECT_FALSE(main.LoadStoredSound(*figure.underwater));

  // Without a main scope the figure's emitters keep their own settings.
  SoundManager::main.Reset();
  auto& other = scene.CreateObject("Other").AddComponent<FloppetAudio>();
  other.EnsureEmitters();
  ASSERT_TRUE(other.grab);
  EXPECT_FALSE(other.grab->soundSample);
  EXPECT_EQ(other.grab->sample, "grab");
  EXPECT_FLOAT_EQ(other.grab->baseVolume, 1);
}

// A null stored state is allowed: the manager still registers itself in its slot, and its emitters
// are left as the scene set them.
TEST_F(Manager, NoStoredStateOnlyFillsTheSlot) {
  SoundManager& m = MakeManager(SoundManagerType::Menu, nullptr, {"Ui:Click"});
  EXPECT_EQ(SoundManager::menu.Get(), &m);
  EXPECT_FALSE(Emitter(m, 0).soundSample);
}

TEST_F(Manager, FileRoundTripKeysOrderAndDefaults) {
  SoundManagerState s;
  // The second record has an empty sample and zero volume and pitch. These must come back as
  // written and not be mistaken for missing keys, which would take the defaults.
  s.sounds = {Record("A:x", "hum", 0.5f, 1.1f), Record("A:y", "", 0, 0)};
  s.sounds[1].useMaster = true;
  GrainState g;
  g.id = "G:z";
  g.fastJitter = 2;
  s.grains = {g};
  const std::string text = s.ToJson();
  auto back = SoundManagerState::FromJson(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->sounds, s.sounds);
  EXPECT_EQ(back->grains, s.grains);
  const char* keys[] = {"\"id\"", "\"sample\"", "\"volume\"", "\"pitch\"", "\"useMaster\"", "\"maxDistance\"",
                        "\"falloffStart\"", "\"falloffPower\"", "\"lpStart\"", "\"lpPower\"", "\"spreadNear\"",
                        "\"spreadFar\"", "\"spatialNear\"", "\"spatialFar\"", "\"grains\"", "\"slowVolume\"",
                        "\"slowPitch\"", "\"frequency\"", "\"fastJitter\"", "\"slowJitter\""};
  size_t at = 0;
  for (const char* k : keys) {
    // Each search begins where the previous key was found, so a key written ahead of its place is
    // not found there and the check fails.
    const size_t found = text.find(k, at);
    ASSERT_NE(found, std::string::npos) << k << " in order";
    at = found;
  }
  EXPECT_EQ(text.find("Map"), std::string::npos) << "the maps are not written";

  // The first record has nothing but an id, so its other fields show the defaults. The second
  // repeats the id to test which of the two a lookup returns.
  auto sparse = SoundManagerState::FromJson(R"({"sounds": [{"id": "A:x"}, {"id": "A:x", "volume": 0.7}]})");
  ASSERT_TRUE(sparse);
  EXPECT_FLOAT_EQ(sparse->sounds[0].spreadNear, 0.5f);
  EXPECT_FLOAT_EQ(sparse->sounds[0].maxDistance, 30);
  EXPECT_TRUE(sparse->grains.empty());
  EXPECT_FLOAT_EQ(sparse->FindSound("A:x")->volume, 0.7f) << "a later record of the same id wins";
  // "[1, 2]" parses as JSON but is not an object, and it is refused like the broken texts.
  for (const char* bad : {"", "{", "[1, 2]", "nonsense"})
    EXPECT_FALSE(SoundManagerState::FromJson(bad)) << bad;
}

// Each emitter name stands for one rule, and the volumes differ so that the value alone shows
// which source supplied it.
TEST_F(Manager, OverlayPrecedenceOwnFileThenMainThenTemplate) {
  auto& mainTemplate = MakeTemplate({});
  SoundManager& mainManager = MakeManager(SoundManagerType::Main, &mainTemplate, {"Ui:Main"});
  SoundManagerState mainFile;
  mainFile.sounds = {Record("Door:Shared", "hum", 0.9f, 1), Record("Door:Fallback", "hum", 0.8f, 1)};
  // Written after the main manager was activated. It is the level manager's LoadOverlaySounds
  // further down that makes the main one read this file.
  WriteFile("Main", mainFile.ToJson());
  SoundManagerState own;
  own.sounds = {Record("Door:Own", "hum", 0.2f, 1), Record("Door:Shared", "hum", 0.1f, 1)};
  // The level's own 0.1 must be ignored: the flag sends the lookup to the main file, which says
  // 0.9.
  own.sounds[1].useMaster = true;
  WriteFile("Yard", own.ToJson());
  auto& t = MakeTemplate({Record("Door:Template", "hum", 0.3f, 1), Record("Door:Fallback", "hum", 0.7f, 1)});
  SoundManager& m = MakeManager(SoundManagerType::Level, &t, {"Door:Own", "Door:Shared", "Door:Fallback", "Door:Template", "Door:None"});
  // Activation has already applied the template, for instance 0.7 to Door:Fallback. Setting every
  // volume back to 1 makes sure the values checked below come from the overlay.
  for (int i = 0; i < 5; ++i) Emitter(m, i).SetBaseVolume(1);
  m.LoadOverlaySounds();
  EXPECT_TRUE(mainManager.state) << "the main manager is loaded first";
  EXPECT_FLOAT_EQ(Emitter(m, 0).baseVolume, 0.2f) << "own file";
  EXPECT_FLOAT_EQ(Emitter(m, 1).baseVolume, 0.9f) << "useMaster: the main file's record";
  EXPECT_FLOAT_EQ(Emitter(m, 2).baseVolume, 0.8f) << "no own record: the main file before the template";
  EXPECT_FLOAT_EQ(Emitter(m, 3).baseVolume, 0.3f) << "then the template";
  EXPECT_FLOAT_EQ(Emitter(m, 4).baseVolume, 1) << "no record anywhere";
  // Five different full names make five entries, including the emitter without any record.
  EXPECT_EQ(m.sounds.size(), 5u);
}

TEST_F(Manager, NamesakesShareAMaster) {
  // The first two share their full name and so one master. The third shares only the short name,
  // which is not enough, hence two entries in two groups.
  SoundManager& m = MakeManager(SoundManagerType::Level, nullptr, {"Door:Hinge", "Door:Hinge", "Fan:Hinge"});
  m.LoadOverlaySounds();
  ASSERT_EQ(m.sounds.size(), 2u);
  ASSERT_EQ(m.groups.size(), 2u);
  // Asking with the second namesake finds the shared entry; the volume set through it then reaches
  // both emitters.
  SoundManager::SoundMaster* hinge = m.GetMaster(Emitter(m, 1));
  ASSERT_TRUE(hinge);
  EXPECT_EQ(hinge->master.Get(), &Emitter(m, 0)) << "the first met is the master";
  hinge->SetBaseVolume(0.4f);
  EXPECT_FLOAT_EQ(Emitter(m, 0).baseVolume, 0.4f);
  EXPECT_FLOAT_EQ(Emitter(m, 1).baseVolume, 0.4f);
  EXPECT_FLOAT_EQ(Emitter(m, 2).baseVolume, 1) << "another group";
}

TEST_F(Manager, SaveRoutesUseMasterRecordsToTheMainFile) {
  SoundManager& mainManager = MakeManager(SoundManagerType::Main, nullptr, {});
  SoundManager& m = MakeManager(SoundManagerType::Level, nullptr, {"Door:Own", "Door:Shared", "Grain:Gravel"});
  m.LoadOverlaySounds();
  // The values are changed on the emitters themselves, so Save has to collect them from there
  // rather than write back what was loaded.
  Emitter(m, 0).baseVolume = 0.25f;
  Emitter(m, 1).useMaster = true;
  Emitter(m, 1).baseVolume = 0.75f;
  dynamic_cast<FloppetAPI::Grain&>(Emitter(m, 2)).slowJitter = 4;
  EXPECT_FALSE(File("Yard")) << "no level file yet";
  // With the flag on, records marked useMaster go to the main file and are left out of the level's
  // own, so one Save writes two files.
  ASSERT_TRUE(m.Save(true));
  auto level = File("Yard");
  auto mainFile = File("Main");
  ASSERT_TRUE(level);
  ASSERT_TRUE(mainFile);
  ASSERT_TRUE(level->FindSound("Door:Own"));
  EXPECT_FLOAT_EQ(level->FindSound("Door:Own")->volume, 0.25f);
  EXPECT_FALSE(level->FindSound("Door:Shared"));
  ASSERT_TRUE(mainFile->FindSound("Door:Shared"));
  EXPECT_FLOAT_EQ(mainFile->FindSound("Door:Shared")->volume, 0.75f);
  ASSERT_TRUE(level->FindGrain("Grain:Gravel"));
  EXPECT_FLOAT_EQ(level->FindGrain("Grain:Gravel")->slowJitter, 4);
  // Without the flag the shared record stays in the scope's own file.
  ASSERT_TRUE(m.Save(false));
  EXPECT_TRUE(File("Yard")->FindSound("Door:Shared"));
  (void)mainManager;
}

// The level file's name is built from the scene's name, so a name that could lead out of the Audio
// folder gets no path at all. Separators of either kind, a bare ".." and a colon are refused;
// spaces and a single dot are fine.
TEST_F(Manager, SceneNamesThatLeaveTheFolderAreRefused) {
  for (const char* name : {"../Escape", "a/b", "a\\b", "..", "c:x"}) {
    EXPECT_FALSE(SoundManager::SafeSceneName(name)) << name;
    scene.ReplaceScene(name);
    EXPECT_FALSE(SoundManager::GetPath(SoundManagerType::Level)) << name;
  }
  for (const char* name : {"Yard", "My level 2", "a.b"}) EXPECT_TRUE(SoundManager::SafeSceneName(name)) << name;
  scene.ReplaceScene("../Escape");
  // ReplaceScene starts a new scene, so the pool and the routing have to be made again before a
  // manager can be used in it.
  AudioScene::SetUp();
  SoundManager& m = MakeManager(SoundManagerType::Level, nullptr, {"Door:Hinge"});
  m.LoadOverlaySounds();
  EXPECT_FALSE(m.Save(false));
  // This is where "../Escape" would land if it were joined to the Audio folder: one level up, with
  // "Sounds.txt" added.
  EXPECT_FALSE(fs::exists(assets.Path() / "EscapeSounds.txt"));
  // The main scope's file does not depend on the scene's name, so its path is still available in a
  // scene whose name is refused.
  EXPECT_EQ(SoundManager::GetPath(SoundManagerType::Main), assets.Path() / "Audio" / "MainSounds.txt");
}

TEST_F(Manager, SaveErrorsAreReportedNotThrown) {
  SoundManager& m = MakeManager(SoundManagerType::Menu, nullptr, {"Ui:Click"});
  m.LoadOverlaySounds();
  // The Audio folder cannot be made: a file stands in its place.
  std::ofstream(assets.Path() / "Audio") << "not a folder";
  // Starts as true so that the false checked below must have come from Save itself.
  bool ok = true;
  EXPECT_NO_THROW(ok = m.Save(false));
  EXPECT_FALSE(ok);
}

TEST_F(Manager, MissingOrBrokenFileStartsEmpty) {
  WriteFile("Yard", "{ broken");
  SoundManager& m = MakeManager(SoundManagerType::Level, nullptr, {"Door:Hinge"});
  m.LoadOverlaySounds();
  // A file that cannot be parsed still leaves a usable state, only without records, so the scope
  // can be edited and saved afterwards.
  ASSERT_TRUE(m.state);
  EXPECT_TRUE(m.state->sounds.empty());
  // No path at all, which is what GetPath gives for a refused scene name, reads as no file.
  EXPECT_FALSE(SoundManager::ReadJson(std::nullopt));
}

// Solo reaches across all four scopes, so each is given an emitter. Ending it unmutes everything
// rather than restoring the earlier mutes, which is why Door:B is muted beforehand.
TEST_F(Manager, SoloAndUnsoloUnmuteEverything) {
  SoundManager& mainManager = MakeManager(SoundManagerType::Main, nullptr, {"Ui:Main"});
  SoundManager& level = MakeManager(SoundManagerType::Level, nullptr, {"Door:A", "Door:B"});
  SoundManager& menu = MakeManager(SoundManagerType::Menu, nullptr, {"Ui:Click"});
  SoundManager& character = MakeManager(SoundManagerType::Character, nullptr, {"Body:Step"});
  for (SoundManager* m : {&mainManager, &level, &menu, &character}) m->LoadOverlaySounds();
  level.sounds[1]->Mute(true);  // muted before the solo
  SoundManager::SoundMaster* a = level.sounds[0].get();
  SoundManager::SoloSound(a, true);
  EXPECT_TRUE(SoundManager::hasSolo);
  // On an emitter `mute` works as a factor: 1 is audible and 0 is silent, the reverse of the
  // master's isMuted flag.
  EXPECT_EQ(Emitter(level, 0).mute, 1);
  EXPECT_EQ(Emitter(level, 1).mute, 0);
  EXPECT_EQ(Emitter(mainManager, 0).mute, 0);
  EXPECT_EQ(Emitter(menu, 0).mute, 0);
  EXPECT_EQ(Emitter(character, 0).mute, 0);
  SoundManager::SoloSound(a, false);
  EXPECT_FALSE(SoundManager::hasSolo);
  for (SoundManager* m : {&mainManager, &level, &menu, &character})
    for (auto& master : m->sounds) {
      EXPECT_FALSE(master->isMuted) << master->ToString();
      // Door:B also ends at 1: its mute from before the solo is not remembered.
      EXPECT_EQ(master->master->mute, 1) << master->ToString();
    }
}
