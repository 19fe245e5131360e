// Scene files: every field kind, cross references, save and reload, and forgiving loading.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneFile.h"

using namespace engine;

namespace {

// Loads scene texts, checks the objects they make, saves them and loads the saved text again, with
// the same checking function run on both results so that a value lost on the way shows up. The
// registration function ties C++ members to the names used in the JSON and has to run before any
// load. Further tests cover setters, defaults left out of the output, damaged input, scenes and
// templates read from disk, and structs nested in fields and lists. References in the texts go by
// id and may point to entries that come later.
enum class Mode { Idle, Run, Jump };

// Both members only record calls, and neither is registered as a field. They are therefore not
// saved, and a reloaded Target starts again from zero.
struct Target : Component {
  int hits = 0;
  float last = 0;
  void Hit() { ++hits; }
  void HitWith(float v) { last = v; }
};

struct Everything : Component {
  bool flag = false;
  int count = 3;
  float speed = 1.5f;
  double precise = 0.25;
  std::string label = "none";
  Mode mode = Mode::Idle;
  Vector2 v2;
  Vector3 v3;
  Vector4 v4;
  Quaternion rot;
  Color tint = Color::white();
  Curve curve;
  Ref<Object> other;
  Ref<Target> target;
  std::vector<float> weights;
  std::vector<Ref<Object>> links;
  CallbackList onFire;
  bool builtSawTarget = false;
  // Keeps what the hook saw at the moment it ran. In kScene the target belongs to a child listed
  // after this component, so this is true only if references are resolved across the whole
  // document before the hooks run.
  void OnBuilt() override { builtSawTarget = static_cast<bool>(target); }
};

// Settings kept private behind a getter and a setter that clamps.
class Dial : public Component {
 public:
  float Level() const { return level_; }
  // Clamps to 0..10: 42 is stored as 10 and -1 as 0. A loaded value has to pass through here, or
  // Level() could return one outside the range.
  void SetLevel(float v) { level_ = v < 0 ? 0 : (v > 10 ? 10 : v); }
  Mode GetMode() const { return mode_; }
  void SetMode(Mode m) { mode_ = m; }

 private:
  float level_ = 1;
  Mode mode_ = Mode::Idle;
};

// Field takes a pointer to a member, while Property takes a getter and a setter, which is how
// Dial's private members are reached. The alias gives speed a second name for reading; kScene uses
// "velocity" and never "speed", so the alias is what the load depends on.
void Register() {
  TypeRegistry::Instance()
      .Register<Dial>("Test::Dial")
      .Property("level", &Dial::Level, &Dial::SetLevel)
      .Property("mode", &Dial::GetMode, &Dial::SetMode, {"Idle", "Run", "Jump"});
  auto& r = TypeRegistry::Instance();
  r.Register<Target>("Test::Target").Method("Hit", &Target::Hit).Method("HitWith", &Target::HitWith);
  r.Register<Everything>("Test::Everything")
      .Field("flag", &Everything::flag)
      .Field("count", &Everything::count)
      .Field("speed", &Everything::speed).Alias("velocity")
      .Field("precise", &Everything::precise)
      .Field("label", &Everything::label)
      .Field("mode", &Everything::mode, {"Idle", "Run", "Jump"})
      .Field("v2", &Everything::v2)
      .Field("v3", &Everything::v3)
      .Field("v4", &Everything::v4)
      .Field("rot", &Everything::rot)
      .Field("tint", &Everything::tint)
      .Field("curve", &Everything::curve)
      .Field("other", &Everything::other)
      .Field("target", &Everything::target)
      .Field("weights", &Everything::weights)
      .Field("links", &Everything::links)
      .Field("onFire", &Everything::onFire);
}

// Objects and components draw their ids from one numbering: objects 1, 3 and 5, components 2 and
// 4. The references to 3 and 4 point forward to entries not read yet, and the links list also
// holds a null and a reference back to its own object. Changing a value here means changing
// ExpectLoaded too.
const char* kScene = R"({
  "objects": [
    {"name": "Root", "id": 1, "tag": "Player", "layer": 5, "position": [1, 2, 3], "rotation": [0, 90, 0],
     "components": [
       {"type": "Test::Everything", "id": 2, "fields": {
          "flag": true, "count": -7, "velocity": 0.1, "precise": 0.125, "label": "<b>hi</b>", "mode": "Jump",
          "v2": [1, 2], "v3": [1, 2, 3], "v4": [1, 2, 3, 4], "rot": [10, 20, 30], "tint": "#FF800080",
          "curve": [[0, 0, 0, 1], [1, 1, 1, 0]], "other": {"object": 3}, "target": {"component": 4},
          "weights": [0.5, 0.25], "links": [{"object": 3}, null, {"object": 1}],
          "onFire": [{"target": {"object": 3}, "component": "Test::Target", "method": "Hit"},
                     {"target": {"object": 3}, "component": "Test::Target", "method": "HitWith", "arg": 2.5}]}}
     ],
     "children": [
       {"name": "Child", "id": 3, "active": false, "scale": [2, 2, 2],
        "components": [{"type": "Test::Target", "id": 4}],
        "children": [{"name": "Grandchild", "id": 5}]}
     ]}
  ]
})";

