#pragma once
// A body part's contact sensor as the figure and its ragdoll use it: the knock-down weight of a
// hit, whether the part may report standing, the smallest ground angle of the step's contacts,
// the grabbed object and the other hand's sensor. The contact handling, grab joints and grab
// blocking that fill these come with the sensors themselves; until then the fields are set by
// whoever simulates the contacts (the tests), and ReleaseGrab only records the block.
#include "engine/core/Event.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Collider;
class ConfigurableJoint;
class RigidBody;
}  // namespace engine

class CollisionSensor : public engine::Component {
 public:
  /// Weight of a hit on this part for the knock-out (0: never knocks out; the head counts 2).
  float knockdown = 0;
  /// The part may report standing (the feet and the ball).
  bool groundCheck = false;
  /// Smallest surface angle (degrees, 0 flat .. 90) of the contacts since it was last set to 90.
  float groundAngle = 90;
  /// The object this hand holds, or null.
  engine::Ref<engine::Object> grabObject;
  /// The other hand's sensor (hands only).
  engine::Ref<CollisionSensor> otherSide;

  // Hands: written by the hand muscles each step, read when a grab joint is made.
  /// The hand wants to grab.
  bool grab = false;
  /// Where a targeted grab attaches (world).
  engine::Vector3 grabPosition;
  /// The hand's unadjusted aim point (world).
  engine::Vector3 targetPosition;
  /// When set, the only collider this hand may grab (a targeted grab joins it at once).
  engine::Ref<engine::Collider> grabFilter;
  /// The joint of the current grab, and the body held (null when holding static geometry).
  engine::Ref<engine::ConfigurableJoint> grabJoint;
  engine::Ref<engine::RigidBody> grabBody;

  /// Raised when a grab joint is made: the hand's object, the grab point (world), the physics
  /// material of the grabbed collider (may be null) and the contact's impulse (normal, tangent,
  /// velocity). Sounds and particles subscribe.
  engine::Event<engine::Object*, engine::Vector3, const engine::PhysicsMaterial*, engine::Vector3> onGrabTap;
  /// Raised when a grab joint is removed.
  engine::Event<> offGrabTap;

  /// Lets go and refuses to grab for `blockTime` seconds.
  void ReleaseGrab(float blockTime) {
    grabObject.Reset();
    blockedFor = blockTime;
    ++releases;
  }
  /// True when this hand holds `item`.
  bool IsGrabbed(const engine::Object* item) const { return item && grabObject.Get() == item; }

  /// The block of the latest release and how many releases there were (read by tests).
  float blockedFor = 0;
  int releases = 0;
};
