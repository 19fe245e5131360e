/*
 * Passes the object's own active flag through a one-bit encoder for collecting and delta coding;
 * decoded flags and resets all go through SetActive, which touches the object only on a change.
 */
#include "multiplayer/NetSetActive.h"

#include "engine/scene/Object.h"

namespace Multiplayer {

void NetSetActive::SetActive(bool show) {
  if (GetObject().ActiveSelf() != show) GetObject().SetActive(show);
}

// Must run before the first ResetState, which would otherwise use the default true and activate an
// object that started inactive.
void NetSetActive::StartNetwork(NetIdentity&) { initialActive = GetObject().ActiveSelf(); }

void NetSetActive::CollectState(NetStream& stream) { encoder_.CollectState(stream, GetObject().ActiveSelf()); }

void NetSetActive::ApplyLerpedState(NetStream& state0, NetStream& state1, float mix) {
  SetActive(encoder_.ApplyLerpedState(state0, state1, mix));
}

void NetSetActive::ApplyState(NetStream& state) { SetActive(encoder_.ApplyState(state)); }

void NetSetActive::CalculateDelta(NetStream* state0, NetStream& state1, NetStream& delta) {
  encoder_.CalculateDelta(state0, state1, delta, false);
}

void NetSetActive::AddDelta(NetStream* state0, NetStream& delta, NetStream& result) {
  encoder_.AddDelta(state0, &delta, result, false);
}

void NetSetActive::ResetState(int) { SetActive(initialActive); }

}  // namespace Multiplayer
