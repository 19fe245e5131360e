/*
 * Passes one float from a signal to its listeners. SetValue climbs the sourceSignal links to the
 * root and writes there; the root's InternalSetValue stores the value and calls its listeners,
 * among them its mirrors, whose own InternalSetValue carries the change further down. The listener
 * list is replaced by a new copy when membership changes, so a walk in progress is undisturbed.
 */
#include "levelkit/SignalBase.h"

#include <string>

#include "engine/core/Log.h"

void SignalBase::SetValue(float v) {
  SignalBase* at = this;
  for (int hops = 0; at->sourceSignal; ++hops) {
    // A signal exactly 64 links from its root still gets through; a 65th link, or a loop, ends
    // here.
    if (hops == kMaxChain) {
      engine::Log::Error("signal source chain loops or is longer than " + std::to_string(kMaxChain) + "; value dropped",
                         GetObject().Name());
      return;
    }
    at = at->sourceSignal.Get();
  }
  at->InternalSetValue(v);
}

void SignalBase::InternalSetValue(float v) {
  // An unchanged value stops here, which also ends a loop of listeners once they agree.
  if (v == value) return;
  if (depth_ >= kMaxDepth) {
    engine::Log::Error("signal listeners nest deeper than " + std::to_string(kMaxDepth) + " (a loop?); change dropped",
                       GetObject().Name());
    return;
  }
  value = v;
  // Walk the list current at the start: subscriptions made or dropped by a listener count from
  // the next change. Each entry holds its callback alive while it runs.
  std::shared_ptr<const std::vector<Entry>> list = listeners_;
  ++depth_;
  struct Leave {
    ~Leave() { --depth_; }
  } leave;
  for (const Entry& e : *list) (*e.call)(v);
}

void SignalBase::ResetSignal() {
  ResetState(0);
  PostResetState(0);
}

SignalBase::Token SignalBase::Subscribe(Listener listener) {
  auto next = std::make_shared<std::vector<Entry>>(*listeners_);
  next->push_back(Entry{++lastToken_, std::make_shared<const Listener>(std::move(listener))});
  listeners_ = std::move(next);
  return lastToken_;
}

void SignalBase::Unsubscribe(Token token) {
  auto next = std::make_shared<std::vector<Entry>>(*listeners_);
  std::erase_if(*next, [token](const Entry& e) { return e.token == token; });
  if (next->size() != listeners_->size()) listeners_ = std::move(next);
}

void SignalBase::Listen(SignalBase* source, Listener handler) {
  if (!source) return;
  subscriptions_.push_back(Subscription{engine::Ref<SignalBase>(source), source->Subscribe(std::move(handler))});
}

void SignalBase::StopListening() {
  for (Subscription& s : subscriptions_)
    if (SignalBase* src = s.source.Get()) src->Unsubscribe(s.token);
  subscriptions_.clear();
}

void SignalBase::OnActivated() {
  if (SignalBase* src = sourceSignal.Get()) {
    mirroredSource_.Reset(src);
    mirrorToken_ = src->Subscribe([this](float v) { SignalChanged(v); });
  }
  originalValue = value;
}

void SignalBase::OnDeactivated() {
  // Uses the signal actually subscribed to, since sourceSignal may have been reassigned meanwhile.
  if (SignalBase* src = mirroredSource_.Get()) src->Unsubscribe(mirrorToken_);
  mirroredSource_.Reset();
}

void SignalBase::ResetState(int /*checkpoint*/) {
  // A mirror must not write here: SetValue would push the mirror's own originalValue to the root.
  if (!sourceSignal) SetValue(originalValue);
}

void SignalBase::PostResetState(int /*checkpoint*/) {}
