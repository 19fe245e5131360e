/*
 * Turns pairs of colliders into ignore requests to the physics world. The component does this once
 * at its first frame for its listed colliders, while the static calls do it for two hierarchies
 * and can undo it.
 */
#include "core/level/IgnoreCollision.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Object.h"

void IgnoreCollision::OnFirstFrame() {
  if (showDebug) engine::Log::Info(GetObject().Name() + " Started ");
  if (!recursive) {
    // The lookup may find no collider; Ignore returns early on null.
    Ignore(GetObject().GetComponent<engine::Collider>());
    return;
  }
  for (engine::Collider* c : GetObject().GetComponentsInChildren<engine::Collider>()) Ignore(c);
}

void IgnoreCollision::Ignore(engine::Collider* collider) {
  if (showDebug) engine::Log::Info(GetObject().Name() + " Ignoring ");
  if (!collider) return;
  // References that no longer resolve are skipped, and the rest of the list still applies.
  for (const auto& ref : collidersToIgnore)
    if (engine::Collider* other = ref.Get()) engine::PhysicsWorld::Get().IgnoreCollision(*collider, *other, true);
}

void IgnoreCollision::SetIgnored(engine::Object& t1, engine::Object& t2, bool ignore) {
  const auto a = t1.GetComponentsInChildren<engine::Collider>();
  const auto b = t2.GetComponentsInChildren<engine::Collider>();
  // Every collider of one side is paired with every one of the other: 3 and 4 colliders make 12
  // calls.
  for (engine::Collider* x : a)
    for (engine::Collider* y : b) engine::PhysicsWorld::Get().IgnoreCollision(*x, *y, ignore);
}

void IgnoreCollision::Ignore(engine::Object& t1, engine::Object& t2) { SetIgnored(t1, t2, true); }

void IgnoreCollision::Unignore(engine::Object& t1, engine::Object& t2) { SetIgnored(t1, t2, false); }
