#pragma once
// The contact sensor on every body part of a figure (the ragdoll adds one to each part; the hip
// ball carries its own). It turns the physics contact reports into standing and grabbing:
// - a part with ground checking marks itself on walkable ground (a contact normal under 60
//   degrees from up) and reports what it stands on to the figure's GroundManager;
// - a hand that wants to grab joins itself to what it touches near its aim point with a fully
//   locked joint (break force and torque JOINT_BREAK_FORCE), reports the grab to the figure's
//   GrabManager and raises onGrabTap; the hand muscles may instead name the one collider to grab
//   (grabFilter) and the point (grabPosition), and the joint is made in the next PhysicsTick.
// Contacts of integration k arrive after it, so the joints and standing they make are in place
// for the hooks of step k + 1. Nothing of the figure's own body is ever grabbed or stood on.
#include <cstdint>

#include "engine/core/Event.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Collider;
class ConfigurableJoint;
}  // namespace engine
class Floppet;
class GrabManager;
class GroundManager;
namespace FloppetAPI {
class ReleaseGrabTrigger;
}

class CollisionSensor : public engine::Component {
 public:
  /// Break force and torque of every grab joint.
  static constexpr float JOINT_BREAK_FORCE = 20000.0f;
  /// Contact grabs reach this far from the aim point.
  static constexpr float kGrabReach = 0.5f;
  /// A contact normal closer to up than this (degrees) is walkable ground.
  static constexpr float kGroundAngle = 60.0f;

  // --- set by the ragdoll and the muscles ---
  /// On a hand: the other hand's sensor.
  engine::Ref<CollisionSensor> otherSide;
  /// The figure's managers and the figure (found among the parents when first needed).
  engine::Ref<GrabManager> grabManager;
  engine::Ref<GroundManager> groundManager;
  /// Climbing: how far above the other hand a hand may take hold of the same object.
  float handToHandClimb = 0.2f;
  /// Weight of a hit on this part for the knock-out (0: never knocks out; the head counts 2).
  float knockdown = 0;
  /// The part may report standing (the feet and the ball).
  bool groundCheck = false;
  /// The hand wants to grab (set every step by the hand muscles; clearing it lets go).
  bool grab = false;
  /// World point a targeted grab attaches to.
  engine::Vector3 grabPosition;
  /// The hand's unadjusted aim point (world); contact grabs happen within kGrabReach of it.
  engine::Vector3 targetPosition;
  /// When set, the only collider this hand may grab, by a targeted grab in PhysicsTick.
  engine::Ref<engine::Collider> grabFilter;

  // --- state ---
  /// This part touches walkable ground, and what it stands on.
  bool onGround = false;
  engine::Ref<engine::Object> groundObject;
  /// The joint of the current grab, the body held (null on static geometry) and the object
  /// counted as held (the object of the first IGrabbable upward of the touched collider, else
  /// the collider's object).
  engine::Ref<engine::ConfigurableJoint> grabJoint;
  engine::Ref<engine::RigidBody> grabBody;
  engine::Ref<engine::Object> grabObject;
  /// Seconds grabbing stays blocked while above 0; falls by the fixed step every PhysicsTick.
  float blockGrab = 0;
  engine::Ref<Floppet> floppet;
  /// (normal speed, tangent speed, impulse length) of the latest contact.
  engine::Vector3 normalTangentVelocityImpulse;
  /// Smallest surface angle (degrees, 0 flat .. 90) of the contacts since it was last set to 90.
  float groundAngle = 90;
  /// The no-grab zone the hand is in: it blocks every grab until the hand leaves.
  engine::Ref<FloppetAPI::ReleaseGrabTrigger> blockGrabTrigger;

  // --- callbacks (multicast, in subscription order) ---
  /// Every new contact: this part's object, the first contact point, the other collider's
  /// material, normalTangentVelocityImpulse.
  engine::Event<engine::Object*, engine::Vector3, const engine::PhysicsMaterial*, engine::Vector3> onCollideTap;
  /// A grab joint was made: the hand's object, the grab point (world), the material of the
  /// grabbed collider, normalTangentVelocityImpulse. Sounds and particles subscribe.
  engine::Event<engine::Object*, engine::Vector3, const engine::PhysicsMaterial*, engine::Vector3> onGrabTap;
  /// A grab joint was removed.
  engine::Event<> offGrabTap;
  /// The part became grounded / a grounded part lost a contact / a contact goes on.
  engine::Event<CollisionSensor&, const engine::Contact&> onGroundTap2;
  engine::Event<CollisionSensor&> offGroundTap2;
  engine::Event<CollisionSensor&, const engine::Contact&> onStayTap2;

  /// Lets go when holding (the grab manager hears first, then the joint goes, then offGrabTap)
  /// and blocks new grabs for at least `blockTime` seconds, holding or not.
  void ReleaseGrab(float blockTime);
  /// Entering a no-grab zone: remembers it and lets go. Contact and targeted grabs are refused
  /// until UnblockBlockGrab.
  void BlockGrab(FloppetAPI::ReleaseGrabTrigger* trigger);
  void UnblockBlockGrab();
  /// True when the held object is `item` or lies inside it; false for null and for a held
  /// object that was destroyed.
  bool IsGrabbed(const engine::Object* item) const;

  // Hooks.
  void OnActivated() override;
  void PhysicsTick() override;
  void OnContactEnter(const engine::Contact& contact) override;
  void OnContactStay(const engine::Contact& contact) override;
  void OnContactExit(const engine::Contact& contact) override;
  void OnJointBroken(float breakForce) override;

 private:
  void HandleCollision(const engine::Contact& contact, bool enter);
  void GrabCheck(const engine::Contact& contact);
  void GroundCheck(const engine::Contact& contact);
  void TargetedGrab();
  /// The climbing rule: while climbing, a hand may not take the object the other hand holds
  /// more than handToHandClimb above it.
  bool ClimbRefused(float height) const;
  /// Common end of both grab paths: the joint is locked and breakable, the managers hear.
  void FinishGrab(engine::ConfigurableJoint& joint, engine::RigidBody* body, const engine::Vector3& point,
                  const engine::Collider& collider);
  void FindFigure();
  bool IsOwnBody(const engine::Object& other) const;
  float HandRadius() const;

  // The held object's id, so the manager's entry can still be dropped after it was destroyed,
  // and whether the joint held a body (a body destroyed under the hand must let it go, or the
  // joint would pin the hand to the world).
  uint64_t grabObjectId_ = 0;
  bool heldBody_ = false;
  // Step count when the joint was made: one made in this step's contact hooks was not in the
  // integration, so it cannot be the joint that broke.
  long long grabJointStep_ = -1;
};
