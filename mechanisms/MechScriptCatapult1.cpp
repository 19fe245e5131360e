/*
 * Adds logging and the timing of a delayed signal around CatapultNew, which does the actual
 * winding, firing and replication. The replicated-state overrides log and then pass their
 * arguments on unchanged, so the stream layout is the base's alone. A throw goes its own way:
 * OnThrowStarted works out a delay from the release clip and starts the Wait routine, which sends
 * the signal once the delay is over.
 */
#include "mechanisms/MechScriptCatapult1.h"

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "levelkit/ScriptNodes.h"

engine::Ref<FloppetAPI::JointScriptRatchet1> MechScriptCatapult1::ScriptRatchet() const {
  // Gives an empty reference when the ratchet is unset or is of another joint type, so callers
  // must test it.
  return engine::Ref<FloppetAPI::JointScriptRatchet1>(dynamic_cast<FloppetAPI::JointScriptRatchet1*>(ratchet.Get()));
}

void MechScriptCatapult1::Debug(std::string_view what) const {
  if (showDebug) engine::Log::Info(GetObject().Name() + std::string(what));
}

void MechScriptCatapult1::OnBuilt() {
  Debug(" Built ");
  CatapultNew::OnBuilt();
}

void MechScriptCatapult1::PlayRelease() {
  // Counted even when there is no source to play.
  ++releasesPlayed;
  if (engine::AudioSource* s = releaseSource.Get()) {
    s->SetTime(0);
    s->Play();
  }
}

void MechScriptCatapult1::OnThrowStarted() {
  // Without a release clip there is nothing to time the dust by; it comes at once.
  const engine::AudioSource* s = releaseSource.Get();
  // A clip of 2 seconds gives a wait of 1.5; one of 0.3 gives -0.2, which Wait treats as no wait
  // at all. The value must be set before the routine starts, since Wait reads it from the member.
  currentAudioClipDuration = s && s->Clip() ? s->Clip()->Length() - 0.5f : 0.0f;
  StartRoutine(Wait());
}

engine::Routine MechScriptCatapult1::Wait() {
  Debug("Waiting for the sound to finish ");
  if (currentAudioClipDuration > 0) co_await engine::SecondsUnscaled(currentAudioClipDuration);
  // The node is looked up only after the wait, and an object without one sends nothing.
  if (auto* node = GetObject().GetComponent<FloppetAPI::SignalScriptNode1>()) node->SendSignal(1);
}

void MechScriptCatapult1::Apply(float ratchetPhase, bool nowFiring) {
  Debug(" Apply Ratchet Phase");
  CatapultNew::Apply(ratchetPhase, nowFiring);
}

void MechScriptCatapult1::CollectState(Multiplayer::NetStream& stream) {
  Debug(" Collect State ");
  CatapultNew::CollectState(stream);
}

void MechScriptCatapult1::ApplyLerpedState(Multiplayer::NetStream& state0, Multiplayer::NetStream& state1, float mix) {
  Debug(" Lerped State ");
  CatapultNew::ApplyLerpedState(state0, state1, mix);
}

void MechScriptCatapult1::ApplyState(Multiplayer::NetStream& state) {
  Debug(" Apply State");
  CatapultNew::ApplyState(state);
}

void MechScriptCatapult1::CalculateDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& state1,
                                         Multiplayer::NetStream& delta) {
  Debug(" Calculate Delta ");
  CatapultNew::CalculateDelta(state0, state1, delta);
}

void MechScriptCatapult1::AddDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& delta, Multiplayer::NetStream& result) {
  Debug(" Add Delta ");
  CatapultNew::AddDelta(state0, delta, result);
}

int MechScriptCatapult1::CalculateMaxDeltaSizeInBits() {
  Debug(" Calculate Delta Max in Bits ");
  return CatapultNew::CalculateMaxDeltaSizeInBits();
}

void MechScriptCatapult1::ResetState(int checkpoint) {
  Debug(" Reset State ");
  CatapultNew::ResetState(checkpoint);
}
