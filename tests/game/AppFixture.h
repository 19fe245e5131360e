#pragma once
// A game root in a fresh engine, as the title controller makes it: App, Game, NetGame and the
// registry services on one object kept across scene loads, the registry reading the engine's
// active services. Every process-wide switch starts from its default.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "character/MenuCameraEffects.h"
#include "content/WorkshopRepository.h"
#include "core/Dependencies.h"
#include "customization/RagdollTemplate.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Engine.h"
#include "engine/ui/UiTypes.h"
#include "game/App.h"
#include "game/AppTypes.h"
#include "game/Game.h"
#include "game/Shell.h"
#include "game/StartupExperience.h"
#include "menus/Dialogs.h"
#include "menus/MenuSystem.h"
#include "multiplayer/NetGame.h"

namespace floppet_test {

inline void ResetAppStatics() {
  App::ResetStatics();
  Game::instance = nullptr;  // the engine's teardown runs no hooks, so the last game's pointer stays
  Multiplayer::NetGame::ResetStatics();
  MenuSystem::ResetStatics();
  MenuCameraEffects::ResetStatics();
  Dialogs::ResetStatics();
  Shell::ResetStatics();
}

class AppFixture : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(std::getenv("FLOPPET_ECHO") == nullptr ? false : true);
    ResetAppStatics();
    engine::RegisterUiTypes();
    // The lobby scene's light, meshes and colliders.
    engine::RegisterRenderTypes();
    engine::RegisterPhysicsTypes();
    RegisterAppTypes();
    engine::Object& root = engine.CreateObject("GameRoot");
    engine.DontDestroyOnLoad(root);
    app = &root.AddComponent<App>();
    game = &root.AddComponent<Game>();
    game->levels = Levels();
    net = &root.AddComponent<Multiplayer::NetGame>();
    root.AddComponent<MenuCameraEffects>();
    root.AddComponent<WorkshopRepository>();
    root.AddComponent<RagdollTemplate>();
    engine.CreateObject("StartupExperienceUI").AddComponent<StartupExperienceUI>();
    if (StartServices()) app->Initialize();
  }
  /// The game root's level list.
  virtual std::vector<std::string> Levels() const { return {"Empty", "Empty", "Empty", "Empty"}; }
  /// Whether SetUp starts App (and with it every service) as the title controller would.
  virtual bool StartServices() const { return true; }

  void Frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) {
      input.Update();
      engine.Frame(dt);
    }
  }
  /// Frames until the predicate holds (at most `limit`), letting background scene loads finish
  /// between them; the number of frames run.
  template <typename F>
  int FramesUntil(F done, int limit = 2000) {
    int n = 0;
    while (!done() && n < limit) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      ++n;
    }
    return n;
  }

  engine::Engine engine;
  engine::Input input{false};
  App* app = nullptr;
  Game* game = nullptr;
  Multiplayer::NetGame* net = nullptr;
};

}  // namespace floppet_test
