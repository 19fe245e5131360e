/*
 * Turns a collider entering the zone into at most one delivery: GiftOf finds the gift, and Deliver
 * marks it, counts it, reports it and starts the fireworks.
 */
#include "levels/GiftHole.h"

#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "levels/Fireworks.h"
#include "levels/GiftBase.h"
#include "levels/GiftService.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetReplaySeam.h"

namespace {

engine::Routine BigCelebration() {
  for (int i = 0; i < GiftHole::kBigCelebrationShots; ++i) {
    // The instance is looked up again for each shot because it may be gone after a wait. Ten waits
    // of 0.05 to 1 s spread the show over 0.5 to 10 s.
    if (Fireworks::instance) Fireworks::instance->ShootFirework();
    co_await engine::Seconds(engine::Random::Shared().Range(0.05f, 1.0f));
  }
}

}  // namespace

GiftBase* GiftHole::GiftOf(engine::Collider& collider) {
  if (GiftBase* g = collider.GetObject().GetComponent<GiftBase>()) return g;
  // Any collider other than a tall capsule must sit on the gift's own object to count.
  if (auto* capsule = dynamic_cast<engine::CapsuleCollider*>(&collider); capsule && capsule->Height() > kTallCapsule)
    return collider.GetObject().GetComponentInParent<GiftBase>();
  return nullptr;
}

void GiftHole::OnZoneEnter(engine::Collider& other) {
  if (Multiplayer::NetGame::isClient || Multiplayer::NetReplaySeam::isPlaying) return;
  if (GiftBase* gift = GiftOf(other)) Deliver(*gift);
}

bool GiftHole::Deliver(GiftBase& gift) {
  // A gift with several colliders, or one bouncing on the rim, is still one delivery.
  if (gift.delivered) return false;
  gift.delivered = true;
  ++deliveries_;
  if (GiftService::instance) GiftService::instance->DeliverGift(gift.userId, gift.giftId);
  if (dynamic_cast<BigGift*>(&gift))
    StartRoutine(BigCelebration());
  else if (Fireworks::instance)
    Fireworks::instance->ShootFirework();
  return true;
}
