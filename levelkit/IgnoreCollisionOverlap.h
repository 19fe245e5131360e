#pragma once
// Switches off collisions between an object and whatever overlaps a volume at the moment the
// object is activated: a level maker's way to let a part pass through what it was placed in (a
// hatch through its frame, a rope end through a wall). The volume collider is only a measure: it
// is on just for the query. Nothing is undone on deactivation, and it runs on every peer.
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace FloppetAPI {

class IgnoreCollisionOverlap : public engine::Component {
 public:
  engine::Ref<engine::Collider> volumeCollider;
  /// Every collider of the object and its active children (else the object's own one).
  bool recursive = true;

  void OnActivated() override;
};

}  // namespace FloppetAPI