class SceneFileTest : public testing::Test {
 protected:
  void SetUp() override {
    Register();
    Log::SetEcho(false);
  }
  // The echo setting is static and would outlive the fixture, so it is put back for tests that run
  // later in the same process.
  void TearDown() override { Log::SetEcho(true); }
  Engine engine;
};

// Run it once per loaded root: it invokes onFire, so a second pass over the same objects would
// find hits at 2 and fail. The ASSERT macros in here return from this function only, and the
// calling test goes on.
void ExpectLoaded(Object& root) {
  auto* e = root.GetComponent<Everything>();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(root.Tag(), "Player");
  EXPECT_EQ(root.Layer(), 5);
  // A turn of 90 degrees about y brings the forward direction onto the x axis, so x is 1 up to
  // rounding.
  EXPECT_NEAR(root.GetTransform().Forward().x, 1, 1e-5f);
  EXPECT_TRUE(e->flag);
  EXPECT_EQ(e->count, -7);
  EXPECT_FLOAT_EQ(e->speed, 0.1f);
  EXPECT_EQ(e->precise, 0.125);
  EXPECT_EQ(e->label, "<b>hi</b>");
  EXPECT_EQ(e->mode, Mode::Jump);
  EXPECT_EQ(e->v2, Vector2(1, 2));
  EXPECT_EQ(e->v3, Vector3(1, 2, 3));
  EXPECT_EQ(e->v4, Vector4(1, 2, 3, 4));
  // Compared by angle because a quaternion and its negative are the same rotation, so comparing
  // components could fail on equal rotations.
  EXPECT_LT(Quaternion::Angle(e->rot, Quaternion::Euler(10, 20, 30)), 0.01f);
  // The text #FF800080 gives one byte per channel in the order r, g, b, a. Hex 80 is 128, so green
  // and alpha are 128 / 255, about 0.502.
  EXPECT_NEAR(e->tint.g, 128 / 255.0f, 1e-6f);
  EXPECT_NEAR(e->tint.a, 128 / 255.0f, 1e-6f);
  EXPECT_NEAR(e->curve.Evaluate(0.5f), 0.5f, 1e-5f);
  Object* child = root.Find("Child");
  ASSERT_NE(child, nullptr);
  EXPECT_FALSE(child->ActiveSelf());
  EXPECT_EQ(child->GetTransform().LocalScale(), Vector3(2, 2, 2));
  EXPECT_EQ(e->other.Get(), child);
  EXPECT_EQ(e->target.Get(), child->GetComponent<Target>());
  EXPECT_TRUE(e->builtSawTarget) << "references are set before any hook runs";
  EXPECT_EQ(e->weights, (std::vector<float>{0.5f, 0.25f}));
  // A null entry keeps its place in the list; dropping it would shift the reference to the root
  // from index 2 to index 1.
  ASSERT_EQ(e->links.size(), 3u);
  EXPECT_EQ(e->links[0].Get(), child);
  EXPECT_EQ(e->links[1].Get(), nullptr);
  EXPECT_EQ(e->links[2].Get(), &root);
  ASSERT_EQ(e->onFire.entries.size(), 2u);
  // Runs both stored calls on the child's Target: Hit without an argument and HitWith with the 2.5
  // from the file.
  e->onFire.Invoke();
  EXPECT_EQ(child->GetComponent<Target>()->hits, 1);
  EXPECT_FLOAT_EQ(child->GetComponent<Target>()->last, 2.5f);
  EXPECT_NE(root.Find("Child/Grandchild"), nullptr);
}

}  // namespace

