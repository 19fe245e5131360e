// The sample library: the clip tree built from ids and its lookups, library.txt byte for byte,
// the folder scan, path checks, loading through routines and the impact bank's voice limiter.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "audio/AudioUtils.h"
#include "audio/SampleLibrary.h"
#include "audio/SoundLibrary.h"
#include "audio/SoundLibrarySample.h"
#include "audio/Sound2.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/FileStorage.h"
#include "engine/scene/Resources.h"
#include "tests/audio/AudioFixture.h"
#include "tests/engine/audio/WavBytes.h"
#include "tests/support/TempFolder.h"

using namespace audiotest;
using ChildType = SoundLibrary::SampleContainerChildType;
using Sample = SoundLibrary::SerializedSample;

namespace {

// Builds a sample purely from ids: each id becomes a clip named after it with ".wav" added, and
// both pointer arguments are null, so the tree tests judge lookups by id alone. Clips are added in
// list order, which the prefix test below depends on.
std::shared_ptr<Sample> TreeOf(const std::vector<std::string>& ids) {
  auto s = std::make_shared<Sample>();
  s->name = "s";
  for (const auto& id : ids) s->AddClip(id + ".wav", id, nullptr, nullptr);
  return s;
}

// A null clip becomes "none", so a lookup that finds nothing can be compared like any other result
// and reads clearly in a failure message.
std::string Id(const std::shared_ptr<SoundLibrary::SerializedClip>& c) { return c ? c->id() : "none"; }

}  // namespace

// The type is judged from the last part of an id alone. Words match in either case, a single
// letter is a choice and an integer is a random variant; anything else is None.
TEST(ClipTree, ChildTypesOfLocalIds) {
  struct Case {
    const char* id;
    ChildType type;
  };
  // The edges matter here: "-3" still counts as a number, 2147483648 is one past the largest
  // 32-bit int and gives None instead of wrapping, "12a" shows that the whole text must be
  // numeric, and "ab" that a choice is one letter.
  for (const Case& c : {Case{"start", ChildType::Start}, Case{"BEGIN", ChildType::Start}, Case{"loop", ChildType::Loop},
                        Case{"Run", ChildType::Loop}, Case{"stop", ChildType::Stop}, Case{"end", ChildType::Stop},
                        Case{"A", ChildType::Choice}, Case{"b", ChildType::Choice}, Case{"7", ChildType::Random},
                        Case{"-3", ChildType::Random}, Case{"2147483648", ChildType::None},
                        Case{"12a", ChildType::None}, Case{"ab", ChildType::None}, Case{"", ChildType::None}}) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(Sample::GetChildType(c.id), c.type);
  }
  // The split is at the last hyphen, so the parent keeps its own hyphens: "hum-1-loop" gives
  // "hum-1" and "loop". Without a hyphen the parent is empty and the whole text is the local id.
  EXPECT_EQ(Sample::ParseId("hum-1-loop"), (std::pair<std::string, std::string>{"hum-1", "loop"}));
  EXPECT_EQ(Sample::ParseId("door"), (std::pair<std::string, std::string>{"", "door"}));
}

