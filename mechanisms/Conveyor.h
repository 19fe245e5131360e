#pragma once
// A conveyor belt of the level kit: a node whose input times `speed` is the belt's speed in
// units per second, and a replicated behaviour. The host (or the offline game) moves the belt
// every physics step by kinematic moves; a client and a replay only show the replicated belt
// offset, reached through the same wrap so that it shows the host's meshes. Input exactly 0 moves
// nothing. No reset touches the belt. The belt itself is ConveyorLoop.
#include "levelkit/Node.h"
#include "levelkit/NodeSocket.h"
#include "mechanisms/ConveyorLoop.h"
#include "multiplayer/INetBehavior.h"
#include "multiplayer/NetFloat.h"

namespace FloppetAPI {

class Conveyor : public Node, public Multiplayer::INetBehavior {
 public:
  using Part = ConveyorLoop::Part;
  using LinearPart = ConveyorLoop::LinearPart;
  using RadialPart = ConveyorLoop::RadialPart;

  NodeInput input;
  ConveyorLoop loop;
  /// The belt offset on the wire: range one spacing, 8 full bits, deltas of 3 and 5 bits. Made
  /// when the conveyor is activated.
  Multiplayer::NetFloat encoder{1, 8, 3, 5};

  /// Builds the belt (node activation first, then the geometry, the encoder and the tracks).
  void OnActivated() override;
  /// Host or offline: moves the belt by input x speed x the fixed step.
  void PhysicsTick() override;
  /// Shows the belt at offset `newOffset` (a client's replicated state).
  void Apply(float newOffset);

  void StartNetwork(Multiplayer::NetIdentity&) override {}
  void CollectState(Multiplayer::NetStream& stream) override;
  void ApplyLerpedState(Multiplayer::NetStream& state0, Multiplayer::NetStream& state1, float mix) override;
  void ApplyState(Multiplayer::NetStream& state) override;
  void CalculateDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& state1,
                      Multiplayer::NetStream& delta) override;
  void AddDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& delta, Multiplayer::NetStream& result) override;
  int CalculateMaxDeltaSizeInBits() override { return encoder.CalculateMaxDeltaSizeInBits(); }
  void SetMaster(bool) override {}
  /// Nothing: a checkpoint leaves the belt where it is.
  void ResetState(int) override {}

 private:
  static bool ShowsReplicatedState();
};

}  // namespace FloppetAPI