TEST_F(SceneFileTest, EveryFieldKindLoadsSavesAndReloadsEqual) {
  auto roots = SceneFile::Load(kScene, "test.json");
  ASSERT_EQ(roots.size(), 1u);
  ExpectLoaded(*roots[0]);
  // Saved before the scene is replaced, because `roots` points to objects of the scene that is
  // about to go.
  std::string saved = SceneFile::Save(roots);

  engine.ReplaceScene("again");
  LogCapture cap;
  auto again = SceneFile::Load(saved, "saved.json");
  // The saver must not write anything the loader complains about, even where the value would still
  // come out right. The saved text is printed on failure.
  EXPECT_EQ(cap.Count(LogLevel::Error), 0u) << saved;
  ASSERT_EQ(again.size(), 1u);
  ExpectLoaded(*again[0]);
}

TEST_F(SceneFileTest, PropertiesGoThroughTheirSetters) {
  auto roots = SceneFile::Load(R"({"objects": [{"name": "D", "components": [
      {"type": "Test::Dial", "fields": {"level": 42, "mode": "Run"}}]}]})", "dial.json");
  ASSERT_EQ(roots.size(), 1u);
  auto* d = roots[0]->GetComponent<Dial>();
  ASSERT_NE(d, nullptr);
  EXPECT_FLOAT_EQ(d->Level(), 10) << "the setter's clamp applies";
  EXPECT_EQ(d->GetMode(), Mode::Run);
  std::string text = SceneFile::Save(roots);
  // The saved value comes from the getter after the clamp, so the file holds 10 and not the 42
  // that was loaded. The enum is written by name, not by number.
  EXPECT_NE(text.find("\"level\": 10"), std::string::npos) << text;
  EXPECT_NE(text.find("\"mode\": \"Run\""), std::string::npos) << text;
}

TEST_F(SceneFileTest, DefaultsAreNotWritten) {
  Object& o = engine.CreateObject("Plain");
  o.AddComponent<Everything>();
  std::string text = SceneFile::Save({&o});
  // All members still have their initial values, so the component is written without a fields
  // entry, and the object at the origin without a position.
  EXPECT_EQ(text.find("\"fields\""), std::string::npos) << text;
  EXPECT_EQ(text.find("position"), std::string::npos);
}

TEST_F(SceneFileTest, BrokenInputIsLoggedAndTheRestLoads) {
  const char* broken = R"({"objects": [
    {"name": "A", "components": [{"type": "Test::Nope"}, {"type": "Test::Everything", "fields": {
        "count": "many", "speed": 4, "mode": "Fly", "other": {"object": 99}, "unknownField": 1, "v3": [1, 2]}}]},
    {"name": "B", "position": "here", "children": [{"name": "C"}]},
    7
  ]})";
  LogCapture cap;
  auto roots = SceneFile::Load(broken, "broken.json");
  // Three entries give two roots: the bare number 7 makes no object, while A and B load in spite
  // of their bad values.
  ASSERT_EQ(roots.size(), 2u);
  auto* e = roots[0]->GetComponent<Everything>();
  ASSERT_NE(e, nullptr);
  EXPECT_FLOAT_EQ(e->speed, 4) << "good values next to bad ones still load";
  EXPECT_EQ(e->count, 3) << "a bad value keeps the default";
  EXPECT_EQ(e->mode, Mode::Idle);
  EXPECT_NE(roots[1]->Find("C"), nullptr);
  for (const char* needle : {"broken.json: object 'A': unknown component type 'Test::Nope'",
                             "broken.json: object 'A': field 'count' of Test::Everything: expected an integer",
                             "field 'mode' of Test::Everything: unknown value 'Fly'",
                             "field 'other' of Test::Everything: no object with id 99",
                             "Test::Everything has no field 'unknownField'", "field 'v3' of Test::Everything: expected 3 numbers",
                             "broken.json: object 'B': field 'position': expected 3 numbers", "broken.json: an object entry is not a JSON object"})
    EXPECT_TRUE(cap.Contains(LogLevel::Error, needle)) << needle;

  LogCapture cap2;
  // Text that does not parse has no part worth keeping, so the result is an empty list and an
  // error, not an exception.
  EXPECT_TRUE(SceneFile::Load("{not json", "bad.json").empty());
  EXPECT_TRUE(cap2.Contains(LogLevel::Error, "bad.json: not valid JSON"));
}