// GetClip takes the clip now playing (null for none), the switch letter and the wanted part. Each
// block below builds one shape of tree and checks which of the three arguments decides the result.
TEST(ClipTree, TreesAndLookups) {
  // Random variants: each request draws one of them.
  auto door = TreeOf({"door-1", "door-2"});
  EXPECT_FALSE(door->isLoop);
  std::set<std::string> seen;
  // With two equally likely variants the chance that 200 draws miss one is 2 * 0.5^200, so the
  // check on the set does not fail by bad luck.
  for (int i = 0; i < 200; ++i) seen.insert(Id(door->GetClip(nullptr, u'A', ChildType::None)));
  EXPECT_EQ(seen, (std::set<std::string>{"door-1", "door-2"}));

  // Start, loop, stop.
  auto engineSample = TreeOf({"engine-start", "engine-loop", "engine-stop"});
  // TreeOf never sets the flag, so it must have been derived from the ids while the clips were
  // added.
  EXPECT_TRUE(engineSample->isLoop);
  EXPECT_EQ(Id(engineSample->GetClip(nullptr, u'A', ChildType::Start)), "engine-start");
  EXPECT_EQ(Id(engineSample->GetClip(nullptr, u'A', ChildType::Loop)), "engine-loop");
  // None asks for no particular part, and a loop container answers it with its loop clip.
  EXPECT_EQ(Id(engineSample->GetClip(nullptr, u'A', ChildType::None)), "engine-loop");
  EXPECT_EQ(Id(engineSample->GetClip(nullptr, u'A', ChildType::Stop)), "engine-stop");

  // Switch: the choice or the nearest lower letter.
  auto gear = TreeOf({"gear-A", "gear-C"});
  EXPECT_TRUE(gear->isSwitch);
  struct Case {
    char16_t choice;
    const char* want;
  };
  // B has no clip and falls back to A; D and z fall back to C. The character '@' comes directly
  // before 'A', so nothing lower exists and the lookup finds no clip.
  for (const Case& c : {Case{u'A', "gear-A"}, Case{u'B', "gear-A"}, Case{u'C', "gear-C"}, Case{u'D', "gear-C"},
                        Case{u'@', "none"}, Case{u'z', "gear-C"}}) {
    SCOPED_TRACE(static_cast<int>(c.choice));
    EXPECT_EQ(Id(gear->GetClip(nullptr, c.choice, ChildType::Loop)), c.want);
  }

  // A random container over loop containers stays in the variant it began with.
  auto hum = TreeOf({"hum-1-start", "hum-1-loop", "hum-2-start", "hum-2-loop"});
  EXPECT_TRUE(hum->isLoop);
  // The start is drawn freely, then handed back as the current clip, which must tie the loop to
  // the same variant. An independent draw would match by chance half the time, so twenty matches
  // in a row would be about one in a million.
  for (int i = 0; i < 20; ++i) {
    auto start = hum->GetClip(nullptr, u'A', ChildType::Start);
    auto loop = hum->GetClip(start, u'A', ChildType::Loop);
    ASSERT_TRUE(start && loop);
    // The first five characters are the variant's prefix, "hum-1" or "hum-2".
    EXPECT_EQ(start->id().substr(0, 5), loop->id().substr(0, 5));
  }
  // Prefix matching: x-1 added first matches a current id x-10-loop.
  auto x = TreeOf({"x-1-loop", "x-10-loop"});
  // This overload looks a clip up by its full id, so the current clip is certainly the x-10 one.
  // "x-1" is also a prefix of "x-10-loop", and the child added first wins, so the order of the ids
  // above is part of the test.
  auto current = x->GetClip("x-10-loop");
  EXPECT_EQ(Id(x->GetClip(current, u'A', ChildType::Loop)), "x-1-loop");
  // A current clip of the container whose id no child begins: none, no failure.
  auto other = std::make_shared<SoundLibrary::SerializedClip>();
  // The id is set directly and the clip is never added to the tree. "x-9-loop" begins with neither
  // "x-1" nor "x-10".
  other->_id = "x-9-loop";
  EXPECT_EQ(Id(x->GetClip(other, u'A', ChildType::Loop)), "none");

  // A single clip is the root and answers everything.
  auto single = TreeOf({"thud"});
  for (ChildType t : {ChildType::Start, ChildType::Loop, ChildType::Stop, ChildType::None})
    EXPECT_EQ(Id(single->GetClip(nullptr, u'Q', t)), "thud");
  // Adding the same id again updates the clip in place.
  single->AddClip("Other/thud.wav", "thud", nullptr, nullptr);
  EXPECT_EQ(single->clips.size(), 1u);
  EXPECT_EQ(single->clips[0]->filename, "Other/thud.wav");
}

