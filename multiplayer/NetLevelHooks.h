#pragma once
// What the replicated level objects (NetBody, NetSceneManager) ask of the level runner, the level
// model and the figures' hands, none of which the network code may include (they are built on
// top of it). The application installs these when its types are registered; until then each
// question has the answer written beside it and each request does nothing.
#include <functional>

namespace engine {
class Object;
}

namespace Multiplayer {

struct NetLevelHooks {
  /// The checkpoint players respawn at now. None: 0.
  static inline std::function<int()> currentCheckpoint;
  /// Every figure lets go of the object at once.
  static inline std::function<void(engine::Object& object)> releaseGrabs;
  /// A client replays the host's checkpoint: the level runner enters it.
  static inline std::function<void(int checkpoint)> enterCheckpoint;
  /// A client replays the host's restart: the current level resets at the checkpoint.
  static inline std::function<void(int checkpoint)> resetLevel;

  static int CurrentCheckpoint() { return currentCheckpoint ? currentCheckpoint() : 0; }
  /// Every hook back to none (tests).
  static void Clear() {
    currentCheckpoint = nullptr;
    releaseGrabs = nullptr;
    enterCheckpoint = nullptr;
    resetLevel = nullptr;
  }
};

}  // namespace Multiplayer
