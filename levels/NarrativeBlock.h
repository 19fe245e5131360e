#pragma once
// A voice-over that plays once, with its subtitle, when a player has stayed in the volume for a
// while. The host (or the offline game) decides and tells the clients through a network event;
// a client never starts it by itself. While a tutorial video owns the subtitle line the
// narration waits, and plays as soon as the video lets go if the player is still inside.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class AudioClip;
}
namespace Multiplayer {
class NetIdentity;
class NetStream;
}  // namespace Multiplayer

namespace FloppetAPI {

class NarrativeBlock : public engine::Component {
 public:
  float showTime = 5;
  float triggerDelay = 3;
  std::string subtitle;
  std::shared_ptr<const engine::AudioClip> voiceover;
  bool wasPlayed = false;
  bool inside = false;
  double enterTime = 0;
  uint32_t evtCollision = 0;
  engine::Ref<Multiplayer::NetIdentity> identity;

  /// The game clock (seconds); tests set their own.
  static std::function<double()> clock;

  /// Plays the narration unless already played or the video lock holds; true when it played.
  bool Play();
  /// Play for a scene event, which has no use for the answer.
  void Trigger() { Play(); }
  void Localize(const std::string& text) { subtitle = text; }
  void OnNarrativePlay(Multiplayer::NetStream& stream);
  /// A player entered or left (the zone hooks call these for "Player" colliders).
  void PlayerEntered();
  void PlayerLeft();
  /// The frame's decision, taken on the host and offline only.
  void Tick();

  void OnFirstFrame() override;
  void OnZoneEnter(engine::Collider& other) override;
  void OnZoneExit(engine::Collider& other) override;
  void FrameTick() override { Tick(); }
};

/// Plays its narration at once when a player enters its volume, on any machine.
class NarrativeForceTrigger : public engine::Component {
 public:
  engine::Ref<NarrativeBlock> narrative;
  void OnZoneEnter(engine::Collider& other) override;
};

}  // namespace FloppetAPI