namespace {

// Redirects the assets root to a temporary folder, so the WAV files and library.txt the tests
// write stay away from the real assets. `lib` starts without its files read; a test calls Load or
// LoadJson when its folder is ready.
class Library : public AudioScene {
 protected:
  void SetUp() override {
    AudioScene::SetUp();
    // The root is global, so the old value is kept and put back in TearDown; otherwise later tests
    // would look for their assets in this test's folder.
    previousRoot = engine::Resources::AssetsRoot();
    engine::Resources::SetAssetsRoot(dir.Path());
    lib = &scene.CreateObject("Library").AddComponent<SoundLibrary>();
  }
  void TearDown() override { engine::Resources::SetAssetsRoot(previousRoot); }
  // Writes a 16-bit file at 22050 Hz holding the constant value 8000, below the Audio folder. The
  // frame count doubles as a fingerprint: tests compare it with the loaded clip's sample count to
  // see which version was read. A failed ASSERT leaves only this helper, not the calling test.
  void WriteWav(const std::string& rel, int frames = 100) {
    auto bytes = Wav16(1, 22050, std::vector<int16_t>(static_cast<size_t>(frames), 8000));
    ASSERT_TRUE(engine::FileStorage::WriteAllBytes(dir.Path() / "Audio" / rel, bytes));
  }
  /// Frames until the sample has loaded (each frame gives the worker a moment).
  bool WaitLoaded(const std::shared_ptr<Sample>& s) {
    // The loop is bounded: 3000 passes with a sleep of at least 1 ms each give a load some three
    // seconds, after which the caller's assertion fails instead of the test hanging.
    for (int i = 0; i < 3000 && !s->loaded; ++i) {
      Frame();
      if (!s->loaded) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return s->loaded;
  }
  floppet_test::TempFolder dir;
  std::filesystem::path previousRoot;
  SoundLibrary* lib = nullptr;
};

using audiotest::Wav16;

// The expected file to the byte: key order, indentation, short number forms such as 0.1 and 1, and
// the final newline all count. "hum" is a loop without any clips, so its flag can only come from
// the file and not from clip ids.
constexpr const char* kGolden = R"({
  "samples": [
    {
      "name": "door",
      "category": "Doors",
      "isSwitch": false,
      "isLoop": false,
      "crossFade": 0.1,
      "clips": [
        {
          "_id": "door-1",
          "filename": "Doors/door-1.wav",
          "vB": 1,
          "vR": 0,
          "pB": 1,
          "pR": 0
        },
        {
          "_id": "door-2",
          "filename": "Doors/door-2.wav",
          "vB": 0.8,
          "vR": 1.5,
          "pB": 1.02,
          "pR": 25
        }
      ],
      "vB": 0.5,
      "vR": 2,
      "pB": 1,
      "pR": 50
    },
    {
      "name": "hum",
      "category": "Machines",
      "isSwitch": false,
      "isLoop": true,
      "crossFade": 0.25,
      "clips": [],
      "vB": 1,
      "vR": 0,
      "pB": 1,
      "pR": 0
    }
  ]
}
)";

}  // namespace

TEST_F(Library, FileRoundTripKeepsTheExactText) {
  const auto path = dir.Path() / "library.txt";
  ASSERT_TRUE(engine::FileStorage::WriteAllText(path, kGolden));
  // ReadJson only parses a file into a record. LoadJson then merges that record into the library,
  // and ToJson writes the library's own state, so the comparison covers the whole path and not
  // just the parser.
  auto record = SoundLibrary::ReadJson(path);
  ASSERT_TRUE(record);
  ASSERT_EQ(record->samples.size(), 2u);
  EXPECT_FLOAT_EQ(record->samples[0]->clips[1]->pR, 25);
  EXPECT_TRUE(record->samples[1]->isLoop);
  lib->LoadJson(*record);
  EXPECT_EQ(lib->ToJson(), kGolden);
  // Save writes below the Audio folder while the input lies beside it, so reading JsonPath back
  // cannot simply return the input file.
  ASSERT_TRUE(lib->Save());
  EXPECT_EQ(engine::FileStorage::ReadAllText(lib->JsonPath()), kGolden);

  // Missing keys take the defaults.
  ASSERT_TRUE(engine::FileStorage::WriteAllText(
      path, R"({"samples": [{"name": "tap", "clips": [{"filename": "Taps/tap-7.wav"}]}]})"));
  auto sparse = SoundLibrary::ReadJson(path);
  ASSERT_TRUE(sparse);
  const auto& tap = sparse->samples[0];
  EXPECT_EQ(tap->crossFade, 0.1f);
  EXPECT_EQ(tap->vB, 1.0f);
  // "Taps/tap-7.wav" loses its folder and its extension and becomes the id "tap-7".
  EXPECT_EQ(tap->clips[0]->id(), "tap-7") << "an empty id comes from the file name";

  // Missing, empty or malformed: none.
  for (const char* text : {"", "{not json", "[1, 2]"}) {
    ASSERT_TRUE(engine::FileStorage::WriteAllText(path, text));
    EXPECT_FALSE(SoundLibrary::ReadJson(path)) << text;
  }
  EXPECT_FALSE(SoundLibrary::ReadJson(dir.Path() / "nothing.txt"));
}

