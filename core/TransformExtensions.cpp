/*
 * Searches an object tree by recursion, one call frame per level; the first hit returns straight
 * up through the pending loops.
 */
#include "core/TransformExtensions.h"

#include "engine/scene/Object.h"

engine::Transform* TransformExtensions::FindRecursive(engine::Transform& transform, std::string_view name) {
  engine::Object& o = transform.GetObject();
  if (o.Name() == name) return &transform;
  for (engine::Object* child : o.Children())
    if (engine::Transform* found = FindRecursive(child->GetTransform(), name)) return found;
  return nullptr;
}