TEST_F(SceneFileTest, LoadSceneByNameTemplatesAndAsync) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folders.
  fs::path dir = fs::temp_directory_path() / ("floppet-scenes-" + std::to_string(::getpid()));
  fs::create_directories(dir / "scenes");
  fs::create_directories(dir / "templates");
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before anything reads it.
  std::ofstream(dir / "scenes" / "Level.json") << kScene;
  std::ofstream(dir / "templates" / "Crate.json") << R"({"objects": [{"name": "Crate", "components": [{"type": "Test::Target"}]}]})";
  Resources::SetAssetsRoot(dir);

  std::vector<std::string> loaded;
  engine.sceneLoaded.Subscribe([&](Scene& s) { loaded.push_back(s.Name()); });
  Object& survivor = engine.CreateObject("Survivor");
  engine.DontDestroyOnLoad(survivor);
  Object& gone = engine.CreateObject("Gone");
  // A Ref can be asked whether its object still exists; a plain pointer could not be checked after
  // the scene change.
  Ref<Object> goneRef(&gone);

  ASSERT_TRUE(SceneFile::LoadScene("Level"));
  EXPECT_FALSE(goneRef);
  EXPECT_EQ(engine.ActiveScene().Name(), "Level");
  Object* root = engine.FindObject("Root");
  ASSERT_NE(root, nullptr);
  ExpectLoaded(*root);
  EXPECT_NE(engine.FindObject("Survivor"), nullptr);

  Object* crate = SceneFile::Instantiate("Crate", root);
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->Parent(), root);
  EXPECT_NE(crate->GetComponent<Target>(), nullptr);

  LogCapture cap;
  EXPECT_FALSE(SceneFile::LoadScene("Missing"));
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "scene 'Missing' not found"));
  EXPECT_EQ(engine.ActiveScene().Name(), "Level") << "a failed load leaves the scene as it was";
  // Seen from the templates folder, this path leads to the Level.json written above. The null
  // result therefore comes from refusing the name, not from a missing file.
  EXPECT_EQ(SceneFile::Instantiate("../scenes/Level"), nullptr) << "names may not leave the assets folder";

  auto op = SceneFile::LoadSceneAsync(SceneFile::kEmptyScene);
  // The load finishes only while frames are run. The pause leaves time for work off this thread,
  // and the 2000 rounds keep a load that never finishes from hanging the test.
  for (int i = 0; i < 2000 && !op->isDone; ++i) {
    engine.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(op->isDone);
  EXPECT_TRUE(op->succeeded);
  EXPECT_EQ(engine.ActiveScene().Name(), "Empty");
  EXPECT_EQ(engine.FindObject("Root"), nullptr);
  // One entry per completed scene change, in order. The failed load of "Missing" and the template
  // add none.
  EXPECT_EQ(loaded, (std::vector<std::string>{"Level", "Empty"}));

  // The assets root is shared by the whole process, so it is moved off the temporary folder before
  // that folder is deleted.
  Resources::SetAssetsRoot(std::getenv("FLOPPET_ASSETS") ? std::getenv("FLOPPET_ASSETS") : "assets");
  fs::remove_all(dir);
}

