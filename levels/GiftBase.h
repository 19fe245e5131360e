#pragma once
// The gift boxes of the seasonal event. A gift thrown into the lobby's hole is reported to the
// gift service and celebrated with fireworks (ten for a big gift); a gift that falls out of the
// world comes back high above a spawn place and floats down under a parachute. The host (or the
// offline game) runs them; clients see their replicated bodies and parachute phase.
#include <cstdint>

#include "character/IGrabbable.h"
#include "engine/scene/Component.h"

class GiftBase : public engine::Component, public IGrabbable {
 public:
  /// The number reported to the service.
  uint32_t giftId = 0;
  /// The user credited with a delivery. Nothing in the game assigns it yet, so deliveries
  /// report the scene's value (0).
  uint64_t userId = 0;
  /// Reported already: a gift counts once until it comes back (Respawned).
  bool delivered = false;

  void OnGrab() override;
  void OnRelease() override {}
  /// The gift's body came back into the world (its replicated body's respawn event, or the
  /// parachute drop of a Gift): the next time it enters the hole counts again.
  void Respawned() { delivered = false; }
};

/// A big gift: its delivery gets the big celebration.
class BigGift : public GiftBase {};

/// Marks a gift's model; nothing reads its weight.
class GiftModel : public engine::Component {
 public:
  float probability = 1.0f;
};
