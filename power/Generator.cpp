/*
 * Runs a generator that is started by pulling a handle several times and stops by itself after its
 * run time. On the simulating peer PhysicsTick counts the pulls, puts voltage on the outlet and
 * counts down to Stop. Other peers get the running state as one bit, which drives output and
 * sound, and failed pulls as an event.
 */
#include "power/Generator.h"

#include "audio/Sound2.h"
#include "engine/scene/Object.h"
#include "levelkit/LerpNodes.h"
#include "levelkit/NodeClock.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetIdentity.h"
#include "multiplayer/NetReplaySeam.h"
#include "power/Circuit.h"
#include "power/PowerOutlet.h"

namespace {
bool Simulates() { return !Multiplayer::NetReplaySeam::isPlaying && !Multiplayer::NetGame::isClient; }
}  // namespace

void Generator::OnActivated() {
  Node::OnActivated();
  // The handle's rest position, from which every pull is measured.
  if (engine::Object* s = starter_.Get()) initialLocalPos_ = s->GetTransform().LocalPosition();
  remainingIgnitions_ = ignitionsToStart_;
}

bool Generator::Power(float voltage) {
  PowerOutlet* outlet = socket_.Get();
  // With no outlet there is no circuit to refuse the start, so it counts as a success.
  if (!outlet) return true;
  outlet->SetVoltage(voltage);
  return Circuit::Refresh(*outlet);
}

void Generator::PlaySound(bool on) {
  if (Sound2* s = sound_.Get()) {
    if (on)
      s->Play();
    else
      s->Stop();
  }
}

void Generator::Stop() {
  // Refilling the count also puts PhysicsTick back to watching the handle.
  remainingIgnitions_ = ignitionsToStart_;
  stopIn_ = 0.0f;
  Power(0.0f);
  PlaySound(false);
  output.SetValue(0.0f);
}

void Generator::PhysicsTick() {
  if (!Simulates()) return;
  // A count other than zero means waiting for pulls; zero means running, and the countdown below
  // takes over.
  if (remainingIgnitions_ != 0) {
    engine::Object* handle = starter_.Get();
    if (!handle) return;
    const float d = (handle->GetTransform().LocalPosition() - initialLocalPos_).Magnitude();
    if (isStarting_) {
      // One pull counts once: with a threshold of 0.4, the handle must come back within 0.2 before
      // the next one can count.
      if (d < startTreshold_ * 0.5f) isStarting_ = false;
      return;
    }
    if (d <= startTreshold_) return;
    isStarting_ = true;
    --remainingIgnitions_;
    // With three ignitions to start, pulls one and two fail and the third powers the circuit.
    if (remainingIgnitions_ > 0) {
      FailStart();
      return;
    }
    if (Power(kRunningVoltage)) {
      PlaySound(true);
      stopIn_ = runTime_;
      output.SetValue(1.0f);
    } else {
      // A start into a short fails quietly: the circuit has unlocked its achievement already.
      Stop();
    }
    return;
  }
  stopIn_ -= FloppetAPI::NodeClock::StepTime();
  if (stopIn_ <= 0.0f) Stop();
}

void Generator::FailStart() {
  // Receivers of the event run this method too; the check stops them from sending it on.
  if (Simulates()) {
    if (Multiplayer::NetIdentity* id = identity_.Get(); id && evtFail_) {
      id->BeginEvent(evtFail_);
      id->EndEvent();
    }
  }
  if (Sound2* s = failSound_.Get()) s->PlayOneShot(1.0f, 1.0f, 0.0f);
  // The smoke is spread over later frames by a routine, so the physics step does not wait for it.
  StartRoutine(EmitBurst());
}

void Generator::EmitSmoke() {
  if (FloppetAPI::LerpParticles* p = smoke_.Get()) {
    p->Emit(1.0f);
    p->Emit(1.0f);
  }
}

engine::Routine Generator::EmitBurst() {
  co_await engine::Seconds(kBurstDelay);
  for (int i = 0; i < kBurstFrames; ++i) {
    EmitSmoke();
    co_await engine::NextFrame();
  }
}

void Generator::StartNetwork(Multiplayer::NetIdentity& identity) {
  identity_.Reset(&identity);
  evtFail_ = identity.RegisterEvent([this](Multiplayer::NetStream&) { FailStart(); });
}

void Generator::CollectState(Multiplayer::NetStream& stream) { encoder_.CollectState(stream, output.value >= 0.5f); }

void Generator::ApplyRunning(bool on) {
  // Acts only on a change, so repeated states do not restart the sound.
  if (on && output.value < 0.5f) {
    output.SetValue(1.0f);
    PlaySound(true);
  } else if (!on && output.value > 0.5f) {
    output.SetValue(0.0f);
    PlaySound(false);
  }
}

void Generator::ApplyLerpedState(Multiplayer::NetStream& state0, Multiplayer::NetStream& state1, float mix) {
  ApplyRunning(encoder_.ApplyLerpedState(state0, state1, mix));
}

void Generator::ApplyState(Multiplayer::NetStream& state) { ApplyRunning(encoder_.ApplyState(state)); }

void Generator::CalculateDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& state1,
                               Multiplayer::NetStream& delta) {
  encoder_.CalculateDelta(state0, state1, delta, false);
}

void Generator::AddDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& delta,
                         Multiplayer::NetStream& result) {
  encoder_.AddDelta(state0, &delta, result, false);
}

void Generator::ResetState(int) {
  if (IsRunning()) Stop();
  // Needed even when nothing was running, to give back pulls already used up.
  remainingIgnitions_ = ignitionsToStart_;
}
