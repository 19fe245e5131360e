// The lobby for user levels as the game loads it: its controller wired to the lobby camera and
// the spawn, and the camera taken over while the lobby screen is up.
#include <gtest/gtest.h>

#include "character/GameCamera.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/UiTypes.h"
#include "game/AppTypes.h"
#include "game/Game.h"
#include "menus/MultiplayerLobbyController.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetTypes.h"
#include "tests/support/LevelHost.h"

namespace floppet_test {
namespace {

TEST(LobbyScene, TheWorkshopLobbyLoadsWithItsControllerAndCamera) {
  engine::Log::SetEcho(false);
  Multiplayer::NetGame::ResetStatics();
  engine::Engine engine;
  // The engine is given a plain pointer to the renderer, which is declared later and so destroyed
  // first; it has to be removed from the engine before the test ends.
  auto renderer = engine::RenderSystem::CreateHeadless();
  engine.AddSystem(renderer.get());
  // The types are registered before LoadScene, which creates the components named in the scene
  // file.
  engine::RegisterPhysicsTypes();
  engine::RegisterRenderTypes();
  Multiplayer::RegisterReplicationTypes();
  engine::RegisterUiTypes();
  RegisterAppTypes();
  std::vector<std::string> problems;
  // Subscribed before the host and the scene exist, so an error logged while either starts up
  // counts too.
  const auto token = engine::Log::Subscribe([&](const engine::LogEntry& e) {
    if (e.level == engine::LogLevel::Error) problems.push_back(e.text);
  });
  engine::Object& host = engine.CreateObject("LevelHost");
  engine.DontDestroyOnLoad(host);
  host.AddComponent<LevelHost>().Initialize();
  engine::Object& root = engine.CreateObject("GameRoot");
  root.SetActive(false);
  engine.DontDestroyOnLoad(root);
  root.AddComponent<Game>();

  ASSERT_TRUE(engine::SceneFile::LoadScene("WorkshopLobby"));
  engine.Frame(0.02f);
  MultiplayerLobbyController* controller = MultiplayerLobbyController::instance;
  ASSERT_NE(controller, nullptr);
  EXPECT_TRUE(controller->uiVisible);
  ASSERT_NE(controller->gameCamera.Get(), nullptr);
  EXPECT_TRUE(controller->gameCamera->GetObject().ActiveInHierarchy()) << "the lobby is seen through its own camera";
  ASSERT_NE(controller->playerSpawn.Get(), nullptr);
  EXPECT_EQ(controller->playerSpawn->GetTransform().Position(), (engine::Vector3{0, 1, 0}));
  // One more second of frames, so errors that come up only after loading are caught as well.
  for (int i = 0; i < 50; ++i) engine.Frame(0.02f);
  // front() is evaluated only when the check fails, that is when the list has an entry.
  EXPECT_TRUE(problems.empty()) << problems.front();
  // Teardown clears the static instance, so the checks after it go through the local pointer taken
  // earlier.
  MultiplayerLobbyController::Teardown();
  EXPECT_EQ(MultiplayerLobbyController::instance, nullptr);
  EXPECT_FALSE(controller->gameCamera->GetObject().ActiveSelf()) << "the lobby camera goes with the lobby";
  // The subscriber refers to the local problems list, so it is removed while that still exists.
  engine::Log::Unsubscribe(token);
  engine.RemoveSystem(renderer.get());
}

}  // namespace
}  // namespace floppet_test