TEST_F(Library, SaveFailureIsReported) {
  // The library folder is a file: nothing can be written below it.
  ASSERT_TRUE(engine::FileStorage::WriteAllText(dir.Path() / "Audio", "a file, not a folder"));
  engine::LogCapture log;
  // The failure has to show in two ways: the return value for the caller and an error in the log.
  EXPECT_FALSE(lib->Save());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "could not save the sample library"));
}

// LoadJson meets a sample of the same name already in the library. Its settings are overwritten,
// its category is kept, and each clip's path is judged on its own, so one bad path does not
// discard the rest of the sample.
TEST_F(Library, MergingKeepsTheCategoryAndRefusesPathsOutsideTheFolder) {
  auto existing = std::make_shared<Sample>();
  existing->name = "door";
  existing->category = "Doors";
  lib->Library().AddSample(existing);
  auto record = std::make_shared<SoundLibrary::SerializedSampleLibrary>();
  auto s = std::make_shared<Sample>();
  s->name = "door";
  s->category = "Gates";
  s->crossFade = 0.3f;
  // One path stays inside the folder; the others are absolute or contain a ".." part.
  // "Doors\..\x.wav" would still resolve inside the folder, yet it is refused, because paths are
  // not normalised first.
  for (const char* file : {"Doors/door-1.wav", "/etc/passwd", "../../secret.wav", "Doors/../../x.wav", "Doors\\..\\x.wav"}) {
    auto c = std::make_shared<SoundLibrary::SerializedClip>();
    c->filename = file;
    c->_id = "door-" + std::to_string(s->clips.size() + 1);
    // Pushed straight into the list rather than through AddClip, so the unchecked paths reach
    // LoadJson just as a parsed file would deliver them.
    s->clips.push_back(c);
  }
  record->samples.push_back(s);
  engine::LogCapture log;
  lib->LoadJson(*record);
  EXPECT_TRUE(log.Contains("Category change not supported"));
  EXPECT_EQ(existing->category, "Doors");
  // Checked through the pointer taken before the merge: the existing object is updated, not
  // replaced, so anything already holding the sample sees the new settings.
  EXPECT_EQ(existing->crossFade, 0.3f);
  ASSERT_EQ(existing->clips.size(), 1u) << "only the path inside the folder is taken";
  EXPECT_EQ(existing->clips[0]->filename, "Doors/door-1.wav");
  // Five paths, one accepted, hence four errors, one for each refusal. That leaves no room for the
  // category message to be logged as an error.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 4u);

  struct Case {
    const char* path;
    bool safe;
  };
  // Only the text of the path is judged. An empty path, a leading slash and a ".." part are
  // refused, with the backslash counting as a separator; "a/../b.wav" fails although it would end
  // up inside.
  for (const Case& c : {Case{"Doors/door-1.wav", true}, Case{"a/b/c.wav", true}, Case{"", false},
                        Case{"/abs.wav", false}, Case{"..", false}, Case{"a/../b.wav", false},
                        Case{"file:///etc/passwd", true}, Case{"..\\x.wav", false}}) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(SoundLibrary::IsSafeRelativePath(c.path), c.safe);
  }
  // A scene may not point the library folder outside either.
  lib->SetPath("../elsewhere");
  // The refused value is not stored, so the path stays empty.
  EXPECT_EQ(lib->Path(), "");
  lib->SetPath("Level1");
  EXPECT_EQ(lib->WavPath(), dir.Path() / "Audio" / "Level1");
}

