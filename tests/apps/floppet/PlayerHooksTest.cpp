// What the game hangs on a player of this device when the session spawns it: the figure's head
// becomes an ear of the listener while the player lives, and after every physics step the
// figure's standing contacts of that step become the current ones, so a figure that leaves the
// ground stops standing.
#include <gtest/gtest.h>

#include "apps/floppet/GameTypes.h"
#include "audio/Listener.h"
#include "character/Floppet.h"
#include "character/GroundManager.h"
#include "character/LocalPlayer.h"
#include "character/Ragdoll.h"
#include "multiplayer/NetHost.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"
#include "multiplayer/NetPlayer.h"
#include "tests/character/PlayerWorld.h"

namespace {

class PlayerHooksTest : public testing::Test {
 protected:
  void SetUp() override {
    player_test::ResetPlayerWorld();
    RegisterGameTypes();
    listener = &engine.CreateObject("Listener").AddComponent<Listener>();
    host.isLocal = true;
    Multiplayer::NetPlayerInfo info;
    info.netId = 8;
    info.host = &host;
    player = &Multiplayer::NetPlayer::SpawnPlayer(engine, info, nullptr);
    figure = player->GetObject().GetComponentInChildren<Floppet>(true);
  }
  void TearDown() override { player_test::ResetPlayerWorld(); }

  engine::Engine engine;
  Multiplayer::NetHost host{"local", "local"};
  Listener* listener = nullptr;
  Multiplayer::NetPlayer* player = nullptr;
  Floppet* figure = nullptr;
};

TEST_F(PlayerHooksTest, TheLocalFiguresHeadIsAnEarWhileThePlayerLives) {
  ASSERT_TRUE(figure && figure->ragdoll);
  engine::Object& head = *figure->ragdoll->partHead.transform;
  ASSERT_EQ(listener->earList.size(), 1u);
  EXPECT_EQ(listener->earList[0].Get(), &head);
  EXPECT_EQ(listener->GetTransform().Parent(), &head.GetTransform()) << "one ear: the listener rides on it";

  player->DespawnPlayer();  // the head goes; the listener must not go with it
  EXPECT_TRUE(listener->earList.empty());
  EXPECT_EQ(listener->GetTransform().Parent(), nullptr) << "back where it was built: the scene root";
}

TEST_F(PlayerHooksTest, StandingLastsOnlyWhileTheStepsKeepReportingIt) {
  ASSERT_TRUE(figure && figure->groundManager);
  GroundManager& ground = *figure->groundManager;
  engine::Object& floor = engine.CreateObject("Floor");
  ground.ObjectEnter(floor);  // reported by a foot in the latest integration
  EXPECT_TRUE(ground.IsStanding(&floor));
  player->PostFixedUpdate();  // the next step's network work, before its integration
  EXPECT_FALSE(ground.IsStanding(&floor)) << "not reported again: the figure left the floor";
}

TEST_F(PlayerHooksTest, APlayerLeavesCleanlyWhenTheSceneHasNoListener) {
  ASSERT_TRUE(figure);
  ASSERT_EQ(LocalPlayer::all.size(), 1u);
  engine.DestroyImmediate(listener->GetObject());
  ASSERT_FALSE(Listener::instance);
  player->DespawnPlayer();
  EXPECT_TRUE(LocalPlayer::all.empty()) << "the local player is removed even with no ears to take off";
}

}  // namespace
