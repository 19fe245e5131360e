// The stubs and small switches of other platforms' builds, as components of a running engine:
// the console switches hide their object, GorvanStart lists the packaged resources, the brightness
// component makes its material, the analytics hook follows activation; all load from scene files.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/FloppetAnalytics.h"
#include "core/GorvanStart.h"
#include "core/HandheldBrightness.h"
#include "core/PlatformStubs.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneFile.h"
#include "tests/support/TempFolder.h"

namespace {

// Each test gets its own fixture and so its own engine. The engine is a member, so it is destroyed
// after TearDown has run, when log echo is already back on.
class PlatformStubs : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    // The types must be registered before a test creates a component by name, whether through
    // TypeRegistry or from a scene file.
    RegisterPlatformStubTypes();
  }
  void TearDown() override { engine::Log::SetEcho(true); }
  engine::Engine engine;
};

TEST_F(PlatformStubs, ConsoleSwitchesHideTheirObjectFromTheFirstFrame) {
  for (const char* type : {"Tressel_DisableIfNotConsoleA", "Tressel_DisableIfNotConsoleB"}) {
    SCOPED_TRACE(type);
    engine::Object& o = engine.CreateObject(type);
    engine::Object& child = engine.CreateObject("child", &o);
    // The type is known only as a string here, so the registry makes the component instead of the
    // template form of AddComponent.
    o.AddComponent(engine::TypeRegistry::Instance().Create(type));
    engine::Object& other = engine.CreateObject("other");
    EXPECT_TRUE(o.ActiveSelf()) << "still shown until its first frame";
    engine.Frame();
    EXPECT_FALSE(o.ActiveSelf());
    // The child's own switch is not what is tested: it is hidden because its parent is.
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(other.ActiveSelf()) << "only the object that carries it";
  }
}

TEST_F(PlatformStubs, EveryStubLoadsFromASceneFileAndDoesNothing) {
  const char* level = R"({"objects": [{"name": "Stubs", "components": [
      {"type": "TresselManager::AchievementManager"}, {"type": "TresselManager::PlayersManager"},
      {"type": "custom1"}, {"type": "HandheldMovieUpdate"}, {"type": "PauseOnLag"},
      {"type": "FloppetAnalytics"}, {"type": "HandheldBrightness", "fields": {"shaderBrightness": "Unlit/Color"}}]}]})";
  // Capturing starts before the load so that errors raised while reading the scene are counted
  // too.
  engine::LogCapture log;
  auto roots = engine::SceneFile::Load(level, "stubs.json");
  // This has to be an ASSERT, as the lines below index roots[0].
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
  EXPECT_EQ(roots[0]->Components().size(), 7u);
  // Several frames run so that a stub which acts late, by hiding its object for instance, would
  // show up in the check that follows.
  for (int i = 0; i < 5; ++i) engine.Frame();
  EXPECT_TRUE(roots[0]->ActiveSelf());
  auto* brightness = roots[0]->GetComponent<HandheldBrightness>();
  ASSERT_NE(brightness, nullptr);
  ASSERT_NE(brightness->shaderBrightness, nullptr);
  // The scene text holds only a name; loading must have turned it into the shader object, and
  // saving below must write that same name back.
  EXPECT_EQ(brightness->shaderBrightness->Name(), "Unlit/Color");
  EXPECT_EQ(FloppetAnalytics::instance, roots[0]->GetComponent<FloppetAnalytics>());
  EXPECT_NE(engine::SceneFile::Save(roots).find("\"shaderBrightness\": \"Unlit/Color\""), std::string::npos);
}

TEST_F(PlatformStubs, BrightnessMaterialIsMadeOnceFromItsShader) {
  auto& b = engine.CreateObject("Brightness").AddComponent<HandheldBrightness>();
  b.SetShaderName("Unlit/Color");
  EXPECT_TRUE(b.CheckResources());
  ASSERT_NE(b.materialBrightness, nullptr);
  EXPECT_EQ(b.materialBrightness->GetShader(), b.shaderBrightness);
  // Keeps the first material so the second CheckResources call can be compared by identity; a
  // rebuilt material of the same shader would fail.
  auto made = b.materialBrightness;
  EXPECT_TRUE(b.CheckResources());
  EXPECT_EQ(b.materialBrightness, made) << "an existing material is kept";

  // Opened only now, so the count of one error belongs to the unknown name alone.
  engine::LogCapture log;
  b.SetShaderName("No/Such");
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
  EXPECT_EQ(b.ShaderName(), "Unlit/Color") << "an unknown shader leaves the field as it was";
}

TEST_F(PlatformStubs, AnalyticsInstanceFollowsActivationAndHooksNeverFail) {
  // The instance is static and outlives a single test, so this also relies on earlier tests having
  // left it null when their engines were destroyed.
  EXPECT_EQ(FloppetAnalytics::instance, nullptr);
  engine::Object& o = engine.CreateObject("Analytics");
  // Switched off before the component is added; on an active object the instance could be set at
  // once and the check for "not before activation" would prove nothing.
  o.SetActive(false);
  auto& a = o.AddComponent<FloppetAnalytics>();
  EXPECT_EQ(FloppetAnalytics::instance, nullptr) << "not before activation";
  o.SetActive(true);
  EXPECT_EQ(FloppetAnalytics::instance, &a);
  // These hooks have no result to compare: the test passes if they return normally.
  a.LoadLevel("Carry", 2, 0, 1.5f);
  a.GameOver();
  a.BeginMultiplayer(true);
  a.LogVersion("1.0");
  // Destroyed at once, so the pointer can be checked without running another frame.
  engine.DestroyImmediate(o);
  EXPECT_EQ(FloppetAnalytics::instance, nullptr) << "no dangling instance";
}

TEST_F(PlatformStubs, GorvanStartLogsEveryPackagedResourceWithItsType) {
  floppet_test::TempFolder assets;
  // The assets root is shared by the whole process, so it is saved here and put back before the
  // comparison, or later tests would look in the temporary folder.
  const auto previous = engine::Resources::AssetsRoot();
  std::filesystem::create_directories(assets.Path() / "scenes");
  std::filesystem::create_directories(assets.Path() / "sounds" / "deep");
  // Every file holds just "x", so the expected types must come from the path. The two .json files
  // differ by folder, Scene under scenes and TextAsset at the root, and .WAV in capitals must
  // still count as audio.
  for (const char* f : {"scenes/Level.json", "sounds/deep/Chime.WAV", "Logo.png", "table.csv", "record.json"})
    std::ofstream(assets.Path() / f) << "x";
  engine::Resources::SetAssetsRoot(assets.Path());
  engine::LogCapture log;
  engine.CreateObject("Gorvan").AddComponent<GorvanStart>();
  engine.Frame();
  // A second frame shows that the listing is written once and not on each frame.
  engine.Frame();
  engine::Resources::SetAssetsRoot(previous);
  std::vector<std::string> lines;
  for (const auto& e : log.Entries()) lines.push_back(e.text);
  // Comparing the whole list also fixes the order and rules out extra log lines. Paths are sorted
  // with capitals before small letters, so Logo.png comes before record.json, and subfolders
  // appear with forward slashes.
  EXPECT_EQ(lines, (std::vector<std::string>{"object: Logo.png : Texture2D", "object: record.json : TextAsset",
                                             "object: scenes/Level.json : Scene",
                                             "object: sounds/deep/Chime.WAV : AudioClip",
                                             "object: table.csv : TextAsset"}));
}

}  // namespace