// The folder directly under Audio gives the category and the file name gives the clip id:
// "Doors/door-1.wav" is clip door-1 of sample door in category Doors. Load combines this scan with
// the settings stored in library.txt, and a file outside any category folder makes no sample.
TEST_F(Library, FolderScanBuildsSamplesAndLoadsTheirClips) {
  WriteWav("Doors/door-1.wav", 100);
  WriteWav("Doors/door-2.wav", 200);
  WriteWav("Doors/._door-1.wav");
  WriteWav("Machines/engine-start.wav");
  WriteWav("Machines/engine-loop.wav");
  WriteWav("Machines/engine-stop.wav");
  WriteWav("Machines/Old/engine-loop.wav");
  WriteWav("loose.wav");
  // A sample the file put under another category moves to its folder's.
  ASSERT_TRUE(engine::FileStorage::WriteAllText(
      lib->JsonPath(),
      R"({"samples": [{"name": "door", "category": "Gates", "vB": 0.5, "clips": [{"_id": "door-1", "filename": "Doors/door-1.wav", "vB": 0.7}]},
                     {"name": "gone", "category": "Old", "clips": [{"_id": "gone", "filename": "Old/gone.wav"}]}]})"));
  lib->Load();
  auto& l = lib->Library();
  EXPECT_FALSE(l.GetSample("gone")) << "its file is not there";
  EXPECT_FALSE(l.GetSample("._door")) << "resource-fork files are skipped";
  EXPECT_FALSE(l.GetSample("loose"));
  auto door = l.GetSample("door");
  ASSERT_TRUE(door);
  EXPECT_EQ(door->category, "Doors");
  EXPECT_EQ(door->vB, 0.5f);
  ASSERT_EQ(door->clips.size(), 2u);
  EXPECT_EQ(door->GetClip("door-1")->vB, 0.7f) << "clip settings come from the file";
  // The file lists only door-1, so this clip was added by the scan.
  EXPECT_EQ(door->GetClip("door-2")->filename, "Doors/door-2.wav");
  auto machine = l.GetSample("engine");
  ASSERT_TRUE(machine);
  // The file says nothing about "engine"; the flag follows from the engine-loop clip the scan
  // found.
  EXPECT_TRUE(machine->isLoop);
  EXPECT_EQ(machine->clips.size(), 3u) << "deeper folders are not scanned";
  // "Gates" and "Old" came in with the file but no sample remains in them, so neither may be left
  // in the list.
  std::set<std::string> categories;
  for (const auto& c : l.categories) categories.insert(c->name);
  EXPECT_EQ(categories, (std::set<std::string>{"Doors", "Machines"}));

  // Loading: a subscriber is called once the clips are in.
  int calls = 0;
  // Load only builds the tree. Reading the WAV files starts with the first subscriber.
  door->Subscribe([&] { ++calls; });
  // The files are read on a worker: small ones can be in before Subscribe returns, and then it
  // has called the subscriber already (past this point only a frame moves the load on).
  EXPECT_EQ(calls, door->loaded ? 1 : 0);
  ASSERT_TRUE(WaitLoaded(door));
  EXPECT_EQ(calls, 1);
  ASSERT_TRUE(door->GetClip("door-2")->clip);
  // 200 is the frame count door-2 was written with.
  EXPECT_EQ(door->GetClip("door-2")->clip->Samples(), 200);
  // Already loaded: a new subscriber is called at once.
  int late = 0;
  door->Subscribe([&] { ++late; });
  EXPECT_EQ(late, 1);

  // A changed file is loaded again and the subscribers hear of it.
  WriteWav("Doors/door-2.wav", 300);
  // The modification time is moved five seconds ahead so that it surely differs from that of the
  // first write, even on a file system that stores coarse times.
  std::filesystem::last_write_time(dir.Path() / "Audio/Doors/door-2.wav",
                                   std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5));
  lib->LoadFilesystem();
  // Bounded wait for the new clip and for the subscribers to hear of it (they may hear a frame later).
  for (int i = 0; i < 3000 && (!door->GetClip("door-2")->clip || door->GetClip("door-2")->clip->Samples() != 300 || calls < 2); ++i) {
    Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(door->GetClip("door-2")->clip);
  EXPECT_EQ(door->GetClip("door-2")->clip->Samples(), 300);
  // One call for the first load and one for the reload. Subscriptions outlive their first call,
  // which is why the late subscriber hears of the change too.
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(late, 2);

  // The folder gone: the scan stops and removes nothing.
  std::filesystem::remove_all(dir.Path() / "Audio");
  // A missing folder is not read as every file having been deleted. A single missing file does
  // remove its sample, as "gone" showed above.
  lib->LoadFilesystem();
  EXPECT_TRUE(l.GetSample("door"));
}

