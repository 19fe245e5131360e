/*
 * Builds the run's single save manager on demand and ticks it with unscaled frame time, so queued
 * loads and saves do not depend on the game's time scale.
 */
#include "core/save/SaveSystem.h"

#include "engine/scene/Engine.h"
#include "engine/scene/Reflection.h"

std::unique_ptr<PlatformSaveManager> SaveSystem::manager;
engine::GameServices* SaveSystem::services = nullptr;

PlatformSaveManager& SaveSystem::Manager() {
  if (!manager) {
    manager = std::make_unique<PlatformSaveManager>(services);
    manager->Initialise();
  }
  return *manager;
}

void SaveSystem::ResetManager(engine::GameServices* useServices) {
  // Destroys the manager at once, so a reference kept from an earlier Manager() call must not be
  // used after this.
  manager.reset();
  services = useServices;
}

void SaveSystem::OnBuilt() {
  engine::Engine::Instance().DontDestroyOnLoad(GetObject());
  Manager().Initialise();
}

void SaveSystem::FrameTick() { Manager().Update(engine::Engine::Instance().UnscaledDeltaTime()); }

void SaveSystem::RegisterType() { engine::TypeRegistry::Instance().Register<SaveSystem>("SaveSystem"); }
