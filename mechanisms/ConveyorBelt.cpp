/*
 * Runs a ConveyorLoop from a tween: OnValueChanged stores the tween's value as power, PhysicsTick
 * turns it into a distance, and AdvanceArrays passes that on only when a ragdoll is near enough.
 */
#include "mechanisms/ConveyorBelt.h"

#include <limits>

#include "character/Floppet.h"
#include "character/Ragdoll.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"

namespace FloppetAPI {

void ConveyorBelt::OnActivated() {
  loop.Build(*this);
  SignalTweenBase::OnActivated();
}

void ConveyorBelt::OnValueChanged(float v) {
  SignalTweenBase::OnValueChanged(v);
  power = v;
}

void ConveyorBelt::PhysicsTick() {
  if (power == 0 || !loop.Built()) return;
  AdvanceArrays(power * loop.speed * engine::Engine::Instance().fixedDeltaTime);
}

void ConveyorBelt::AdvanceArrays(float delta) {
  // Stays at the largest float when no figure has a ragdoll, which also keeps the belt still.
  float nearest = std::numeric_limits<float>::max();
  const engine::Vector3 here = GetTransform().Position();
  for (const engine::Ref<Floppet>& f : Floppet::all) {
    const Floppet* figure = f.Get();
    const Ragdoll* ragdoll = figure ? figure->ragdoll.Get() : nullptr;
    if (!ragdoll) continue;
    const float d = engine::Vector3::Distance(here, ragdoll->GetTransform().Position());
    if (d < nearest) nearest = d;
  }
  // The skipped distance is dropped, so the belt later resumes from where it stopped.
  if (nearest > kFreezeDistance) return;
  loop.AdvanceArrays(delta, false);
}

}  // namespace FloppetAPI
