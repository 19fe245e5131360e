// The crates test level played headless: its scene scope and event carrier start, the crates
// take their saved rest poses, a fallen crate brings back its whole group, and a restart at a
// checkpoint with an override puts the group at that checkpoint.
#include <gtest/gtest.h>

#include "audio/AudioTypes.h"
#include "audio/CollisionAudioEngine.h"
#include "audio/CollisionAudioSensor.h"
#include "core/level/LevelPhysicsInfo.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"
#include "game/Game.h"
#include "game/LevelCollisionSounds.h"
#include "game/level/Level.h"
#include "levelkit/LevelKitTypes.h"
#include "multiplayer/NetBody.h"
#include "multiplayer/NetScene.h"
#include "multiplayer/NetSceneManager.h"
#include "multiplayer/NetTypes.h"
#include "tests/game/AppFixture.h"
#include "tests/support/ExpectNear.h"

namespace floppet_test {
namespace {

class CratesLevel : public AppFixture {
 protected:
  std::vector<std::string> Levels() const override { return {"test/Crates", "Empty"}; }
  void SetUp() override {
    engine::RegisterPhysicsTypes();
    FloppetAPI::RegisterLevelKitTypes();
    Multiplayer::RegisterReplicationTypes();
    RegisterAudioGameTypes();
    Multiplayer::NetSceneManager::instance = nullptr;
    renderer = engine::RenderSystem::CreateHeadless();
    engine.AddSystem(renderer.get());
    AppFixture::SetUp();
    App::SetState(AppSate::Menu);
    app->LaunchSinglePlayer(0, 0);
    FramesUntil([] { return App::State() == AppSate::PlayLevel; });
    ASSERT_EQ(App::State(), AppSate::PlayLevel);
  }
  void TearDown() override { engine.RemoveSystem(renderer.get()); }
  engine::Transform& Crate(int i) { return engine.FindObject("Crates/Pallet/Crate" + std::to_string(i))->GetTransform(); }
  std::unique_ptr<engine::RenderSystem> renderer;
};

TEST_F(CratesLevel, TheSceneScopeStartsAndTheCratesTakeTheirSavedPoses) {
  Frames(5);
  auto* scope = engine.FindObject("Crates")->GetComponent<Multiplayer::NetScene>();
  ASSERT_NE(scope, nullptr);
  EXPECT_TRUE(scope->isStarted);
  EXPECT_EQ(scope->list.size(), 5u);  // the manager, the pallet and three crates
  ASSERT_NE(Multiplayer::NetSceneManager::instance, nullptr);
  ASSERT_EQ(LevelPhysicsInfo::levelInfos.count("Crates"), 1u);
  LevelPhysicsInfo::SetSavedRigidBodies("Crates");
  ExpectNear(Crate(1).Position(), engine::Vector3(-0.6f, 1, 0), 1e-3f);
  ExpectNear(Crate(3).Position(), engine::Vector3(0, 2, 0), 1e-3f);
}

TEST_F(CratesLevel, AFallenCrateBringsBackItsGroupAndARestartUsesTheCheckpointsPlace) {
  Frames(100);  // the crates drop onto the pallet
  EXPECT_LT(Crate(1).Position().y, 1.5f);
  Crate(2).SetPosition(engine::Vector3(0, -70, 0));
  Crate(1).SetPosition(engine::Vector3(3, 0.5f, 0));
  Frames(12);
  // Each crate back 5 above its start (and falling again once the hold ends).
  for (auto [i, x] : {std::pair{1, -0.6f}, std::pair{2, 0.6f}}) {
    EXPECT_NEAR(Crate(i).Position().x, x, 1e-3f);
    EXPECT_GT(Crate(i).Position().y, 7.5f);
    EXPECT_LE(Crate(i).Position().y, 8.75f + 1e-3f);
  }

  game->EnterCheckpoint(1);
  game->RestartCheckpoint();
  // The pallet's place moves to checkpoint 1's override, 10 along x: the group comes with it.
  floppet_test::ExpectNear(Crate(1).Position(), engine::Vector3(9.4f, 3.75f, 0), 1e-3f);
  floppet_test::ExpectNear(engine.FindObject("Crates/Pallet")->GetTransform().Position(), engine::Vector3(10, 0.25f, 0), 1e-3f);
}

// A level that brings no collision-sound table gets the game's when it loads, and each of its
// replicated bodies a sensor; giving them again adds nothing.
TEST_F(CratesLevel, TheLevelsBodiesGetTheGamesCollisionSounds) {
  Frames(2);
  engine::Object* level = engine.FindObject("Crates");
  ASSERT_TRUE(level);
  auto* table = level->GetComponentInChildren<CollisionAudioEngine>(true);
  ASSERT_TRUE(table) << "the game's table under the level";
  EXPECT_EQ(CollisionAudioEngine::instance.Get(), table);
  EXPECT_GT(table->numberedRules, 0u);
  EXPECT_LT(table->numberedRules, CollisionAudioEngine::kMaxSentRules);
  EXPECT_TRUE(table->ResolveFinal(SurfaceType::Stone, SurfaceType::Stone)) << "nameless colliders sound as stone";
  for (int i = 1; i <= 3; ++i)
    EXPECT_TRUE(engine.FindObject("Crates/Pallet/Crate" + std::to_string(i))->GetComponent<CollisionAudioSensor>()) << i;
  EXPECT_EQ(LevelCollisionSounds::Give(*level), 0);
  EXPECT_EQ(level->GetComponentsInChildren<CollisionAudioEngine>(true).size(), 1u);
}

}  // namespace
}  // namespace floppet_test
