/*
 * Respawns and then resets everything under its object while the input signal is above 0.5. No
 * edge is detected, so a signal that stays high repeats this on every Process call.
 */
#include "core/app/ResetOnSignal.h"

#include "core/app/Game.h"
#include "core/level/IRespawnable.h"
#include "core/level/ResetWalk.h"

namespace {

void RespawnWalk(engine::Object& o, const engine::Vector3& offset) {
  for (auto& c : o.Components())
    if (auto* r = dynamic_cast<IRespawnable*>(c.get())) r->Respawn(offset);
  for (engine::Object* child : o.Children()) RespawnWalk(*child, offset);
}

}  // namespace

void ResetOnSignal::Process() {
  Node::Process();
  if (input.value <= 0.5f) return;
  RespawnWalk(GetObject(), engine::Vector3::up() * height);
  // Without a running Game the reset uses checkpoint 0.
  const int checkpoint = Game::instance ? Game::instance->currentCheckpointNumber : 0;
  ResetUnder(GetObject(), checkpoint);
}
