/*
 * Gives the hooks their storage: each is an empty std::function until it is assigned, and calling
 * an empty one throws, so test it first.
 */
#include "levels/CreditsHooks.h"

#include <cstdint>

namespace FloppetAPI {

std::function<void(engine::Object&, uint32_t)> CreditsHooks::foldNetHash;
std::function<engine::Object*(engine::Object&)> CreditsHooks::spawnPoint;
std::function<void(engine::Object&, std::function<void(int, bool)>)> CreditsHooks::setPreRespawn;
std::function<void(engine::Object&)> CreditsHooks::lockRespawn;
std::function<void()> CreditsHooks::gameOver;
std::function<void()> CreditsHooks::resume;

}  // namespace FloppetAPI
