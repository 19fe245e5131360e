#pragma once
// A level's music trigger set off by a wall breaking: once the watched shatterable has
// shattered, the host plays the trigger's track (as any music trigger: in play states, at most
// once per restart time) and sends an empty event that sets it off on every client, then the
// component switches itself off. Main thread only.
#include <cstdint>

#include "audio/Music.h"
#include "engine/scene/Ref.h"

namespace Multiplayer {
class NetIdentity;
}
class VoronoiShatter;

namespace FloppetAPI {

class MusicPlayerOnBreak : public Music {
 public:
  engine::Ref<VoronoiShatter> wall;
  uint32_t evtCollision = 0;
  engine::Ref<Multiplayer::NetIdentity> identity;

  /// Registers the event at the object's identity, when it has one.
  void OnFirstFrame() override;
  void FrameTick() override;
  void OnTriggerMusic();
};

}  // namespace FloppetAPI
