// Level data has bounds: a scene, template or bundle above the scene limits is refused whole with
// a message naming the limit; a quit signal stops a load and a frame's remaining physics steps.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/scene/AssetBundle.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneLimits.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::AssetBundle;
using engine::SceneFile;
using engine::SceneLimits;

/// Small limits for the case, the defaults back afterwards.
class SceneLimitsTest : public testing::Test {
 protected:
  // Current() gives access to the one shared set of limits, so it is copied before being changed.
  // Limits of 3 and 4 let the tests step just over them with short texts.
  void SetUp() override {
    engine::Log::SetEcho(false);
    saved_ = SceneLimits::Current();
    SceneLimits::Current().maxBodies = 3;
    SceneLimits::Current().maxBundleEntries = 4;
  }
  // Puts the whole struct back, which also covers a test that sets further limits itself.
  void TearDown() override { SceneLimits::Current() = saved_; }
  engine::Engine engine;

 private:
  SceneLimits saved_;
};

/// An object entry with `bodies` rigid bodies, one per child under a parent (the count reaches
/// into children), and a collider that is no body.
std::string Objects(int bodies) {
  // Each child is one body, so Objects(2) is a Pile with children Box0 and Box1. With 0 the list
  // stays empty and the text is still valid JSON.
  std::string children;
  for (int i = 0; i < bodies; ++i)
    children += std::string(i ? "," : "") + R"({"name": "Box)" + std::to_string(i) +
                R"(", "components": [{"type": "engine::RigidBody"}, {"type": "engine::BoxCollider"}]})";
  return R"({"objects": [{"name": "Pile", "components": [{"type": "engine::BoxCollider"}], "children": [)" + children + "]}]}";
}

/// A bundle of `scenes` empty scenes, `templates` templates and `assets` assets.
std::string Bundle(int scenes, int templates, int assets, const std::string& firstScene = R"({"objects": []})") {
  // `firstScene` replaces the content of S0 only and has no effect when `scenes` is 0. Names are
  // numbered within each kind, so no key occurs twice.
  std::string text = R"({"format": "floppet-bundle", "version": 1, "scenes": {)";
  for (int i = 0; i < scenes; ++i) text += std::string(i ? "," : "") + "\"S" + std::to_string(i) + "\": " + (i ? R"({"objects": []})" : firstScene);
  text += R"(}, "templates": {)";
  for (int i = 0; i < templates; ++i) text += std::string(i ? "," : "") + "\"T" + std::to_string(i) + R"(": {"objects": []})";
  text += R"(}, "assets": {)";
  for (int i = 0; i < assets; ++i) text += std::string(i ? "," : "") + "\"A" + std::to_string(i) + R"(": "SGk=")";
  return text + "}}";
}

TEST_F(SceneLimitsTest, ADocumentWithMoreBodiesThanTheLimitMakesNothing) {
  engine::LogCapture log;
  EXPECT_EQ(SceneFile::Load(Objects(3), "three.json").size(), 1u) << "at the limit it loads";
  // Components that are no list make nothing, so they count for nothing.
  std::string notAList = Objects(3);
  // Puts three more objects in front of Pile in the same list. Two of them hold a rigid body under
  // an object where a list belongs, so counting every mention would give 5 and refuse the
  // document; the count has to stay at 3.
  notAList.insert(notAList.find("{\"name\": \"Pile\""),
                  R"({"name": "Odd", "components": {"a": {"type": "engine::RigidBody"}}}, {"name": "Bare"}, )"
                  R"({"name": "Odder", "children": {"b": {"components": [{"type": "engine::RigidBody"}]}}}, )");
  // The four roots are Odd, Bare, Odder and Pile.
  EXPECT_EQ(SceneFile::Load(notAList, "odd.json").size(), 4u);
  EXPECT_NE(engine.FindObject("Pile/Box2"), nullptr);
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "maxBodies"));

  EXPECT_TRUE(SceneFile::Load(Objects(4), "four.json").empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "four.json holds 4 rigid bodies, more than the 3 a level may hold (SceneLimits::maxBodies)"));
  // The two piles come from three.json and odd.json, both loaded into the same scene; a third
  // would mean that four.json was built in part.
  int piles = 0;
  for (engine::Object* r : engine.ActiveScene().Roots()) piles += r->Name() == "Pile";
  EXPECT_EQ(piles, 2) << "the refused document made no object";
}

