/*
 * The source-driven signals register callbacks on activation and remove them on deactivation. Each
 * callback ignores the float it is handed and recomputes the result from all current source
 * values, then publishes it through SetValue. SignalSine has no source and steps its own phase
 * every frame.
 */
#include "levelkit/ValueSignals.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "levelkit/NodeClock.h"

namespace {

constexpr float kPi = 3.1415927f;

}  // namespace

// --- average and product ---

void SignalOfSources::OnActivated() {
  SignalBase::OnActivated();
  for (auto& s : sources) Listen(s.Get(), [this](float) { SourceChanged(); });
}

void SignalOfSources::OnDeactivated() {
  SignalBase::OnDeactivated();
  // The callbacks hold a raw this, so they must not outlive the signal.
  StopListening();
}

void SignalAverage::SourceChanged() {
  if (sources.empty()) return;
  float sum = 0;
  for (auto& s : sources)
    if (SignalBase* src = s.Get()) sum += src->value;
  // An empty reference adds nothing to the sum but still counts in the divisor: sources of 1 and 1
  // plus an empty slot give 2/3.
  SetValue(sum / static_cast<float>(sources.size()));
}

void SignalMultiply::SourceChanged() {
  float product = 1;
  for (auto& s : sources)
    if (SignalBase* src = s.Get()) product *= src->value;
  SetValue(product);
}

// --- combine ---

void SignalCombine::OnActivated() {
  SignalBase::OnActivated();
  Listen(source1.Get(), [this](float) { SourceChanged(); });
  Listen(source2.Get(), [this](float) { SourceChanged(); });
}

void SignalCombine::OnDeactivated() {
  StopListening();
  SignalBase::OnDeactivated();
}

void SignalCombine::ResetState(int /*checkpoint*/) {}

void SignalCombine::SourceChanged() {
  // The latch returns before the sources are read, so their going off no longer matters.
  if (staysOn && boolValue()) return;
  // An empty source counts as off: And then gives 0, while Or and Xor follow the other source.
  const bool a = source1 && source1->boolValue();
  const bool b = source2 && source2->boolValue();
  switch (operation) {
    case SignalBoolOperation::And: SetValue(a && b); break;
    case SignalBoolOperation::Or: SetValue(a || b); break;
    case SignalBoolOperation::Xor: SetValue(a != b); break;
    default: break;  // Sum, Mul, Max, Min: the value stays as it is
  }
}

// --- threshold ---

void SignalTreshold::OnActivated() {
  SignalBase::OnActivated();
  Listen(source.Get(), [this](float) { SourceChanged(); });
}

void SignalTreshold::OnDeactivated() {
  StopListening();
  SignalBase::OnDeactivated();
}

void SignalTreshold::SourceChanged() {
  if (staysOn && boolValue()) return;
  if (!source) return;
  const float v = source->value;
  // Both comparisons are strict, so a source equal to treshold gives 0 with or without invert.
  SetValue(invert ? v < treshold : v > treshold);
}

// --- sine ---

void SignalSine::FrameTick() {
  // The sine is mapped from -1..1 to 0..1 first: with min 2 and max 6, phase 0 gives 4 and a
  // quarter turn gives 6.
  SetValue(engine::Mathf::Lerp(min, max, 0.5f + 0.5f * std::sin(phase)));
  // The negated test also stops a NaN period before it reaches the division and spoils the phase.
  if (!(period > 0)) return;
  constexpr float kTurn = kPi * 2.0f;
  phase += FloppetAPI::NodeClock::FrameTime() / period * kPi * 2.0f;
  // One turn further reads the same sine; fmod keeps the sign, so a negative start phase stays
  // a negative phase within one turn.
  if (phase >= kTurn || phase <= -kTurn) phase = std::fmod(phase, kTurn);
}
