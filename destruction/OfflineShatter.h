#pragma once
// A brittle object whose pieces are made in advance: `shardRoot` holds them as its direct
// children, each with a rigid body, and stays inactive until the object shatters. Then the
// pieces appear and the authoritative side pushes each away from the impact (clients get a
// zero impulse, so their pieces get no push). It builds no shard scope, so the shard scope id a
// shatter draws goes straight back to the pool. A reset hides the pieces again where they lie.
#include "destruction/ShatterBase.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {
class Object;
}

class OfflineShatter : public ShatterBase {
 public:
  engine::Ref<engine::Object> shardRoot;
  /// Clamp of the impulse magnitude before it is shared out (N s).
  float minExplodeImpulse = 0;
  float maxExplodeImpulse = engine::kInfinity;
  /// Share of the clamped impulse each piece gets.
  float perShardImpulseFraction = 0.25f;
  /// A piece's push is at most this times its mass (m/s).
  float maxShardVelocity = engine::kInfinity;

  /// The base's reset, then the pieces are hidden (also while disabled); they are not moved back.
  void ResetState(int checkpoint) override;

 protected:
  void Shatter(const engine::Vector3& contactPoint, const engine::Vector3& impulse, float impactMagnitude, uint32_t seed,
               uint32_t netId) override;
  bool OwnsShardScope() const override { return false; }
};
