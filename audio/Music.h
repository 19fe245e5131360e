#pragma once
// A level's music trigger: asks the music player for its track when set off, at most once per
// restartInMinutes of game time and only while a level is played. With shuffle on it plays only
// when it overrides the shuffle. MusicPlayer is set off by a player entering its trigger volume;
// the host decides and sends an empty event, which sets off the same player on every client.
// Main thread only.
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Multiplayer {
class NetIdentity;
}

namespace FloppetAPI {

class Music : public engine::Component {
 public:
  static inline engine::Ref<Music> currentMusic;

  std::string song;
  engine::Ref<Music> mainPlayer;
  float restartInMinutes = 10;
  bool overrideShuffle = false;
  float lastPlayTime = -100000;

  /// In a play state and past the restart time: stamps the time and plays.
  void Trigger();
  void PlayMusic();
  /// With shuffle off, the current trigger plays again once its restart time has passed.
  void FrameTick() override;
  /// The trigger that acts: mainPlayer when set, else this one.
  Music& Target() { return mainPlayer ? *mainPlayer : *this; }

  static bool InPlayState();
};

class MusicPlayer : public Music {
 public:
  uint32_t evtCollision = 0;
  engine::Ref<Multiplayer::NetIdentity> identity;

  void OnFirstFrame() override;
  void OnZoneEnter(engine::Collider& other) override;
  void OnTriggerMusic();
};

}  // namespace FloppetAPI
