/*
 * Respawns before resetting, with checkpoint 0 when no Game exists; an input of exactly 0.5 does
 * nothing.
 */
#include "game/ResetOnSignal.h"

#include "core/IRespawnable.h"
#include "core/level/ResetWalk.h"
#include "game/Game.h"

void ResetOnSignal::Process() {
  Node::Process();
  if (input.value <= 0.5f) return;
  RespawnWalk(GetObject(), engine::Vector3::up() * height);
  const int checkpoint = Game::instance ? Game::instance->currentCheckpointNumber : 0;
  ResetUnder(GetObject(), checkpoint);
}
