#pragma once
// Marks the top of a group of respawnable objects that return together: a replicated body under
// it that falls out of the level respawns the whole group, and a checkpoint that respawns a body
// under it respawns the group too. No fields.
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

class RespawnRoot : public engine::Component {
 public:
  /// The respawn walk from the root's own object.
  void Respawn(const engine::Vector3& offset);
  /// The respawn walk from `from`.
  static void Respawn(engine::Object& from, const engine::Vector3& offset);
  /// The root on the object or its nearest parent that has one (inactive ones too), or null.
  static RespawnRoot* Above(engine::Object& object);
};
