/*
 * Lets a level scene run with or without a game root, building one on activation if none is found
 * and handing it the open scene as its current level.
 */
#include "game/BuiltinLevel.h"

#include "core/Dependencies.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneFile.h"
#include "game/App.h"
#include "game/Game.h"
#include "game/level/LevelObjects.h"

void BuiltinLevel::OnBuilt() {
  Level::OnBuilt();
  if (!resourcesPrefab.empty()) engine::SceneFile::Instantiate(resourcesPrefab, &GetObject());
}

void BuiltinLevel::OnActivated() {
  if (!Game::instance && !engine::Engine::Instance().FindObjectOfType<Game>(true)) {
    if (engine::Object* root = engine::SceneFile::Instantiate(gamePrefab)) {
      // The root must outlive this scene, or loading another level would destroy it.
      engine::Engine::Instance().DontDestroyOnLoad(*root);
      Dependencies::Initialize<App>();
      Game* game = Game::instance;
      const std::string& scene = engine::Engine::Instance().ActiveScene().Name();
      int number = game ? game->currentLevelNumber : -1;
      // With levels A, B, A and scene A, number ends as 2. An unlisted scene keeps the game's
      // current number.
      if (game)
        for (int i = 0; i < game->levelCount; ++i)
          if (game->levels[static_cast<size_t>(i)] == scene) number = i;  // the last equal entry wins
      if (game) game->AdoptOpenLevel(number);
      Level::OnActivated();
      if (App::instance) App::instance->BeginLevel();
      return;
    }
    engine::Log::Error("the game root template \"" + gamePrefab + "\" could not be made");
  }
  Level::OnActivated();
}

void BuiltinLevel::CompleteLevel() {
  Level::CompleteLevel();
  DisableOnExit::ExitingLevel(*this);
}
