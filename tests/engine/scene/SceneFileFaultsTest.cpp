// Hostile or damaged scene and template files: every wrong value is reported with the file, the
// object and the field and loading goes on; nesting is capped; enum fields take only the values
// their type names.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/SceneFile.h"

using namespace engine;

namespace {

// Feeds scene texts with wrong values to SceneFile::Load and checks both what is built and what is
// logged. One small component offers a field of several kinds; the fixture registers it before
// each test, because the texts refer to it by its registered name. The tests with a table start a
// log capture per row, load, and then compare objects, values and messages. The last two helpers
// make and measure long chains of children for the nesting cap.
enum class Shade { Red, Green, Blue };
// Value 0 has no name: only 1 and 2 are valid (as a camera's clear flags start at 1).
enum class Flags { Unset, One, Two };

// Apart from `on`, the initial values are not zero values, so a field that kept its default can be
// told from one that was overwritten with zero, false or an empty text.
struct Gauge : Component {
  int count = 3;
  float level = 1;
  bool on = false;
  Shade shade = Shade::Green;
  Flags flags = Flags::One;
  std::string label = "none";
  CallbackList onFire;
  // Empty because the tests only need a method that can be registered and named in a call; none of
  // them invokes onFire.
  void Fire() {}
};

void Register() {
  // The name lists go by position: entry i names enum value i, and an empty entry leaves that
  // value without a name. SetUp calls this for every test on the one shared registry, so
  // registering the same name again has to be accepted.
  TypeRegistry::Instance()
      .Register<Gauge>("Test::Gauge")
      .Field("count", &Gauge::count)
      .Field("level", &Gauge::level)
      .Field("on", &Gauge::on)
      .Field("shade", &Gauge::shade, {"Red", "Green", "Blue"})
      .Field("flags", &Gauge::flags, {"", "One", "Two"})
      .Field("label", &Gauge::label)
      .Field("onFire", &Gauge::onFire)
      .Method("Fire", &Gauge::Fire);
}

class SceneFileFaults : public testing::Test {
 protected:
  void SetUp() override {
    Register();
    Log::SetEcho(false);
  }
  void TearDown() override { Log::SetEcho(true); }
  // gtest makes a new fixture object per test, so each test starts with its own engine, built
  // before SetUp and destroyed after TearDown.
  Engine engine;
};

// `fields` must be a whole JSON object, braces included. The result is one entry of an objects
// list and not a document, so callers still wrap it in {"objects": [...]}.
std::string Gauged(const std::string& fields) {
  return R"({"name": "G", "components": [{"type": "Test::Gauge", "fields": )" + fields + "}]}";
}

}  // namespace

