#pragma once
// Carries one graph signal from the host to the clients. On the host (and offline) its input
// passes to its output; the input's value is replicated with the object's state, so on a client
// the output follows the host's value (and a local change of the input does nothing). Its object
// carries the NetIdentity that owns the state.
#include "levelkit/Node.h"
#include "multiplayer/INetBehavior.h"
#include "multiplayer/NetFloat.h"

namespace FloppetAPI {

class NetSignal : public Node, public Multiplayer::INetBehavior {
 public:
  /// The quantiser shared by every replicated signal value: steps of 1/128 over -2 .. 2 - 1/128
  /// (a value is sent as trunc(v x 128) clamped to -256..255).
  static const Multiplayer::NetFloat encoder;

  NodeInput input;
  NodeOutput output;

  /// Host and offline, outside replay playback: output = input.
  void Process() override;

  void StartNetwork(Multiplayer::NetIdentity&) override {}
  /// Writes the input's value (the full 9-bit form).
  void CollectState(Multiplayer::NetStream& stream) override;
  void ApplyLerpedState(Multiplayer::NetStream& state0, Multiplayer::NetStream& state1, float mix) override;
  void ApplyState(Multiplayer::NetStream& state) override;
  void CalculateDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& state1, Multiplayer::NetStream& delta) override;
  void AddDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& delta, Multiplayer::NetStream& result) override;
  int CalculateMaxDeltaSizeInBits() override;
  void SetMaster(bool) override {}
  void ResetState(int) override {}
};

}  // namespace FloppetAPI
