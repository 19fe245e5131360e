#pragma once
// The lobby's delivery hole: a gift entering its volume is reported to the gift service once
// (until it comes back) and celebrated, with ten fireworks for a big gift. Host or offline only.
#include "engine/scene/Component.h"

class GiftBase;

class GiftHole : public engine::Component {
 public:
  static constexpr int kBigCelebrationShots = 10;
  /// Colliders taller than this find their gift among their parents (a big gift's capsule).
  static constexpr float kTallCapsule = 3.0f;

  void OnZoneEnter(engine::Collider& other) override;
  /// Reports and celebrates `gift` unless it was delivered already; false then.
  bool Deliver(GiftBase& gift);
  /// The gift a collider belongs to, or null.
  static GiftBase* GiftOf(engine::Collider& collider);

  /// Deliveries reported since the hole was built.
  int Deliveries() const { return deliveries_; }

 private:
  int deliveries_ = 0;
};
