// How long the level runner takes to bring a level into play headless: from App's launch to
// the level playing, through "Empty", the unused-asset pass and the background scene load.
// The goal is a second per load, so the ratio printed is the median load time over one second.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "character/MenuCameraEffects.h"
#include "core/Dependencies.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/UiTypes.h"
#include "game/App.h"
#include "game/AppTypes.h"
#include "game/Game.h"
#include "game/StartupExperience.h"
#include "levelkit/LevelKitTypes.h"

int main() {
  engine::Log::SetEcho(false);
  engine::RegisterPhysicsTypes();
  engine::RegisterUiTypes();
  FloppetAPI::RegisterLevelKitTypes();
  RegisterAppTypes();
  engine::Engine engine;
  auto renderer = engine::RenderSystem::CreateHeadless();
  engine.AddSystem(renderer.get());
  engine::Object* root = engine::SceneFile::Instantiate("GameRoot");
  if (!root) {
    std::fprintf(stderr, "no game root template\n");
    return 1;
  }
  engine.DontDestroyOnLoad(*root);
  engine.CreateObject("StartupExperienceUI").AddComponent<StartupExperienceUI>();
  Game* game = root->GetComponent<Game>();
  game->levels = {"test/LevelA", "test/LevelB", "Playground"};
  Dependencies::Initialize<App>();

  std::vector<double> seconds;
  for (int run = 0; run < 5; ++run) {
    App::SetState(AppSate::Menu);
    const auto start = std::chrono::steady_clock::now();
    App::instance->LaunchSinglePlayer(static_cast<uint64_t>(run % 2), 0);
    for (int i = 0; i < 100000 && App::State() != AppSate::PlayLevel; ++i) {
      engine.Frame(engine.fixedDeltaTime);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    App::instance->EnterMenu();
  }
  std::sort(seconds.begin(), seconds.end());
  // Includes the launch's fixed 0.2 s of game time, stepped here as fast as frames allow.
  std::printf("level_load_headless ratio %.2f\n", seconds[seconds.size() / 2] / 1.0);
  engine.RemoveSystem(renderer.get());
  return 0;
}