TEST_F(SceneLimitsTest, ASceneFileAboveTheLimitIsRefusedAndTheSceneStays) {
  floppet_test::TempFolder assets;
  std::filesystem::create_directories(assets.Path() / "scenes");
  std::ofstream(assets.Path() / "scenes" / "Heap.json") << Objects(4);
  std::ofstream(assets.Path() / "scenes" / "Small.json") << Objects(2);
  // Kept because the assets root is shared by the process; the last line of the test sets it back.
  const auto previous = engine::Resources::AssetsRoot();
  engine::Resources::SetAssetsRoot(assets.Path());
  ASSERT_TRUE(SceneFile::LoadScene("Small"));
  engine::LogCapture log;
  EXPECT_FALSE(SceneFile::LoadScene("Heap"));
  EXPECT_EQ(engine.ActiveScene().Name(), "Small") << "the scene before is left as it was";
  EXPECT_NE(engine.FindObject("Pile/Box1"), nullptr);

  auto op = SceneFile::LoadSceneAsync("Heap");
  // The background load makes progress as frames run. The loop ends after 500 rounds, at least a
  // second of waiting, so a stuck load fails the assertion below instead of hanging.
  for (int i = 0; i < 500 && !op->isDone; ++i) {
    engine.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(op->isDone);
  EXPECT_FALSE(op->succeeded);
  EXPECT_EQ(engine.ActiveScene().Name(), "Small");
  // Counts log entries, not just whether one exists: the direct load and the background load must
  // each give one refusal. The capture begins after Small was loaded.
  size_t refusals = 0;
  for (const auto& e : log.Entries()) refusals += e.text.find("SceneLimits::maxBodies") != std::string::npos;
  EXPECT_EQ(refusals, 2u) << "the load and the background load both say why";
  engine::Resources::SetAssetsRoot(previous);
}

TEST_F(SceneLimitsTest, ABundleAboveItsEntriesOrWithAHeavySceneIsRefusedWhole) {
  struct Case {
    const char* name;
    std::string text;
    const char* why;  // null: it opens
  };
  // The limit is on the sum over scenes, templates and assets: 2 + 1 + 1 = 4 opens, 1 + 2 + 2 = 5
  // does not. The body limit applies to a single scene inside the bundle, and the message names
  // its entry.
  const Case cases[] = {
      {"four entries of every kind", Bundle(2, 1, 1), nullptr},
      {"five scenes", Bundle(5, 0, 0), "5 entries, more than the 4 a bundle may hold (SceneLimits::maxBundleEntries)"},
      {"templates and assets count", Bundle(1, 2, 2), "5 entries, more than the 4"},
      {"a scene at the body limit", Bundle(1, 0, 0, Objects(3)), nullptr},
      {"a scene above the body limit", Bundle(1, 0, 0, Objects(4)), "scenes entry \"S0\" holds 4 rigid bodies, more than the 3"},
  };
  for (const Case& c : cases) {
    engine::LogCapture log;
    auto bundle = AssetBundle::FromText(c.text, "user");
    // Compares two truth values, so it fails both when a good bundle is refused and when a bad one
    // opens.
    EXPECT_EQ(bundle == nullptr, c.why != nullptr) << c.name;
    if (c.why) {
      EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.why)) << c.name;
    }
  }
}

TEST_F(SceneLimitsTest, AHundredThousandSceneBundleIsRefusedByItsEntries) {
  // Goes back to the default limits, since the message expected here quotes 1024 and not the 4
  // from SetUp.
  SceneLimits::Current() = SceneLimits{};
  engine::LogCapture log;
  EXPECT_EQ(AssetBundle::FromText(Bundle(100000, 0, 0), "huge"), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "100000 entries, more than the 1024"));
}

