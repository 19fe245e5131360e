#include "mechanisms/Projectile.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace {
constexpr const char* kExplodableTag = "Explodable";
}

void Projectile::OnContactEnter(const engine::Contact& contact) {
  if (!exploded && contact.object && contact.object->CompareTag(kExplodableTag)) explode = true;
}

void Projectile::PhysicsTick() {
  if (!explode) return;
  explode = false;
  exploded = true;
  pushed = 0;
  const engine::Vector3 centre = GetTransform().Position();
  std::array<engine::Collider*, 256> hits{};
  const int n = engine::PhysicsWorld::Get().OverlapSphere(centre, kRadius, hits);
  std::vector<engine::RigidBody*> done;
  for (int i = 0; i < n && i < static_cast<int>(hits.size()); ++i) {
    engine::Object& o = hits[i]->GetObject();
    if (!o.CompareTag(kExplodableTag)) continue;
    // Only a body on the tagged object itself: a tagged collider on a child is not thrown.
    engine::RigidBody* body = o.GetComponent<engine::RigidBody>();
    if (!body) continue;
    // A body with several colliders in range is thrown once, not once per collider.
    if (std::find(done.begin(), done.end(), body) != done.end()) continue;
    done.push_back(body);
    body->AddExplosionForce(explodeForce, centre, kRadius, kUpwardsModifier, engine::ForceMode::Impulse);
    ++pushed;
  }
}

void Projectile::ResetState(int) {
  explode = false;
  exploded = false;
}
