#pragma once
// Finding an object's descendant by name.
#include <string_view>

#include "engine/scene/Transform.h"

class TransformExtensions {
 public:
  TransformExtensions() = delete;

  /// `transform` itself when its object's name equals `name` (exact, case-sensitive), else the
  /// first match depth first through its children in child order (a match deep inside the first
  /// child comes before the second child itself), else null. Inactive objects are searched too.
  static engine::Transform* FindRecursive(engine::Transform& transform, std::string_view name);
};