TEST_F(SceneFileFaults, WrongTypesAreReportedWithFileObjectAndFieldAndTheRestLoads) {
  struct Case {
    const char* what;
    std::string entry;  // one object entry, loaded before a good one
    // Text expected in the error. The object is quoted by name, or as '?' when the name itself is
    // the wrong value; some rows give only the part from the field on.
    const char* message;
  } cases[] = {
      {"a number as name", R"({"name": 5})", "t.json: object '?': field 'name': expected a string"},
      {"a text as active flag", R"({"name": "A", "active": "yes"})", "t.json: object 'A': field 'active': expected true or false"},
      {"a number as tag", R"({"name": "A", "tag": 5})", "t.json: object 'A': field 'tag': expected a string"},
      {"a layer out of range", R"({"name": "A", "layer": 99})", "t.json: object 'A': field 'layer': layer must be 0..31"},
      {"a text as layer", R"({"name": "A", "layer": "x"})", "t.json: object 'A': field 'layer': expected an integer"},
      {"a text as id", R"({"name": "A", "id": "x"})", "t.json: object 'A': field 'id': expected {\"id\": id}"},
      {"a rotation of two numbers", R"({"name": "A", "rotation": [1, 2]})", "t.json: object 'A': field 'rotation': expected 3 numbers"},
      {"components not a list", R"({"name": "A", "components": {}})", "t.json: object 'A': field 'components': expected a list"},
      {"children not a list", R"({"name": "A", "children": 3})", "t.json: object 'A': field 'children': expected a list"},
      {"a text as enabled flag", R"({"name": "A", "components": [{"type": "Test::Gauge", "enabled": "no"}]})",
       "t.json: object 'A' component 'Test::Gauge': field 'enabled': expected true or false"},
      {"a text as component id", R"({"name": "A", "components": [{"type": "Test::Gauge", "id": "x"}]})",
       "t.json: object 'A': Test::Gauge: field 'id': expected {\"id\": id}"},
      {"an integer beyond int", Gauged(R"({"count": 10000000000})"), "t.json: object 'G': field 'count' of Test::Gauge: integer out of range"},
      {"a float beyond float", Gauged(R"({"level": 1e39})"), "t.json: object 'G': field 'level' of Test::Gauge: number out of range"},
      {"a number as flag", Gauged(R"({"on": 1})"), "field 'on' of Test::Gauge: expected true or false"},
      {"a number as text", Gauged(R"({"label": 5})"), "field 'label' of Test::Gauge: expected a string"},
      {"a call's method as number", Gauged(R"({"onFire": [{"component": "Test::Gauge", "method": 5}]})"),
       "field 'onFire' of Test::Gauge: a call's component and method are strings"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rows reuse the names A, G and After, so each gets a scene of its own.
    engine.ReplaceScene("faults");
    LogCapture log;
    std::vector<Object*> roots;
    // The list is declared outside the macro because it is read after it. An exception would fail
    // the test here, with the row's trace attached.
    ASSERT_NO_THROW(roots = SceneFile::Load(R"({"objects": [)" + c.entry + R"(, {"name": "After"}]})", "t.json"));
    ASSERT_EQ(roots.size(), 2u) << "the damaged object and the next one both load";
    EXPECT_EQ(roots[1]->Name(), "After");
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.message)) << c.message;
  }
}

TEST_F(SceneFileFaults, DamagedValuesLeaveTheDefaults) {
  LogCapture log;
  auto roots = SceneFile::Load(R"({"objects": [{"name": 5, "active": "yes", "layer": 99,
      "components": [{"type": "Test::Gauge", "enabled": "no", "fields": {"count": 1e10, "level": 1e39}}]}]})",
                               "t.json");
  ASSERT_EQ(roots.size(), 1u);
  Object& o = *roots[0];
  // The refused name 5 leaves the object with its default name; the '?' seen in messages is not
  // stored.
  EXPECT_EQ(o.Name(), "Object");
  EXPECT_TRUE(o.ActiveSelf()) << "a bad active flag keeps the default (active)";
  EXPECT_EQ(o.Layer(), 0);
  auto* g = o.GetComponent<Gauge>();
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(g->Enabled());
  // 1e10 is beyond a 32-bit int and 1e39 beyond the largest float, about 3.4e38. Both must be
  // refused whole, not clamped or wrapped.
  EXPECT_EQ(g->count, 3);
  EXPECT_FLOAT_EQ(g->level, 1);
  // The largest float written by the saver reads back: it is just above the float in decimal.
  auto max = SceneFile::Load(R"({"objects": [)" + Gauged(R"({"level": 3.4028235e+38})") + "]}", "max.json");
  ASSERT_EQ(max.size(), 1u);
  // Compared exactly: the text has to round to the maximum itself, not be refused, which would
  // leave 1, nor become infinity.
  EXPECT_EQ(max[0]->GetComponent<Gauge>()->level, std::numeric_limits<float>::max());
}

