/*
 * Throws sparks in two ways: a burst when the on state changes, and single sparks at random
 * intervals while on. The state comes from a signal or the node input and passes through Switch;
 * with neither attached the trickle simply runs.
 */
#include "power/SparkEmitter.h"

#include <cmath>
#include <limits>

#include "character/Floppet.h"
#include "character/Ragdoll.h"
#include "engine/math/Random.h"
#include "engine/scene/Object.h"
#include "levelkit/NodeClock.h"
#include "power/SparkPool.h"

namespace FloppetAPI {

// Rates 4 and 2 give a wait between 0.25 and 0.5. If one rate is 0 the other alone sets the wait;
// if both are, the wait is infinite and FrameTick emits nothing.
float SparkEmitter::DrawDelay() const {
  // A rate of 0 (the editor's default) would divide by zero: such an end of the range is "never".
  const float inf = std::numeric_limits<float>::infinity();
  const float shortest = maxRate_ > 0.0f ? 1.0f / maxRate_ : inf;
  const float longest = minRate_ > 0.0f ? 1.0f / minRate_ : inf;
  if (std::isinf(shortest) || std::isinf(longest)) return std::isinf(shortest) && std::isinf(longest) ? inf : std::fmin(shortest, longest);
  return engine::Random::Shared().Range(shortest, longest);
}

void SparkEmitter::OnBuilt() {
  delay_ = DrawDelay();
  if (SignalBase* s = burstSignal_.Get()) {
    token_ = s->Subscribe([this](float) {
      SignalBase* signal = burstSignal_.Get();
      if (signal) Switch(signal->boolValue());
    });
    subscribed_ = true;
    // Set directly rather than through Switch, so a signal that is already on causes no burst at
    // start.
    isOn_ = s->boolValue();
  }
}

void SparkEmitter::OnDestroyed() {
  if (SignalBase* s = burstSignal_.Get(); s && subscribed_) s->Unsubscribe(token_);
  subscribed_ = false;
}

void SparkEmitter::Switch(bool on) {
  // Repeated values stop here, so a burst marks a change only.
  if (on == isOn_) return;
  isOn_ = on;
  if (SparkPool* pool = SparkPool::Instance()) pool->Emit(on ? burstOn_ : burstOff_, GetObject().GetTransform().Position(), 3.0f);
}

void SparkEmitter::Process() {
  Node::Process();
  Switch(std::fabs(input.value) >= 0.5f);
}

void SparkEmitter::FrameTick() {
  const bool switched = burstSignal_ || input.connectedNode;
  if (switched && !isOn_) return;
  delay_ -= NodeClock::FrameTime();
  if (delay_ > 0.0f) return;
  const engine::Vector3 at = GetObject().GetTransform().Position();
  // With no local player this stays at the maximum and no spark is emitted.
  float nearest = std::numeric_limits<float>::max();
  for (const auto& f : Floppet::all) {
    if (!f || !f->isLocalPlayer) continue;
    const engine::Object* body = f->ragdoll ? &f->ragdoll->GetObject() : &f->GetObject();
    nearest = std::fmin(nearest, (body->GetTransform().Position() - at).Magnitude());
  }
  if (nearest < kTrickleReach) {
    if (SparkPool* pool = SparkPool::Instance()) pool->Emit(1, at, 3.0f);
  }
  // Drawn again even when nobody was near, so sparks do not pile up for a player's arrival.
  delay_ = DrawDelay();
}

}  // namespace FloppetAPI
