#pragma once
// Replicates whether its object is active, as one bit of state (NetBoolEncoder); its delta is the
// exclusive or of the two frames' flags. Level scripts switch objects on and off through
// SetActive; on a client it owns the object's active flag (a NetBody on the same object then
// leaves the flag alone). Every level or checkpoint reset returns the object to the flag it had
// when the network started.
#include "engine/scene/Component.h"
#include "multiplayer/INetBehavior.h"
#include "multiplayer/NetFloat.h"

namespace Multiplayer {

class NetSetActive : public engine::Component, public INetBehavior {
 public:
  /// The object's own active flag when the network started.
  bool initialActive = true;

  /// Activates or deactivates the object, only when its own flag differs (no off-on cycle).
  void SetActive(bool show);

  void StartNetwork(NetIdentity& identity) override;
  void CollectState(NetStream& stream) override;
  /// A flag is not blended: the second frame's.
  void ApplyLerpedState(NetStream& state0, NetStream& state1, float mix) override;
  void ApplyState(NetStream& state) override;
  void CalculateDelta(NetStream* state0, NetStream& state1, NetStream& delta) override;
  void AddDelta(NetStream* state0, NetStream& delta, NetStream& result) override;
  int CalculateMaxDeltaSizeInBits() override { return encoder_.CalculateMaxDeltaSizeInBits(); }
  void SetMaster(bool) override {}
  void ResetState(int checkpoint) override;

 private:
  NetBoolEncoder encoder_;
};

}  // namespace Multiplayer