// The depth check reads only the structure: brackets inside texts (escaped quotes too) are text,
// and blanks between brackets do not hide nesting.
TEST_F(SceneLimitsTest, NestingIsCountedOverTheStructureOnly) {
  // The same 400 brackets are used in two ways: as characters inside a text, and as real nesting
  // with a blank after each one.
  std::string brackets(400, '['), spaced, closing;
  for (int i = 0; i < 400; ++i) spaced += "[ ", closing += "] ";
  // The raw string keeps the backslash, so the key contains an escaped quote. A scan that took
  // this quote for the end of the text would be out of step from there on and count the brackets
  // in the value as nesting.
  const std::string text = R"({"format": "floppet-bundle", "version": 1, "assets": {"A\"[": ")" + brackets + R"("}})";
  engine::LogCapture log;
  AssetBundle::FromText(text, "texts");
  EXPECT_FALSE(log.Contains("nested too deeply"));
  EXPECT_TRUE(log.Contains("not base64")) << "read as far as the asset's value";
  // Drops the first bundle's messages, so that the next check sees only the second one's.
  log.Clear();
  AssetBundle::FromText(R"({"format": "floppet-bundle", "version": 1, "scenes": {"a": )" + spaced + closing + "}}", "spaced");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "nested too deeply"));
}

// A bundle read from its file holds what its text says, its bytes decoded whole.
TEST_F(SceneLimitsTest, ABundleFileOpensWithItsAssets) {
  floppet_test::TempFolder dir;
  const auto file = dir.Path() / "level.bundle";
  std::ofstream(file) << R"({"format": "floppet-bundle", "version": 1, "scenes": {"S": {"objects": []}},
                             "assets": {"abc": "YWJj", "Hi": "SGk="}})";
  auto bundle = AssetBundle::Open(file);
  ASSERT_NE(bundle, nullptr);
  // Three bytes fill four base64 characters exactly, while the two bytes of "Hi" need one padding
  // sign, which must not turn into an extra byte.
  EXPECT_EQ(bundle->LoadBytes("abc"), (std::vector<uint8_t>{'a', 'b', 'c'}));
  EXPECT_EQ(bundle->LoadBytes("Hi"), (std::vector<uint8_t>{'H', 'i'}));
}

TEST_F(SceneLimitsTest, AQuitSignalStopsALoadAndTheFramesRemainingSteps) {
  struct StepCounter : engine::Component {
    int steps = 0;
    void PhysicsTick() override { ++steps; }
  };
  auto& counter = engine.CreateObject("counter").AddComponent<StepCounter>();
  bool signalled = false;
  // The callback reads the local flag by reference, so setting the flag later is enough to raise
  // the signal.
  engine.quitSignal = [&] { return signalled; };
  engine.Frame(0.1f);
  // A frame of 0.1 seconds takes five physics steps, one per 0.02 seconds. The next frame is
  // equally long and would bring the count to 10 without the signal.
  EXPECT_EQ(counter.steps, 5);
  signalled = true;
  engine.Frame(0.1f);
  EXPECT_EQ(counter.steps, 5) << "no step once the signal came";

  engine::LogCapture log;
  // Two bodies are within the limit of 3, so the empty result can only come from the signal.
  EXPECT_TRUE(SceneFile::Load(Objects(2), "late.json").empty());
  EXPECT_EQ(engine.FindObject("Pile"), nullptr) << "nothing half made is left";
  EXPECT_TRUE(log.Contains("late.json: load stopped, the game is quitting"));
  EXPECT_EQ(AssetBundle::FromText(Bundle(1, 0, 0), "late"), nullptr);
  EXPECT_TRUE(log.Contains("the game is quitting"));

  // The flag is still true at this point; removing the callback is what lets the next load run.
  engine.quitSignal = nullptr;
  EXPECT_EQ(SceneFile::Load(Objects(2), "after.json").size(), 1u) << "the quit path's own loads run whole";
}

}  // namespace
