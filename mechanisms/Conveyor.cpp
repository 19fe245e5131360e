/*
 * Drives one ConveyorLoop from either of two sources: the node input over the fixed step, or a
 * belt offset read from a network stream. The encoder turns that offset into bits and back, and
 * both paths end in ConveyorLoop::AdvanceArrays.
 */
#include "mechanisms/Conveyor.h"

#include "engine/scene/Engine.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetReplaySeam.h"

namespace FloppetAPI {

bool Conveyor::ShowsReplicatedState() { return Multiplayer::NetReplaySeam::isPlaying || Multiplayer::NetGame::isClient; }

void Conveyor::OnActivated() {
  Node::OnActivated();
  loop.ComputeGeometry(GetTransform());
  // Needs the spacing ComputeGeometry has just derived, since that is the encoder's range; 1 is
  // used when the spacing is 0.
  encoder = Multiplayer::NetFloat(loop.segmentSpacing > 0 ? loop.segmentSpacing : 1, 8, 3, 5);
  loop.Build(*this);
}

void Conveyor::PhysicsTick() {
  if (ShowsReplicatedState() || input.value == 0 || !loop.Built()) return;
  loop.AdvanceArrays(input.value * loop.speed * engine::Engine::Instance().fixedDeltaTime, false);
}

// AdvanceArrays takes a step, so the absolute offset becomes a difference, which Wrap adds back.
void Conveyor::Apply(float newOffset) { loop.AdvanceArrays(newOffset - loop.currentOffset, ShowsReplicatedState()); }

void Conveyor::CollectState(Multiplayer::NetStream& stream) { encoder.CollectState(stream, loop.currentOffset); }

void Conveyor::ApplyLerpedState(Multiplayer::NetStream& state0, Multiplayer::NetStream& state1, float mix) {
  Apply(encoder.ApplyLerpedState(state0, state1, mix));
}

void Conveyor::ApplyState(Multiplayer::NetStream& state) { Apply(encoder.ApplyState(state)); }

void Conveyor::CalculateDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& state1,
                              Multiplayer::NetStream& delta) {
  encoder.CalculateDelta(state0, state1, delta);
}

void Conveyor::AddDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& delta, Multiplayer::NetStream& result) {
  encoder.AddDelta(state0, &delta, result);
}

}  // namespace FloppetAPI
