#pragma once
// What the figure's hands hold, as the figure and its muscles read it. The grab bookkeeping
// (first and last hand, IGrabbable, feedback) comes with the grab manager itself; until then
// `hasGrabbed` and `grabbedObjects` are set by whoever simulates the hands.
#include <vector>

#include "character/SafeForces.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

class GrabManager : public engine::Component {
 public:
  /// At least one hand holds something.
  bool hasGrabbed = false;
  /// One entry per hand grab.
  std::vector<engine::Ref<engine::Object>> grabbedObjects;
  /// Forgets every held object.
  void Reset() {
    hasGrabbed = false;
    grabbedObjects.clear();
    ++resets;
  }
  int resets = 0;

  /// True when a hand of this figure holds `item` or something inside it.
  bool IsGrabbed(const engine::Object* item) const {
    for (auto it = grabbedObjects.rbegin(); it != grabbedObjects.rend(); ++it)
      for (const engine::Object* o = it->Get(); o; o = o->Parent())
        if (o == item) return true;
    return false;
  }
  /// Spreads `force` (continuous) evenly over the held entries; entries without a body count.
  void DistributeForce(const engine::Vector3& force) {
    const float n = static_cast<float>(grabbedObjects.size());
    for (const auto& o : grabbedObjects)
      if (o)
        if (auto* b = o->GetComponentInParent<engine::RigidBody>()) SafeForces::SafeAddForce(*b, force / n);
  }
};
