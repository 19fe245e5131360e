#pragma once
// A level's scene loaded as the game loads it, for the level kit's scene tests: the engine's and
// the game's component types, a headless renderer, and the two objects that outlive a load as the
// game's own do: the level host, and a game root that is never started, so the level does not
// boot a game of its own.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/AudioTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneTypes.h"
#include "game/AppTypes.h"
#include "game/Game.h"
#include "levelkit/SignalManager.h"
#include "levelkit/figures/FigureHelpers.h"
#include "multiplayer/NetTypes.h"
#include "tests/levelkit/JointFixture.h"
#include "tests/support/LevelHost.h"

namespace levelkit_test {

class LevelSceneFixture : public JointFixture {
 protected:
  void SetUp() override {
    JointFixture::SetUp();
    engine::RegisterPhysicsTypes();
    engine::RegisterRenderTypes();  // the level's meshes and daylight
    engine::RegisterSceneTypes();   // curves
    RegisterAppTypes();
    FloppetAPI::RegisterLevelKitFigureTypes();
    engine::RegisterAudioTypes();  // the sources of motor sounds
    RegisterAudioGameTypes();      // the level's emitters
    Multiplayer::RegisterReplicationTypes();  // the level's scope and its identities
    engine.AddSystem(renderer.get());
    engine::Object& host = engine.CreateObject("LevelHost");
    engine.DontDestroyOnLoad(host);
    host.AddComponent<floppet_test::LevelHost>().Initialize();
    engine::Object& root = engine.CreateObject("GameRoot");
    root.SetActive(false);
    engine.DontDestroyOnLoad(root);
    root.AddComponent<Game>();
  }
  void TearDown() override {
    engine.RemoveSystem(renderer.get());
    JointFixture::TearDown();
  }
  /// Loads the scene, failing the test on any error it logs, then resets the signals as the level
  /// runner does after a load.
  void Load(const std::string& scene) {
    engine::LogCapture cap;
    ASSERT_TRUE(engine::SceneFile::LoadScene(scene));
    for (const engine::LogEntry& e : cap.Entries())
      if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.text;
    FloppetAPI::SignalManager::BeginReset();
    FloppetAPI::SignalManager::EndReset();
  }
  /// The component of the object at `path` (the test fails when there is none).
  template <typename T>
  T& On(const std::string& path) {
    engine::Object* o = engine.FindObject(path);
    T* c = o ? o->GetComponent<T>() : nullptr;
    EXPECT_NE(c, nullptr) << path;
    return *c;
  }
  std::unique_ptr<engine::RenderSystem> renderer = engine::RenderSystem::CreateHeadless();
};

}  // namespace levelkit_test
