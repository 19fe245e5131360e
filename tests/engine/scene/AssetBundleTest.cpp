// Data-only asset bundles: what a good bundle holds, and every malformed one refused whole.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/AssetBundle.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Reflection.h"

namespace {

using engine::AssetBundle;

// One small bundle shared by the two loading tests. Plank is nested under Deck so that a lookup by
// path can show children are built too, and SGk= is base64 for the two bytes H and i.
constexpr const char* kBundle = R"({"format": "floppet-bundle", "version": 1,
  "scenes": {"Assets/Levels/Bridge.json": {"objects": [{"name": "Deck", "children": [{"name": "Plank"}]}]},
             "Assets/Levels/Other.json": {"objects": []}},
  "templates": {"Crate": {"objects": [{"name": "Crate"}]}},
  "assets": {"Textures/Hi.bin": "SGk="}})";

TEST(AssetBundle, HoldsScenesTemplatesAndBytes) {
  engine::Engine engine;
  engine::Log::SetEcho(false);
  auto bundle = AssetBundle::FromText(kBundle, "test");
  ASSERT_TRUE(bundle);
  const std::vector<std::string> paths = {"Assets/Levels/Bridge.json", "Assets/Levels/Other.json"};
  EXPECT_EQ(bundle->GetAllScenePaths(), paths);
  EXPECT_EQ(AssetBundle::SceneNameOf(paths[0]), "Bridge");
  std::vector<std::string> loaded;
  // Subscribed before the load, since the event fires during it; the list then shows that one load
  // announces exactly one scene, under its short name.
  engine.sceneLoaded.Subscribe([&](engine::Scene& s) { loaded.push_back(s.Name()); });
  ASSERT_TRUE(bundle->LoadScene("Bridge"));
  EXPECT_EQ(engine.ActiveScene().Name(), "Bridge");
  EXPECT_EQ(loaded, std::vector<std::string>{"Bridge"});
  ASSERT_NE(engine.FindObject("Deck/Plank"), nullptr);
  engine::Object* crate = bundle->Instantiate("Crate");
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(bundle->Instantiate("Missing"), nullptr);
  EXPECT_EQ(bundle->LoadBytes("Textures/Hi.bin"), (std::vector<uint8_t>{'H', 'i'}));
  EXPECT_FALSE(bundle->LoadScene("Nowhere"));

  // Ref handles are taken while both objects live, because they test false once their object is
  // gone, where a raw pointer would dangle.
  engine::Ref<engine::Object> deck(engine.FindObject("Deck")), made(crate);
  bundle->Unload(true);
  // A frame runs before the checks, so they hold whether the objects go at once or during the
  // frame.
  engine.Frame();
  EXPECT_FALSE(deck) << "the scene's objects go with the bundle";
  EXPECT_FALSE(made);
  EXPECT_FALSE(bundle->LoadScene("Bridge"));
  EXPECT_FALSE(bundle->LoadBytes("Textures/Hi.bin"));
}

TEST(AssetBundle, UnloadWithoutObjectsKeepsTheScene) {
  engine::Engine engine;
  auto bundle = AssetBundle::FromText(kBundle, "test");
  // The full path is accepted here, where the test above loads the same scene by its short name.
  ASSERT_TRUE(bundle && bundle->LoadScene("Assets/Levels/Bridge.json"));
  bundle->Unload(false);
  engine.Frame();
  EXPECT_NE(engine.FindObject("Deck"), nullptr);
}

TEST(AssetBundle, RefusesMalformedBundlesWhole) {
  engine::Log::SetEcho(false);
  // 400 brackets opened and closed again are well-formed JSON, so only the depth limit can refuse
  // this text, not the syntax check.
  std::string deep;
  for (int i = 0; i < 400; ++i) deep += "[";
  for (int i = 0; i < 400; ++i) deep += "]";
  struct Case {
    std::string text;
    const char* why;
  };
  // Each text is meant to fail for the reason beside it. 4294967297 is 2^32 + 1, which would pass
  // for version 1 if cut to 32 bits; QQ==QQ has valid characters but carries on after its padding.
  const Case cases[] = {
      {"not json", "not JSON"},
      {R"([1, 2])", "not an asset bundle"},
      {R"({"format": "zip", "version": 1})", "not an asset bundle"},
      {R"({"format": {"name": "floppet-bundle"}, "version": 1})", "not an asset bundle"},
      {R"({"format": "floppet-bundle", "version": 4294967297})", "unknown bundle version"},
      {R"({"format": "floppet-bundle", "version": 2})", "unknown bundle version"},
      {R"({"format": "floppet-bundle", "version": "1"})", "unknown bundle version"},
      {R"({"format": "floppet-bundle", "version": 1, "scenes": []})", "\"scenes\" is not an object"},
      {R"({"format": "floppet-bundle", "version": 1, "scenes": {"a": 5}})", "no scene document"},
      {R"({"format": "floppet-bundle", "version": 1, "scenes": {"a": {"objects": 5}}})", "no scene document"},
      {R"({"format": "floppet-bundle", "version": 1, "templates": {"t": "run me"}})", "no scene document"},
      {R"({"format": "floppet-bundle", "version": 1, "assets": {"x": 3}})", "not base64"},
      {R"({"format": "floppet-bundle", "version": 1, "assets": {"x": "ab$d"}})", "not base64"},
      {R"({"format": "floppet-bundle", "version": 1, "assets": {"x": "QQ==QQ"}})", "not base64"},
      {R"({"format": "floppet-bundle", "version": 1, "scenes": {"a": )" + deep + "}}", "nested too deeply"},
  };
  for (const Case& c : cases) {
    // A fresh capture for each case, so an error logged by an earlier one cannot satisfy this
    // one's check.
    engine::LogCapture log;
    EXPECT_EQ(AssetBundle::FromText(c.text, "bad"), nullptr) << c.text.substr(0, 80);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.why)) << c.why << " for " << c.text.substr(0, 80);
  }
  EXPECT_EQ(AssetBundle::Open("/nonexistent/bundle"), nullptr);
}

}  // namespace
