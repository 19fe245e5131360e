#pragma once
// The figure's standing state as the figure and its legs read it: whether some part touched
// walkable ground in the latest integration, what was stood on, how fast it moved, and the
// reaction of the legs' push spread over it. The standing lists' swap after each step and the
// rides come with the ground manager itself; until then `onGround`, `groundObjects`,
// `groundRigids` and `groudSpeed` are set by whoever simulates the contacts.
#include <vector>

#include "character/SafeForces.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Time.h"

class GroundManager : public engine::Component {
 public:
  bool onGround = false;
  /// Objects stood on in the latest integration, and the rigid body of each (or null).
  std::vector<engine::Ref<engine::Object>> groundObjects;
  std::vector<engine::Ref<engine::RigidBody>> groundRigids;
  /// Velocity of what the figure stands on (per axis the largest of the bodies).
  engine::Vector3 groudSpeed;

  /// Forgets what the figure stands on.
  void Reset() {
    onGround = false;
    groundObjects.clear();
    groundRigids.clear();
    ++resets;
  }
  int resets = 0;

  /// True when the figure stands on `item` or on something inside it.
  bool IsStanding(const engine::Object* item) const {
    for (auto it = groundObjects.rbegin(); it != groundObjects.rend(); ++it)
      for (const engine::Object* o = it->Get(); o; o = o->Parent())
        if (o == item) return true;
    return false;
  }
  /// Spreads `force` (a continuous force at world point `pos`) evenly over the bodies stood on,
  /// each share at most the body's mass / fixed step x 10.
  void DistributeForce(const engine::Vector3& force, const engine::Vector3& pos) {
    const float n = static_cast<float>(groundRigids.size());
    for (const auto& b : groundRigids) {
      if (!b) continue;
      const float limit = b->Mass() / engine::Time::FixedDeltaTime() * 10.0f;
      SafeForces::SafeAddForceAtPosition(*b, engine::Vector3::ClampMagnitude(force / n, limit), pos);
    }
  }
};
