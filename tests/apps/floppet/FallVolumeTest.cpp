// The fall volumes of every scene that has one: each lies just under the scene's play area. Its
// top is below the bottom of the scene's lowest solid (nothing standing on a floor, or hanging
// from its edge, reaches it) but not far below (a figure that falls off meets it after a short
// drop, not at the speed of a long one), and it spans every solid across.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "apps/floppet/GameTypes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/Collider.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneFile.h"
#include "game/Game.h"
#include "game/level/LevelObjects.h"
#include "tests/support/LevelHost.h"

using namespace engine;

namespace {

// How far under the lowest solid's bottom a fall volume's top may lie.
constexpr float kMinGap = 1.0f;
constexpr float kMaxGap = 5.0f;

/// Every scene file under assets/scenes that holds a fall volume, by its scene name.
std::vector<std::string> ScenesWithFallVolumes() {
  namespace fs = std::filesystem;
  const fs::path root = Resources::AssetsRoot() / "scenes";
  std::vector<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file() || e.path().extension() != ".json") continue;
    std::ifstream file(e.path());
    std::stringstream text;
    text << file.rdbuf();
    if (text.str().find("\"FallTrigger\"") == std::string::npos) continue;
    names.push_back(fs::relative(e.path(), root).replace_extension().generic_string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class FallVolumes : public testing::Test {
 protected:
  void SetUp() override {
    RegisterGameTypes();
    engine_.AddSystem(renderer_.get());
    // As the game's root has them: the level reports to a host and boots no game of its own.
    Object& host = engine_.CreateObject("LevelHost");
    engine_.DontDestroyOnLoad(host);
    host.AddComponent<floppet_test::LevelHost>().Initialize();
    Object& root = engine_.CreateObject("GameRoot");
    root.SetActive(false);
    engine_.DontDestroyOnLoad(root);
    root.AddComponent<Game>();
  }
  void TearDown() override { engine_.RemoveSystem(renderer_.get()); }

  Engine engine_;
  AudioSystem audio_{[] {
                       AudioEngineOptions offline;
                       offline.offline = true;
                       return offline;
                     }(),
                     &engine_};
  std::unique_ptr<RenderSystem> renderer_ = RenderSystem::CreateHeadless();
};

TEST_F(FallVolumes, EachLiesJustUnderItsScenesLowestSolidAndSpansItsSolids) {
  const std::vector<std::string> scenes = ScenesWithFallVolumes();
  const std::set<std::string> checked(scenes.begin(), scenes.end());
  for (const char* shipped : {"Intro", "Push", "River", "Break"})
    EXPECT_TRUE(checked.count(shipped)) << shipped << " has no fall volume";

  for (const std::string& scene : scenes) {
    SCOPED_TRACE(scene);
    ASSERT_TRUE(SceneFile::LoadScene(scene));
    engine_.Frame();  // the colliders join the world

    float lowest = std::numeric_limits<float>::infinity();
    Bounds solids;
    bool any = false;
    for (Collider* c : engine_.FindObjectsOfType<Collider>()) {
      if (c->IsTrigger()) continue;
      const Bounds b = c->WorldBounds();
      lowest = std::min(lowest, b.min().y);
      if (any) solids.Encapsulate(b);
      else solids = b;
      any = true;
    }
    ASSERT_TRUE(any) << "a scene with nothing to stand on";

    const auto volumes = engine_.FindObjectsOfType<FallTrigger>();
    ASSERT_FALSE(volumes.empty());
    for (FallTrigger* v : volumes) {
      auto* collider = v->GetObject().GetComponent<Collider>();
      ASSERT_TRUE(collider && collider->IsTrigger()) << v->GetObject().Path();
      const Bounds b = collider->WorldBounds();
      EXPECT_LE(b.max().y, lowest - kMinGap) << v->GetObject().Path() << ": the lowest solid reaches down to " << lowest;
      EXPECT_GE(b.max().y, lowest - kMaxGap) << v->GetObject().Path() << ": the lowest solid reaches down to " << lowest;
      EXPECT_LE(b.min().x, solids.min().x) << v->GetObject().Path();
      EXPECT_LE(b.min().z, solids.min().z) << v->GetObject().Path();
      EXPECT_GE(b.max().x, solids.max().x) << v->GetObject().Path();
      EXPECT_GE(b.max().z, solids.max().z) << v->GetObject().Path();
    }
  }
}

}  // namespace
