/*
 * Shows the ready-made pieces once the base has hidden the whole object, then shares the impact
 * out among those that have a rigid body.
 */
#include "destruction/OfflineShatter.h"

#include <algorithm>

#include "character/SafeForces.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"

void OfflineShatter::Shatter(const engine::Vector3& contactPoint, const engine::Vector3& impulse, float impactMagnitude,
                             uint32_t seed, uint32_t netId) {
  ShatterBase::Shatter(contactPoint, impulse, impactMagnitude, seed, netId);
  engine::Object* root = shardRoot.Get();
  if (!root) return;
  root->SetActive(true);
  // The pieces' bodies join the simulation now, so the pushes below reach them this step.
  engine::PhysicsWorld::Get().SyncTransforms();
  const float length = impulse.Magnitude();
  // A client's zero impulse gives a zero direction, so no push results even where
  // minExplodeImpulse raises m above zero.
  const engine::Vector3 d = length > 1e-5f ? impulse / length : engine::Vector3::zero();
  const float m = std::clamp(length, minExplodeImpulse, std::max(minExplodeImpulse, maxExplodeImpulse));
  const std::vector<engine::Object*> pieces = root->Children();
  for (engine::Object* piece : pieces) {
    auto* body = piece->GetComponent<engine::RigidBody>();
    if (!body) continue;
    // With m 200, fraction 0.25, mass 4 and maxShardVelocity 5, the share of 50 is cut to 20, a
    // speed change of 5 m/s.
    const float i = std::clamp(m * perShardImpulseFraction, 0.0f, std::max(0.0f, maxShardVelocity * body->Mass()));
    // The push acts a quarter of the way from the contact to the piece, so it can spin the piece
    // as well as move it.
    const engine::Vector3 at = (contactPoint * 3.0f + piece->GetTransform().Position()) / 4.0f;
    SafeForces::SafeAddForceAtPosition(*body, -d * i, at, engine::ForceMode::Impulse);
  }
}

void OfflineShatter::ResetState(int checkpoint) {
  ShatterBase::ResetState(checkpoint);
  if (engine::Object* root = shardRoot.Get()) root->SetActive(false);
}
