#pragma once
// What the credits need of the level runner above them, filled by the game at start-up. Each
// empty hook does nothing (tests set their own).
#include <cstdint>
#include <functional>

namespace engine {
class Object;
}

namespace FloppetAPI {

struct CreditsHooks {
  /// The level around `inside`: its network hash combined with `hash` by exclusive or.
  static std::function<void(engine::Object& inside, uint32_t hash)> foldNetHash;
  /// The level's spawn point object, or null.
  static std::function<engine::Object*(engine::Object& inside)> spawnPoint;
  /// The level's pre-respawn notice (checkpoint, startingLevel) becomes `handler`.
  static std::function<void(engine::Object& inside, std::function<void(int, bool)> handler)> setPreRespawn;
  /// No more respawning in the level.
  static std::function<void(engine::Object& inside)> lockRespawn;
  /// The game leaves the level (offline to the menu, a host to the lobby).
  static std::function<void()> gameOver;
  /// The paused game runs on.
  static std::function<void()> resume;
};

}  // namespace FloppetAPI
