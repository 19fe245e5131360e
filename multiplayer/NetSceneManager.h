#pragma once
// The level's carrier of two level-wide events the host raises and every client replays: a
// checkpoint was entered, and the level (or a checkpoint) was restarted. It sits on an object with
// a NetIdentity inside the level's scope; the manager of the loaded level is `instance` from its
// first frame to its destruction. Without one, the events are dropped (the host still handles its
// own checkpoints and restarts).
//
// Both payloads are one checkpoint number in 6 bits, so only 0 .. 63 can travel: a number
// outside that range is refused with an error when raised (the field would wrap 64 to 0 on the
// clients).
//
// Its handlers are registered when its identity starts (it is a replicated behaviour with no
// state of its own): an identity that starts again forgets its handlers, and registering there
// numbers them alike on every peer however often the scope starts.
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "multiplayer/INetBehavior.h"

namespace Multiplayer {

class NetIdentity;

class NetSceneManager : public engine::Component, public INetBehavior {
 public:
  static constexpr int kCheckpointBits = 6;
  static constexpr int kMaxCheckpoint = (1 << kCheckpointBits) - 1;

  static NetSceneManager* instance;
  engine::Ref<NetIdentity> identity;
  uint32_t evtCheckpoint = 0;
  uint32_t evtResetLevel = 0;

  /// Finds the identity and becomes the instance (not without an identity).
  void OnFirstFrame() override;
  void OnDestroyed() override;

  /// Registers the checkpoint handler, then the reset handler.
  void StartNetwork(NetIdentity& identity) override;
  // No state of its own: nothing is written or read.
  void CollectState(NetStream&) override {}
  void ApplyLerpedState(NetStream&, NetStream&, float) override {}
  void ApplyState(NetStream&) override {}
  void CalculateDelta(NetStream*, NetStream&, NetStream&) override {}
  void AddDelta(NetStream*, NetStream&, NetStream&) override {}
  int CalculateMaxDeltaSizeInBits() override { return 0; }
  void SetMaster(bool) override {}
  void ResetState(int) override {}

  /// Host: every client's game enters the checkpoint too (called after the host's own).
  static void EnterCheckpoint(int checkpoint);
  /// Host: every client resets its level at the checkpoint (called after the host's own).
  static void ResetLevel(int checkpoint);
  /// A level load begins: forgets every replicated scope but the players' (nothing to forget:
  /// each scope keeps its own state).
  static void ClearAllButPlayers();

 private:
  static void Raise(uint32_t NetSceneManager::*event, int checkpoint, const char* sent);
};

}  // namespace Multiplayer