// A level's emitter asked to play before the library's clips are read (a busy machine reads them
// late) is heard once they arrive: the wish is kept, not lost.
TEST_F(Library, AnEmitterAskedToPlayBeforeItsClipsAreReadIsHeardOnceTheyAre) {
  // At 22050 Hz the start clip lasts 0.1 s and the loop 1 s, so the start is over well before the
  // checks look for the loop.
  WriteWav("Machines/engine-start.wav", 2205);
  WriteWav("Machines/engine-loop.wav", 22050);
  WriteWav("Machines/engine-stop.wav", 2205);
  lib->Load();
  auto engineSample = lib->Library().GetSample("engine");
  ASSERT_TRUE(engineSample);
  // A precondition: with the clips already in memory the test would not exercise the late arrival
  // at all.
  ASSERT_FALSE(engineSample->loaded) << "nothing read yet";
  Sound2& motor = scene.CreateObject("Motor").AddComponent<Sound2>();
  motor.Play(true);  // before the clips: the order a late load gives
  EXPECT_FALSE(motor.GetActiveSource());
  motor.SetSample(engineSample);  // starts reading the files
  ASSERT_TRUE(WaitLoaded(engineSample));
  for (int i = 0; i < 20; ++i) Frame();  // past the start clip, into the loop
  engine::AudioSource* s = motor.GetActiveSource();
  ASSERT_TRUE(s) << "the wish was kept";
  EXPECT_TRUE(s->IsPlaying());
  ASSERT_TRUE(motor.activeClip);
  EXPECT_EQ(motor.activeClip->id(), "engine-loop");
  ASSERT_TRUE(s->Clip()) << "the clip that arrived, not an empty one";
  // The file's constant 8000 is about 0.24 of full scale, so 0.01 leaves ample room for volume and
  // distance to lower it, while silence would give 0.
  EXPECT_GT(Rms(audio.Audio().Render(4800), 0), 0.01) << "heard in the mix";
}

// Both libraries hold a sample named "grab", and the pointers tell which one answered. The level
// library is asked first and the main one serves when no level library is set.
TEST_F(Library, LookupPrefersTheLevelLibrary) {
  auto& mainLib = scene.CreateObject("Main").AddComponent<SoundLibrary>();
  auto a = std::make_shared<Sample>();
  a->name = "grab";
  a->category = "Main";
  mainLib.Library().AddSample(a);
  auto b = std::make_shared<Sample>();
  b->name = "grab";
  b->category = "Level";
  lib->Library().AddSample(b);
  SoundLibrary::main = &mainLib;
  SoundLibrary::level.Reset();
  EXPECT_EQ(SoundLibrary::GetSample("grab"), a);
  SoundLibrary::level = lib;
  EXPECT_EQ(SoundLibrary::GetSample("grab"), b);
  EXPECT_FALSE(SoundLibrary::GetSample("none"));
  // The two slots are static and would carry over into later tests, so they are emptied here.
  SoundLibrary::main.Reset();
  SoundLibrary::level.Reset();
}

// An embedded sample takes its clips from a component instead of the library folder. It still
// counts as unloaded until a sound source pool exists, and its subscribers wait until then.
TEST_F(Library, EmbeddedSampleWaitsForThePool) {
  auto& holder = scene.CreateObject("bubbles").AddComponent<SoundLibrarySample>();
  holder.category = "Water";
  // The null entry stands between two good clips, so dropping it must not lose the one after it.
  holder.clips = {Tone("bubbles-1", 400, 0.1f), nullptr, Tone("bubbles-2", 500, 0.1f)};
  // The pool's slot is emptied before the sample is built and refilled below; the frames on either
  // side show that the pool alone holds the subscriber back.
  const engine::Ref<SoundSourcePool> saved = SoundSourcePool::instance;
  SoundSourcePool::instance.Reset();
  engine::LogCapture log;
  auto s = holder.GetSerialized();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Empty clip in sample bubbles"));
  EXPECT_EQ(s->name, "bubbles");
  EXPECT_TRUE(s->builtIn);
  EXPECT_FALSE(s->loaded);
  EXPECT_EQ(s->clips.size(), 2u);
  // Built from the category and the clip's own name. It has no extension, since no file lies
  // behind it.
  EXPECT_EQ(s->clips[0]->filename, "Water/bubbles-1");
  EXPECT_EQ(holder.GetSerialized(), s) << "made once";
  int calls = 0;
  s->Subscribe([&] { ++calls; });
  Frame();
  EXPECT_EQ(calls, 0);
  SoundSourcePool::instance = saved;
  Frame();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(s->loaded);

  // A sample whose clips are all in memory already loads within the first Subscribe, which
  // must still hear of it.
  auto ready = MakeSample("ready", {"ready-1"});
  // The flag is cleared to force another pass through loading although the clip is already in
  // memory. The subscriber must then be called exactly once, neither missed nor called twice.
  ready->loaded = false;
  int readyCalls = 0;
  ready->Subscribe([&] { ++readyCalls; });
  EXPECT_TRUE(ready->loaded);
  EXPECT_EQ(readyCalls, 1);
}

