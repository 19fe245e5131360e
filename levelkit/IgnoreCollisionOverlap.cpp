#include "levelkit/IgnoreCollisionOverlap.h"

#include <array>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Object.h"

namespace FloppetAPI {

void IgnoreCollisionOverlap::OnActivated() {
  engine::Collider* volume = volumeCollider.Get();
  if (!volume) return;
  engine::PhysicsWorld& world = engine::PhysicsWorld::Get();
  volume->SetEnabled(true);
  // The physics layer takes a collider switched on in at its next step; the query is now.
  world.SyncTransforms();
  const engine::Bounds box = volume->WorldBounds();
  // Enough for any placement a level maker makes; the query writes at most this many.
  std::array<engine::Collider*, 256> found{};
  const int n = world.OverlapBox(box.center, box.extents, engine::Quaternion::identity(), found);
  volume->SetEnabled(false);

  std::vector<engine::Collider*> own;
  if (recursive) {
    GetObject().GetComponentsInChildren(own);
  } else if (auto* c = GetObject().GetComponent<engine::Collider>()) {
    own.push_back(c);
  }
  for (engine::Collider* mine : own) {
    for (int i = 0; i < n; ++i) {
      if (found[static_cast<size_t>(i)] != mine) world.IgnoreCollision(*mine, *found[static_cast<size_t>(i)]);
    }
  }
}

}  // namespace FloppetAPI
