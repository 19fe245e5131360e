/*
 * Walks an object tree depth first and respawns every component that implements IRespawnable,
 * parents before their children. Both Respawn forms share this walk and differ only in where it
 * starts.
 */
#include "core/RespawnRoot.h"

#include "core/IRespawnable.h"
#include "engine/scene/Object.h"

// Inactive objects are not filtered out, and a nested RespawnRoot does not stop the walk, so its
// group receives the same offset.
void RespawnWalk(engine::Object& object, const engine::Vector3& offset) {
  for (const auto& c : object.Components())
    if (auto* r = engine::ComponentCast<IRespawnable>(c.get())) r->Respawn(offset);
  // Copied: a respawn event handler may add or move children.
  const std::vector<engine::Object*> children = object.Children();
  for (engine::Object* child : children) RespawnWalk(*child, offset);
}

void RespawnRoot::Respawn(const engine::Vector3& offset) { RespawnWalk(GetObject(), offset); }

void RespawnRoot::Respawn(engine::Object& from, const engine::Vector3& offset) { RespawnWalk(from, offset); }

RespawnRoot* RespawnRoot::Above(engine::Object& object) { return object.GetComponentInParent<RespawnRoot>(true); }
