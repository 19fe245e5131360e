#pragma once
// The figure's head in water. Where the game is authoritative (host or offline, not during a
// replay) it counts the weighted time the head spends under the surface of a water body that
// can drown, plays the underwater loop and a bubble every half second of it, drowns the figure
// when the time runs out, and unlocks the near-drowning achievement for a head that surfaces in
// the last twentieth of the allowed time. Its state (0 above water, 1 under, 2 drowned) is
// replicated as two bits in full and in every delta; clients only mirror it and play the bubbles
// the host raises as events. The figure adds it to the head part when it is set up.
// Main thread only.
#include <cstdint>

#include "character/WaterSensor.h"
#include "engine/scene/Ref.h"
#include "multiplayer/INetBehavior.h"

namespace Multiplayer {
class NetIdentity;
class NetStream;
}  // namespace Multiplayer
class Floppet;
class IHeadSounds;

class FloppetHead : public WaterSensor, public Multiplayer::INetBehavior {
 public:
  static constexpr uint16_t kStateBits = 2;
  enum UnderwaterState : uint32_t { Above = 0, Under = 1, Drowned = 2 };

  /// Weighted dive seconds after which the figure drowns.
  float drownTime = 10;
  /// Depth (m) below which the dive clock runs (1 + depth) times as fast.
  float drownDepth = 3;
  /// Weighted seconds under water since the head last surfaced.
  float diveTime = 0;
  /// Dive time at which the next bubble sounds.
  float nextBubble = 0;
  /// The figure's motor sound (moved under the head by the figure; not used here).
  engine::Ref<engine::Component> sounds;
  /// The figure's sound component; the head plays through it when it implements IHeadSounds.
  engine::Ref<engine::Component> floppetAudio;
  uint32_t underwaterState = Above;
  uint32_t evtBubble = 0;
  engine::Ref<Multiplayer::NetIdentity> identity;

  /// The dive clock, once per rendered frame with the scaled frame time.
  void FrameTick() override;
  /// One frame of the dive clock with frame time `dt` (s); nothing on a client or in a replay.
  void Tick(float dt);
  /// The head left the water (false) or the figure drowned (true).
  void ExitWater(bool drown);
  /// Switches the underwater sound to match a state (nothing when it is the current one).
  void ApplyUnderwaterState(uint32_t under);
  /// A bubble with pitch 0.9 + 0.2 x drownPhase (0..1); raised as an event where authoritative.
  void PlayBubble(float drownPhase);
  /// The bubble event's handler.
  void OnBubble(Multiplayer::NetStream& stream);
  void StartUnderwaterSound();
  /// Stops the loop when it plays; a drowning stops it on choice "B" and leaves it on "A".
  void StopUnderwaterSound(bool drown);

  void StartNetwork(Multiplayer::NetIdentity& identity) override;
  void CollectState(Multiplayer::NetStream& stream) override;
  /// A two-bit state is not blended: state1's applies.
  void ApplyLerpedState(Multiplayer::NetStream& state0, Multiplayer::NetStream& state1, float mix) override;
  void ApplyState(Multiplayer::NetStream& state) override;
  /// The delta is state1's two bits in full.
  void CalculateDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& state1, Multiplayer::NetStream& delta) override;
  void AddDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& delta, Multiplayer::NetStream& result) override;
  int CalculateMaxDeltaSizeInBits() override { return kStateBits; }
  void SetMaster(bool) override {}
  /// Back above water (the sound is not touched).
  void ResetState(int) override { underwaterState = Above; }

 private:
  IHeadSounds* Sounds() const;
  /// Host, offline, or recording a replay: not a client and not playing one back.
  static bool Authoritative();
};
