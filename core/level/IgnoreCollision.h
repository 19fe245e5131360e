#pragma once
// Switches contacts off between chosen colliders: at its first frame between its own collider
// (or every active collider of its hierarchy, `recursive`) and each listed one; the static pair
// between two whole hierarchies, for level scripts, and its undo.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Collider;
}

class IgnoreCollision : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Collider>> collidersToIgnore;
  bool recursive = true;
  bool showDebug = false;

  void OnFirstFrame() override;
  /// Contacts between `collider` and each listed collider are ignored (none without either).
  void Ignore(engine::Collider* collider);
  /// Contacts between every active collider under `t1` and every one under `t2` are ignored.
  static void Ignore(engine::Object& t1, engine::Object& t2);
  /// They collide again.
  static void Unignore(engine::Object& t1, engine::Object& t2);

 private:
  static void SetIgnored(engine::Object& t1, engine::Object& t2, bool ignore);
};
