/*
 * Installs the hooks through which the end credits reach their level and the level runner, finding
 * the level anew from the object passed in and doing nothing, or returning null, when there is
 * none.
 */
#include "game/CreditsRoad.h"

#include "engine/scene/Object.h"
#include "game/Game.h"
#include "game/level/Level.h"
#include "levels/CreditsHooks.h"

namespace {
Level* LevelAround(engine::Object& inside) { return inside.GetComponentInParent<Level>(true); }
}  // namespace

void ConnectCredits() {
  using FloppetAPI::CreditsHooks;
  CreditsHooks::foldNetHash = [](engine::Object& inside, uint32_t hash) {
    // XOR makes the result independent of the order in which hashes are folded in; folding the
    // same one twice cancels it.
    if (Level* level = LevelAround(inside)) level->netHash ^= hash;
  };
  CreditsHooks::spawnPoint = [](engine::Object& inside) -> engine::Object* {
    Level* level = LevelAround(inside);
    return level ? level->spawnPoint.Get() : nullptr;
  };
  CreditsHooks::setPreRespawn = [](engine::Object& inside, std::function<void(int, bool)> handler) {
    // Assigning replaces an earlier handler rather than adding to it.
    if (Level* level = LevelAround(inside)) level->prerespawn = std::move(handler);
  };
  CreditsHooks::lockRespawn = [](engine::Object& inside) {
    if (Level* level = LevelAround(inside)) level->respawnLocked = true;
  };
  CreditsHooks::gameOver = [] {
    if (Game::instance) Game::instance->GameOver();
  };
  CreditsHooks::resume = [] {
    if (Game::instance) Game::instance->Resume();
  };
}
