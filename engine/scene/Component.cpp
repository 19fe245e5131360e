/*
 * Forwards a component's enable switch and routine calls to the engine singleton.
 */
#include "engine/scene/Component.h"

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"

namespace engine {

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Without an object only the flag changes, and no engine is needed.
  if (object_) Engine::Instance().OnComponentEnabledChanged(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!object_ || !object_->ActiveInHierarchy()) {
    Log::Warning("routine not started: " + (object_ ? object_->Name() : std::string("?")) + " is inactive");
    return {};
  }
  // Passing `this` as owner is what lets StopAllRoutines find the routine later.
  return Engine::Instance().Routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) { Engine::Instance().Routines().Stop(handle); }

void Component::StopAllRoutines() { Engine::Instance().Routines().StopOwnedBy(this); }

}  // namespace engine
