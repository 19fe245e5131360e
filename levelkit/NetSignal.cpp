/*
 * Passes a signal straight through on the host and offline, and publishes the replicated value
 * elsewhere. The input is what gets written to the stream and the output is what gets set from it,
 * with one shared encoder for full states and deltas.
 */
#include "levelkit/NetSignal.h"

#include "multiplayer/NetGame.h"
#include "multiplayer/NetReplaySeam.h"

namespace FloppetAPI {

// 0.3 is sent as trunc(38.4) = 38, which stands for 0.296875.
const Multiplayer::NetFloat NetSignal::encoder{2.0f, 9, 3, 3};

void NetSignal::Process() {
  // Leaves the output to the Apply methods; otherwise a local input would overwrite the received
  // value.
  if (Multiplayer::NetReplaySeam::isPlaying || Multiplayer::NetGame::isClient) return;
  output.SetValue(input.value);
}

void NetSignal::CollectState(Multiplayer::NetStream& stream) { encoder.CollectState(stream, input.value); }

void NetSignal::ApplyLerpedState(Multiplayer::NetStream& state0, Multiplayer::NetStream& state1, float mix) {
  output.SetValue(encoder.ApplyLerpedState(state0, state1, mix));
}

void NetSignal::ApplyState(Multiplayer::NetStream& state) { output.SetValue(encoder.ApplyState(state)); }

void NetSignal::CalculateDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& state1, Multiplayer::NetStream& delta) {
  encoder.CalculateDelta(state0, state1, delta);
}

void NetSignal::AddDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& delta, Multiplayer::NetStream& result) {
  encoder.AddDelta(state0, &delta, result);
}

int NetSignal::CalculateMaxDeltaSizeInBits() { return encoder.CalculateMaxDeltaSizeInBits(); }

}  // namespace FloppetAPI
