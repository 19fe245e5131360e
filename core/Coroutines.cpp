/*
 * Starts and stops routines on a lazily created host object kept across scene loads.
 */
#include "core/Coroutines.h"

#include "engine/scene/Engine.h"

engine::Ref<Coroutines> Coroutines::instance;

void Coroutines::EnsureInstance() {
  if (instance) return;
  engine::Engine& engine = engine::Engine::Instance();
  engine::Object& host = engine.CreateObject("Coroutines");
  engine.DontDestroyOnLoad(host);
  instance = &host.AddComponent<Coroutines>();
}

engine::RoutineHandle Coroutines::StartGlobalCoroutine(engine::Routine routine) {
  // Creates the host first, so callers need no set-up.
  EnsureInstance();
  return instance->StartRoutine(std::move(routine));
}

void Coroutines::StopGlobalCoroutine(engine::RoutineHandle handle) {
  if (instance) instance->StopRoutine(handle);
}

void Coroutines::OnDestroyed() {
  // Only the registered host clears the reference; destroying another instance leaves it alone.
  if (instance.Get() == this) instance.Reset();
}
