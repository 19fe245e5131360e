#pragma once
// The older of the kit's two signal systems: a component holding one float that tells its
// listeners synchronously whenever the value changes. Signals are wired by references set in the
// scene, not through the node graph. A signal either owns its value (a root) or mirrors
// `sourceSignal`; writes to a mirror go to the root of its chain. A level reset returns every
// root to the value it had when it was last activated.
//
// Notification is synchronous and re-entrant (a listener may set values; those run to completion
// inside the call). Scenes are meant to be acyclic, but a loop of listeners or of source links
// must not take the game down: notifications nested deeper than kMaxDepth and source chains
// longer than kMaxChain are cut off with a logged error. Main thread only.
//
// Value signals live in the global namespace: the node graph's own combiner already carries the
// name FloppetAPI::SignalCombine.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/IReset.h"
#include "core/level/IPostReset.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class SignalBase : public engine::Component, public IReset, public IPostReset {
 public:
  using Listener = std::function<void(float)>;
  using Token = uint64_t;

  /// Deepest nesting of notifications (a listener setting a value that notifies again...).
  static constexpr int kMaxDepth = 64;
  /// Longest walk along `sourceSignal` links from a signal to its root.
  static constexpr int kMaxChain = 64;

  /// The current value (may be set in the scene).
  float value = 0;
  /// The value captured at the end of each activation; a level reset restores it.
  float originalValue = 0;
  /// When set, this signal mirrors that one.
  engine::Ref<SignalBase> sourceSignal;

  /// value > 0.5, strictly.
  bool boolValue() const { return value > 0.5f; }

  /// Writes at the root of this signal's chain (this signal when it has no source).
  void SetValue(float v);
  /// SetValue(1) for true, SetValue(0) for false.
  void SetValue(bool on) { SetValue(on ? 1.0f : 0.0f); }
  /// Stores `v` in this very signal and, when it differs from the stored value (float
  /// equality), tells every listener in subscription order before returning.
  void InternalSetValue(float v);
  /// The listener a mirror subscribes on its source.
  void SignalChanged(float val) { InternalSetValue(val); }
  /// ResetState(0) then PostResetState(0), both virtual.
  void ResetSignal();

  /// Adds a listener, called with the new value after every change. The list is replaced as a
  /// whole, so a notification under way walks the list it started with.
  Token Subscribe(Listener listener);
  /// Removes that listener; an unknown token does nothing.
  void Unsubscribe(Token token);
  /// Listeners subscribed now.
  size_t ListenerCount() const { return listeners_->size(); }

  /// Mirrors subscribe on their source; every signal captures originalValue.
  void OnActivated() override;
  void OnDeactivated() override;
  /// A root returns to originalValue (telling its listeners); a mirror follows its root.
  void ResetState(int checkpoint) override;
  void PostResetState(int checkpoint) override;

 protected:
  /// Subscribes `handler` on `source` (when set) and keeps the token with the signal it went to.
  void Listen(SignalBase* source, Listener handler);
  /// Removes every subscription made with Listen.
  void StopListening();

 private:
  struct Entry {
    Token token;
    std::shared_ptr<const Listener> call;
  };
  std::shared_ptr<const std::vector<Entry>> listeners_ = std::make_shared<const std::vector<Entry>>();
  Token lastToken_ = 0;
  // The mirror's subscription on its source.
  engine::Ref<SignalBase> mirroredSource_;
  Token mirrorToken_ = 0;
  struct Subscription {
    engine::Ref<SignalBase> source;
    Token token;
  };
  std::vector<Subscription> subscriptions_;

  static inline int depth_ = 0;
};
