#pragma once
// Runs routines on a hidden object that outlives scene loads, for callers whose own routines
// would stop with their scene.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

class Coroutines : public engine::Component {
 public:
  /// The hidden host, or null before the first EnsureInstance.
  static Coroutines* Instance() { return instance.Get(); }
  /// Creates the host object "Coroutines" (kept across scene loads) when there is none.
  static void EnsureInstance();
  static engine::RoutineHandle StartGlobalCoroutine(engine::Routine routine);
  /// Stops that routine on the host; nothing when there is no host.
  static void StopGlobalCoroutine(engine::RoutineHandle handle);

  void OnDestroyed() override;

 private:
  static engine::Ref<Coroutines> instance;
};