namespace {

struct Pin {
  Ref<Target> target;
  std::string socket;
  float level = 0.5f;
  // A plain struct has no entry in the registry; it lists its own members here, and that list
  // gives the names used in the JSON.
  static void DescribeFields(StructFields<Pin>& f) {
    f.Field("target", &Pin::target).Field("socket", &Pin::socket).Field("level", &Pin::level);
  }
};

// Holds another described struct and a list, so a list of these takes the loader through struct,
// list and struct again.
struct Port {
  std::string name;
  Pin inner;
  std::vector<float> marks;
  static void DescribeFields(StructFields<Port>& f) {
    f.Field("name", &Port::name).Field("inner", &Port::inner).Field("marks", &Port::marks);
  }
};

struct Wired : Component {
  Pin pin;
  std::vector<Port> ports;
};

// Id 7 is referenced from a direct struct field and from a struct inside a list element. Several
// members are left out on purpose: the first port has no inner target and the second no marks.
const char* kWiredScene = R"({"objects": [
  {"name": "W", "components": [
    {"type": "Test::Target", "id": 7},
    {"type": "Test::Wired", "fields": {
       "pin": {"target": {"component": 7}, "socket": "out"},
       "ports": [{"name": "a", "inner": {"socket": "x", "level": 2}, "marks": [1, 2]},
                 {"name": "b", "inner": {"target": {"component": 7}}}]}}]}
]})";

void ExpectWired(Object& o) {
  auto* w = o.GetComponent<Wired>();
  ASSERT_NE(w, nullptr);
  Target* t = o.GetComponent<Target>();
  EXPECT_EQ(w->pin.target.Get(), t);
  EXPECT_EQ(w->pin.socket, "out");
  EXPECT_FLOAT_EQ(w->pin.level, 0.5f) << "a member left out keeps its default";
  ASSERT_EQ(w->ports.size(), 2u);
  EXPECT_EQ(w->ports[0].name, "a");
  EXPECT_EQ(w->ports[0].inner.socket, "x");
  EXPECT_FLOAT_EQ(w->ports[0].inner.level, 2);
  EXPECT_EQ(w->ports[0].marks, (std::vector<float>{1, 2}));
  EXPECT_EQ(w->ports[1].inner.target.Get(), t);
}

}  // namespace

TEST_F(SceneFileTest, StructFieldsAndListsOfThemLoadSaveAndReload) {
  TypeRegistry::Instance().Register<Wired>("Test::Wired").Field("pin", &Wired::pin).Field("ports", &Wired::ports);
  LogCapture cap;
  auto roots = SceneFile::Load(kWiredScene, "wired.json");
  ASSERT_EQ(roots.size(), 1u);
  ExpectWired(*roots[0]);
  std::string saved = SceneFile::Save(roots);
  engine.ReplaceScene("again");
  auto again = SceneFile::Load(saved, "saved.json");
  ASSERT_EQ(again.size(), 1u);
  ExpectWired(*again[0]);
  // Has to stay ahead of the broken text below: the same capture goes on collecting, and from
  // there on errors are expected.
  EXPECT_EQ(cap.Count(LogLevel::Error), 0u) << saved;

  const char* broken = R"({"objects": [{"name": "B", "components": [{"type": "Test::Wired", "fields": {
      "pin": {"socket": 3, "level": 0.25, "plug": 1}, "ports": 5}}]}]})";
  auto bad = SceneFile::Load(broken, "broken.json");
  ASSERT_EQ(bad.size(), 1u);
  auto* w = bad[0]->GetComponent<Wired>();
  EXPECT_FLOAT_EQ(w->pin.level, 0.25f) << "good members next to bad ones still load";
  // Faults inside one struct field come as a single message, joined by semicolons in the first
  // text: the bad socket, then the unknown plug. The level of 0.25 between them is still taken.
  for (const char* needle : {"field 'pin' of Test::Wired: member 'socket': expected a string; no member 'plug'",
                             "field 'ports' of Test::Wired: expected a list"})
    EXPECT_TRUE(cap.Contains(LogLevel::Error, needle)) << needle;
}