TEST_F(SceneFileFaults, EnumFieldsTakeOnlyTheValuesTheTypeNames) {
  struct Case {
    const char* fields;
    // Refused rows expect Green and One, the defaults. The row with 4294967296 is 2 to the power
    // 32: cut to 32 bits it would be 0 and pass as Red, so the range has to be checked before the
    // value is narrowed.
    Shade shade;
    Flags flags;
    const char* message;  // nullptr: loads without error
  } cases[] = {
      {R"({"shade": 2, "flags": 2})", Shade::Blue, Flags::Two, nullptr},
      {R"({"shade": "Red", "flags": "One"})", Shade::Red, Flags::One, nullptr},
      {R"({"shade": 3})", Shade::Green, Flags::One, "field 'shade' of Test::Gauge: value 3 out of range (0..2)"},
      {R"({"shade": 99})", Shade::Green, Flags::One, "value 99 out of range (0..2)"},
      {R"({"shade": -1})", Shade::Green, Flags::One, "value -1 out of range"},
      {R"({"shade": 4294967296})", Shade::Green, Flags::One, "value 4294967296 out of range"},
      {R"({"flags": 1000})", Shade::Green, Flags::One, "field 'flags' of Test::Gauge: value 1000 out of range (1..2)"},
      {R"({"flags": 0})", Shade::Green, Flags::One, "value 0 out of range (1..2)"},
      {R"({"flags": ""})", Shade::Green, Flags::One, "unknown value ''"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    LogCapture log;
    auto roots = SceneFile::Load(R"({"objects": [)" + Gauged(c.fields) + "]}", "e.json");
    ASSERT_EQ(roots.size(), 1u);
    auto* g = roots[0]->GetComponent<Gauge>();
    EXPECT_EQ(g->shade, c.shade);
    EXPECT_EQ(g->flags, c.flags);
    // The else belongs to this if, since gtest's macros guard against capturing an outer else.
    if (c.message) EXPECT_TRUE(log.Contains(LogLevel::Error, c.message)) << c.message;
    else EXPECT_EQ(log.Count(LogLevel::Error), 0u);
  }
}

TEST_F(SceneFileFaults, AnEnumFieldRegisteredWithoutItsNamesIsRefused) {
  struct Bare : Component {
    Shade shade = Shade::Red;
  };
  EXPECT_THROW(TypeRegistry::Instance().Register<Bare>("Test::Bare").Field("shade", &Bare::shade), std::logic_error);
  // A list holding only an empty name allows no value at all, so it is refused like a missing
  // list.
  EXPECT_THROW(TypeRegistry::Instance().Register<Bare>("Test::Bare").Field("shade", &Bare::shade, {""}), std::logic_error);
  // The same type name is registered once more after two throws, so a refused field must not block
  // a later, correct registration. One name is enough, although Shade has three values.
  EXPECT_NO_THROW(TypeRegistry::Instance().Register<Bare>("Test::Bare").Field("shade", &Bare::shade, {"Red"}));
}

namespace {

/// A chain of `levels` objects, each the only child of the one before.
std::string Chain(int levels) {
  std::string open, close;
  for (int i = 0; i < levels; ++i) {
    // Opening and closing parts grow separately and are joined once. Two levels give {"name":
    // "L0", "children": [{"name": "L1", "children": []}]}.
    open += R"({"name": "L)" + std::to_string(i) + R"(", "children": [)";
    close += "]}";
  }
  // The innermost object has an empty children list.
  return R"({"objects": [)" + open + close + "]}";
}

// Counts the top object itself, so an object without children has depth 1. It follows first
// children only, which is the full depth just for chains like those built above.
int Depth(Object& top) {
  int depth = 1;
  for (Object* o = &top; !o->Children().empty(); o = o->Children().front()) ++depth;
  return depth;
}

}  // namespace

TEST_F(SceneFileFaults, ChildrenNestDeeperThan256LevelsAreCut) {
  // 256 is the last depth built whole and 257 the first one cut. At 20000 levels the text nests
  // over 40000 brackets, an object and a list per level, and still has to yield the first 256
  // objects.
  struct Case {
    int levels;
    int built;
    bool error;
  } cases[] = {{256, 256, false}, {257, 256, true}, {2000, 256, true}, {20000, 256, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.levels);
    engine.ReplaceScene("deep");
    LogCapture log;
    auto roots = SceneFile::Load(Chain(c.levels), "deep.json");
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(Depth(*roots[0]), c.built);
    // The object is named by its path from the root, so its beginning is enough to match.
    EXPECT_EQ(log.Contains(LogLevel::Error, "deep.json: object 'L0/"), c.error);
    EXPECT_EQ(log.Contains(LogLevel::Error, "children nested deeper than 256 levels are left out"), c.error);
    // Runs a frame over the chain just built, so frame work on the hierarchy meets the deepest one
    // allowed.
    engine.Frame();
  }
}
