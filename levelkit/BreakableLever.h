#pragma once
// A lever that snaps off when pushed past an enabled end: beyond -0.75 with breakNegative, or
// beyond 0.75 with breakPositive (strictly; the ends themselves snap as a plain lever), its
// angular joint goes, the handle's centre of mass is put back and the break sound plays once;
// the output then stays at -1 or 1. It replicates one bit: 1 while the angular joint exists.
// A client whose lever broke on its own is put back by a 1, and one whose lever is intact is
// broken by a 0. A level restart makes the joint again (the angular joint's own reset).
#include <functional>

#include "engine/scene/Ref.h"
#include "levelkit/Lever.h"
#include "multiplayer/INetBehavior.h"
#include "multiplayer/NetFloat.h"

namespace FloppetAPI {

class BreakableLever : public Lever, public Multiplayer::INetBehavior {
 public:
  /// The game's sound emitter played on the break; the kit plays it through playSoundOnce,
  /// which the game's types install (the kit knows no sound emitters).
  engine::Ref<engine::Component> breakSound;
  bool breakPositive = false;
  bool breakNegative = false;

  /// Plays an emitter once at volume 1, pitch 1, no delay.
  static inline std::function<void(engine::Component& emitter)> playSoundOnce;

  /// When the angular joint exists: destroys it now, resets the handle's centre of mass (when it
  /// has a CGShift) and plays the break sound. Nothing when it is already gone.
  void Break();
  void CheckSnap(float value, bool forcePosition) override;
  /// Brings the lever to the replicated bit (true: the joint exists).
  void ApplyState(bool jointCreated);
  bool Intact() const;

  /// Leaves the angular joint's own value out of the state frame.
  void StartNetwork(Multiplayer::NetIdentity& identity) override;
  void CollectState(Multiplayer::NetStream& stream) override;
  void ApplyLerpedState(Multiplayer::NetStream& state0, Multiplayer::NetStream& state1, float mix) override;
  void ApplyState(Multiplayer::NetStream& state) override;
  void CalculateDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& state1,
                      Multiplayer::NetStream& delta) override;
  void AddDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& delta, Multiplayer::NetStream& result) override;
  int CalculateMaxDeltaSizeInBits() override { return encoder_.CalculateMaxDeltaSizeInBits(); }
  void SetMaster(bool) override {}
  /// Nothing: the angular joint resets itself.
  void ResetState(int) override {}

 private:
  Multiplayer::NetBoolEncoder encoder_;
};

}  // namespace FloppetAPI