namespace {

// Supplies the pool of sources that impact sounds play through, and a factory for banks.
class ImpactBank : public AudioScene {
 protected:
  void SetUp() override {
    AudioScene::SetUp();
    auto& poolObject = scene.CreateObject("Impacts");
    // The object is inactive while the pool gets its id, so the id is already set when the pool is
    // activated.
    poolObject.SetActive(false);
    sources = &poolObject.AddComponent<AudioSourcePool>();
    sources->poolId = AudioSourcePoolId::Impacts;
    poolObject.SetActive(true);
  }
  // The loudness list is taken as given and may differ in length from the clips. The bank is
  // activated last because activation is when the list is checked.
  SampleLibrary& Bank(std::vector<float> rms, int clipCount = 2) {
    auto& o = scene.CreateObject("Bank");
    o.SetActive(false);
    auto& bank = o.AddComponent<SampleLibrary>();
    // Two seconds is long enough that no hit ends while a test fills the voices; the limiter test
    // counts its frames against this length.
    for (int i = 0; i < clipCount; ++i) bank.clips.push_back(Tone("hit", 200.0f + 100 * i, 2.0f));
    bank.clipsRms = std::move(rms);
    o.SetActive(true);
    return bank;
  }
  AudioSourcePool* sources = nullptr;
};

}  // namespace

TEST_F(ImpactBank, RmsListIsCheckedAtActivation) {
  struct Case {
    const char* what;
    std::vector<float> rms;
    bool accepted;
  };
  for (const Case& c : {Case{"one value per clip", {0.5f, 0.25f}, true}, Case{"none", {}, false},
                        Case{"shorter than the clips", {0.5f}, false}, Case{"a zero", {0.5f, 0}, false},
                        Case{"a negative", {-1, 0.5f}, false}}) {
    SCOPED_TRACE(c.what);
    engine::LogCapture log;
    SampleLibrary& bank = Bank(c.rms);
    if (c.accepted) {
      // The target level of -12 dB is divided by the 0.5 from the list. By the usual amplitude
      // rule -12 dB is about 0.251, which gives roughly 0.502.
      EXPECT_NEAR(bank.volumeAdjust, AudioUtils::DBToValue(-12, -120) / 0.5f, 1e-6f);
      EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
      EXPECT_TRUE(bank.PlayRMS(AudioChannel::Physics, engine::Vector3(1, 0, 0), 1, 1));
    } else {
      // A refused bank stays in the scene but does nothing: its adjustment remains 0 and PlayRMS
      // returns false.
      EXPECT_EQ(bank.volumeAdjust, 0.0f);
      EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "impact bank refused"));
      EXPECT_FALSE(bank.PlayRMS(AudioChannel::Physics, engine::Vector3(1, 0, 0), 1, 1));
    }
  }
}

TEST_F(ImpactBank, VoiceLimiterOfThree) {
  SampleLibrary& bank = Bank({0.5f, 0.5f});
  // No frame passes between the hits, so all three voices are still sounding when the fourth is
  // asked for.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(bank.PlayRMS(AudioChannel::Physics, engine::Vector3(), 1.0f, 1)) << i;
  EXPECT_FALSE(bank.PlayRMS(AudioChannel::Physics, engine::Vector3(), 1.0f, 1)) << "a fourth voice";
  // The flag lets a sound past the limit only when it is louder than what is playing: 0.5 against
  // three at 1.0 is refused, 2.0 is let through.
  bank.dontBlockLouder = true;
  EXPECT_FALSE(bank.PlayRMS(AudioChannel::Physics, engine::Vector3(), 0.5f, 1)) << "quieter: still refused";
  EXPECT_TRUE(bank.PlayRMS(AudioChannel::Physics, engine::Vector3(), 2.0f, 1)) << "louder than all three";
  // The voice let in over the limit is counted too, so the list can grow beyond three.
  EXPECT_EQ(bank.polyphonyBlockUntil.size(), 4u);
  // The clips last 2 s: once they have ended the voices are free again.
  bank.dontBlockLouder = false;
  for (int i = 0; i < 110; ++i) Frame();
  EXPECT_TRUE(bank.CanPlay(0.5f));
  EXPECT_TRUE(bank.polyphonyBlockUntil.empty());
  EXPECT_FALSE(bank.CanPlay(0.0005f)) << "too quiet to matter";
  // blockTime: nothing but louder sounds for a while after each one.
  bank.blockTime = 1;
  ASSERT_TRUE(bank.PlayRMS(AudioChannel::Physics, engine::Vector3(), 1, 1));
  // Only one of three voices is in use here, so the refusal comes from blockTime and not from the
  // voice limit.
  EXPECT_FALSE(bank.CanPlay(1));
  bank.dontBlockLouder = true;
  // The comparison uses the loudness the bank recorded, which need not equal the volume passed to
  // PlayRMS, so the test doubles the recorded value.
  EXPECT_TRUE(bank.CanPlay(bank.playingLoudness.back() * 2));
}

