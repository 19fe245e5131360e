/*
 * Opens a screen on grab and closes it on release on a machine that is not a client, then
 * replicates the result as two booleans. Both pass through one encoder, so only their order tells
 * them apart: remote shown first, screen open second, wherever they are written or read.
 */
#include "levels/ScreenRemote.h"

#include "engine/scene/Object.h"
#include "multiplayer/NetBody.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetStream.h"

namespace FloppetAPI {

void ScreenRemote::OnGrab() {
  if (!Multiplayer::NetGame::isClient) ShowScreen();
}

void ScreenRemote::OnRelease() {
  if (!Multiplayer::NetGame::isClient) HideScreen();
}

void ScreenRemote::StartNetwork(Multiplayer::NetIdentity& /*identity*/) {
  netBody = GetObject().GetComponent<Multiplayer::NetBody>();
}

Multiplayer::NetBody* ScreenRemote::Body() {
  if (!netBody) netBody = GetObject().GetComponent<Multiplayer::NetBody>();
  return netBody;
}

bool ScreenRemote::RemoteShown() { return Body() ? netBody->isVisible : GetObject().ActiveSelf(); }

void ScreenRemote::CollectState(Multiplayer::NetStream& stream) {
  encoder.CollectState(stream, RemoteShown());
  encoder.CollectState(stream, ScreenVisible());
}

// States repeat, so each setter runs only on a change; an open screen does not get ShowScreen
// again.
void ScreenRemote::Apply(bool remoteShown, bool screenOpen) {
  if (Body() && remoteShown != netBody->isVisible) netBody->SetVisible(remoteShown);
  if (screenOpen != ScreenVisible()) {
    if (screenOpen) ShowScreen();
    else HideScreen();
  }
}

void ScreenRemote::ApplyLerpedState(Multiplayer::NetStream& state0, Multiplayer::NetStream& state1, float mix) {
  // Two locals fix the read order; as arguments of one call, C++ could evaluate the second read
  // first and swap the flags.
  const bool shown = encoder.ApplyLerpedState(state0, state1, mix);
  const bool open = encoder.ApplyLerpedState(state0, state1, mix);
  Apply(shown, open);
}

void ScreenRemote::ApplyState(Multiplayer::NetStream& state) {
  const bool shown = encoder.ApplyState(state);
  const bool open = encoder.ApplyState(state);
  Apply(shown, open);
}

void ScreenRemote::CalculateDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& state1,
                                  Multiplayer::NetStream& delta) {
  // One call for each boolean CollectState wrote; a different number would leave the stream out of
  // step.
  encoder.CalculateDelta(state0, state1, delta, false);
  encoder.CalculateDelta(state0, state1, delta, false);
}

void ScreenRemote::AddDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& delta,
                            Multiplayer::NetStream& result) {
  encoder.AddDelta(state0, &delta, result, false);
  encoder.AddDelta(state0, &delta, result, false);
}

}  // namespace FloppetAPI
