#pragma once
// The replication scope of a level's own objects: placed at the root of the level's replicated
// objects, it gathers every network identity below it at its first frame and starts them.
// Level and checkpoint restarts reach it through the level's reset walk (NetScope is an IReset).
#include "multiplayer/NetScope.h"

namespace Multiplayer {

class NetScene : public NetScope {
 public:
  /// A level at rest costs its clients nothing (a scene may still switch it off).
  NetScene() { SetAllowSuspendCollect(true); }
  /// Starts the scope with repopulation.
  void OnFirstFrame() override { StartNetwork(true); }
};

/// Carries the net id of a level-local scope; no behaviour.
class NetSceneLocal : public engine::Component {
 public:
  uint32_t netId = 0;
};

}  // namespace Multiplayer
