/*
 * Runs one level at a time as a coroutine and tracks its progress in a state that other code reads
 * through the static instance. A load goes from LoadingLevel to PlayingLevel, or back to Inactive
 * with a report to App. Scene events are subscribed on activation and dropped on deactivation.
 */
#include "core/app/Game.h"

#include <memory>

#include "character/MenuCameraEffects.h"
#include "core/Dependencies.h"
#include "core/app/App.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneFile.h"

Game* Game::instance = nullptr;

void Game::Initialize() {
  instance = this;
  Dependencies::Initialize<MenuCameraEffects>();
  Dependencies::OnInitialized(this);
  state = GameState::Inactive;
}

void Game::OnActivated() {
  HasSceneLoaded = false;
  auto& engine = engine::Engine::Instance();
  loadedToken_ = engine.sceneLoaded.Subscribe([this](engine::Scene& s) {
    HasSceneLoaded = true;
    engine::Log::Info("OnSceneLoaded: " + s.Name() + "  mode=Single");
  });
  unloadedToken_ = engine.sceneUnloaded.Subscribe([](engine::Scene& s) { engine::Log::Info("OnSceneUnloaded: " + s.Name()); });
}

void Game::OnDeactivated() {
  HasSceneLoaded = false;
  // The engine may already be gone at shutdown, and then there is nothing to unsubscribe from.
  if (!engine::Engine::HasInstance()) return;
  auto& engine = engine::Engine::Instance();
  // The load callback captures this, so it must not stay subscribed after the component goes away.
  engine.sceneLoaded.Unsubscribe(loadedToken_);
  engine.sceneUnloaded.Unsubscribe(unloadedToken_);
}

void Game::OnDestroyed() {
  if (instance == this) instance = nullptr;
}

void Game::BeginLoadLevel(const std::string& levelPath, uint64_t level, int checkpoint, std::function<void()> onComplete) {
  std::string scene = levelPath;
  // A number past the end of the list leaves the name empty, which LoadLevel treats as a failed
  // load.
  if (scene.empty() && level < levels.size()) scene = levels[static_cast<size_t>(level)];
  StartRoutine(LoadLevel(std::move(scene), level, checkpoint, std::move(onComplete)));
}

// Parameters are taken by value because the coroutine outlives the call that started it.
engine::Routine Game::LoadLevel(std::string sceneName, uint64_t level, int checkpoint, std::function<void()> onComplete) {
  state = GameState::LoadingLevel;
  engine::SceneFile::LoadScene(engine::SceneFile::kEmptyScene);
  co_await engine::NextFrame();
  std::shared_ptr<engine::SceneLoadOperation> op;
  if (!sceneName.empty()) op = engine::SceneFile::LoadSceneAsync(sceneName);
  if (op) {
    // The lambda holds its own shared pointer, keeping the operation alive while it is polled.
    std::function<bool()> done = [op] { return op->isDone.load(); };
    co_await engine::Until(done);
  }
  if (!op || !op->succeeded) {
    engine::Log::Error("Level load failed.");
    state = GameState::Inactive;
    if (App::instance) App::instance->ServerFailedToLoad();
    co_return;
  }
  currentLevelNumber = static_cast<int>(level);
  currentCheckpointNumber = checkpoint;
  // Set before the callback, so onComplete already sees the new level, checkpoint and state.
  state = GameState::PlayingLevel;
  if (onComplete) onComplete();
}

void Game::UnloadLevel() {
  currentCheckpointNumber = 0;
  workshopLevel.clear();
  state = GameState::Inactive;
}

void Game::RestartCheckpoint() {
  engine::Log::Info("restart at checkpoint " + std::to_string(currentCheckpointNumber));
}
