/*
 * Extends the lever with a break that destroys its angular joint, and keeps that joint's existence
 * in step over the network. Both the local snap check and a received state end in Break, which
 * does nothing once the joint is gone. The encoder handles the single bit, and the bool overload
 * of ApplyState compares it with the joint before acting.
 */
#include "levelkit/BreakableLever.h"

#include "engine/scene/Object.h"
#include "levelkit/PhysicsHelpers.h"

namespace FloppetAPI {

bool BreakableLever::Intact() const {
  const AngularJoint* aj = angularJoint.Get();
  return aj && aj->jointCreated();
}

void BreakableLever::Break() {
  AngularJoint* aj = angularJoint.Get();
  if (!aj || !aj->jointCreated()) return;
  aj->DestroyMainJoint();
  engine::Object& handle = aj->body ? *aj->body.Get() : aj->GetObject();
  if (CGShift* cg = handle.GetComponent<CGShift>()) cg->ResetCG();
  // Reached just once per joint, thanks to the early return above, so repeated snap checks don't
  // replay the sound.
  if (engine::Component* s = breakSound.Get(); s && playSoundOnce) playSoundOnce(*s);
}

void BreakableLever::CheckSnap(float value, bool forcePosition) {
  // With breakNegative on, -0.8 breaks the lever, while exactly -0.75 goes on to the plain snap
  // below.
  if (value < -0.75f && breakNegative) {
    Break();
    output.SetValue(-1);
  } else if (value > 0.75f && breakPositive) {
    Break();
    output.SetValue(1);
  } else {
    Lever::CheckSnap(value, forcePosition);
  }
}

void BreakableLever::ApplyState(bool jointCreated) {
  AngularJoint* aj = angularJoint.Get();
  // An unchanged bit must stop here: resetting on every received state would keep putting an
  // intact lever back.
  if (!aj || jointCreated == aj->jointCreated()) return;
  if (jointCreated) aj->ResetState(0);
  else Break();
}

void BreakableLever::StartNetwork(Multiplayer::NetIdentity&) {
  if (AngularJoint* aj = angularJoint.Get()) aj->syncNetBody = false;
}

void BreakableLever::CollectState(Multiplayer::NetStream& stream) { encoder_.CollectState(stream, Intact()); }

void BreakableLever::ApplyLerpedState(Multiplayer::NetStream& state0, Multiplayer::NetStream& state1, float mix) {
  ApplyState(encoder_.ApplyLerpedState(state0, state1, mix));
}

void BreakableLever::ApplyState(Multiplayer::NetStream& state) { ApplyState(encoder_.ApplyState(state)); }

void BreakableLever::CalculateDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& state1,
                                    Multiplayer::NetStream& delta) {
  encoder_.CalculateDelta(state0, state1, delta, false);
}

void BreakableLever::AddDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& delta,
                              Multiplayer::NetStream& result) {
  encoder_.AddDelta(state0, &delta, result, false);
}

}  // namespace FloppetAPI