TEST_F(ImpactBank, EachHitPlaysIntoTheGroupOfItsChannel) {
  SampleLibrary& bank = Bank({0.5f, 0.5f});
  // Six hits are started with no frame in between, so all of them sound together; a limit of three
  // would refuse the fourth channel.
  bank.maxVoices = 10;
  auto playing = [] {
    std::set<engine::AudioSource*> out;
    for (engine::AudioSource* s : engine::AudioSource::All())
      if (s->ActiveOneShots() > 0) out.insert(s);
    return out;
  };
  for (AudioChannel channel : {AudioChannel::Physics, AudioChannel::Footsteps, AudioChannel::Body, AudioChannel::Music,
                               AudioChannel::Effects, AudioChannel::AmbienceFX}) {
    SCOPED_TRACE(std::string(AudioChannelName(channel)));
    engine::AudioMixerGroup* group = AudioRouting::GetChannel(channel);
    ASSERT_NE(group, nullptr) << "the default layout has the channel's group";
    // PlayRMS does not hand back its source, so the test compares the playing sources before and
    // after the call. The one that is new carries the hit.
    const auto before = playing();
    ASSERT_TRUE(bank.PlayRMS(channel, engine::Vector3(2, 0, 0), 1, 1));
    std::vector<engine::AudioSource*> started;
    for (engine::AudioSource* s : playing())
      if (!before.count(s)) started.push_back(s);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0]->OutputGroup(), group);
    EXPECT_EQ(started[0]->OutputGroup()->Name(), AudioRouting::instance->GroupName(channel));
  }
}

// The checked-in library: library.txt agrees with the WAV folders (a full load writes it back
// byte for byte), every clip decodes, and the samples the game binds by name are there.
TEST_F(AudioScene, CheckedInLibraryLoadsWhole) {
  // Runs on the plain audio fixture, without the temporary folder, so the library reads the real
  // assets.
  auto& lib = scene.CreateObject("Library").AddComponent<SoundLibrary>();
  // Read before Load so that the comparison is with the file as it stood. The test never calls
  // Save, so the file is not rewritten.
  const auto original = engine::FileStorage::ReadAllText(lib.JsonPath());
  ASSERT_TRUE(original) << lib.JsonPath();
  lib.Load();
  EXPECT_EQ(lib.ToJson(), *original);
  struct Case {
    const char* name;
    const char* category;
    bool loop;
    size_t clips;
  };
  for (const Case& c : {Case{"footstep", "Footsteps", false, 4}, Case{"grab", "Grab", false, 3},
                        Case{"impact", "Impacts", false, 3}, Case{"door", "Doors", false, 2},
                        Case{"engine", "Engine", true, 3}, Case{"lever", "Lever", false, 2},
                        Case{"button", "Button", false, 2}, Case{"servo", "Servo", true, 3},
                        Case{"splash", "Water", false, 2}, Case{"bubbles", "Water", false, 3},
                        Case{"underwater", "Water", true, 1}}) {
    SCOPED_TRACE(c.name);
    auto s = lib.Library().GetSample(c.name);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->category, c.category);
    EXPECT_EQ(s->isLoop, c.loop);
    EXPECT_EQ(s->clips.size(), c.clips);
    // The callback is empty; subscribing is only what sets the reading of the clips going.
    s->Subscribe([] {});
    for (int i = 0; i < 3000 && !s->loaded; ++i) {
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(s->loaded);
    for (const auto& clip : s->clips) {
      ASSERT_TRUE(clip->clip) << clip->filename;
      EXPECT_EQ(clip->clip->Channels(), 1);
      // Bounds for each clip: longer than 0.05 s and shorter than 1.5 s, so a truncated or
      // overlong file is caught here.
      EXPECT_GT(clip->clip->Length(), 0.05f);
      EXPECT_LT(clip->clip->Length(), 1.5f);
      EXPECT_GT(AudioUtils::CalculateRMS(clip->clip.get()), 0.01f) << "not silent";
    }
  }
}
