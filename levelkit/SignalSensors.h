#pragma once
// Value signals and nodes that turn a physical object's state into a value: a hinge's angle with
// snapping springs, an object pushed away from its place, a body's turning speed and a bellows'
// pumping. They run on every peer (on a client they read the replicated poses) and are not
// replicated themselves. The figure-aware ones (grab steer, grabbed button) are in
// levelkit/figures.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Ref.h"
#include "levelkit/Node.h"
#include "levelkit/NodeSocket.h"
#include "levelkit/SignalBase.h"

/// The dead-zone mapping of a reading r: -InverseLerp(fromDead, from, r) below fromDead,
/// InverseLerp(toDead, to, r) above toDead (that test wins when both hold), 0 between.
float DeadZoneValue(float r, float from, float fromDead, float toDead, float to);

/// A hinge's angle (relative to its object's pose at activation) mapped to -1..1 through the dead
/// zone, written every physics step. The hinge spring snaps to `fromAngle` past -0.75 with
/// snapNegative, to `toAngle` past 0.75 with snapPositive and to the dead-zone centre inside
/// (-0.5, 0.5) with snapZero; holdZeroSpringWhenNoSnap (when not 0) is the spring strength that
/// holds the centre while the value is exactly 0 (0 strength otherwise). For 0.5 s after a level
/// reset the spring stays at the centre.
class SignalBroadcastAngle : public SignalBase {
 public:
  float fromAngle = 0;
  float fromDeadAngle = 0;
  float toDeadAngle = 0;
  float toAngle = 0;
  engine::Ref<engine::HingeJoint> joint;
  bool snapZero = false;
  bool snapPositive = false;
  bool snapNegative = false;
  float holdZeroSpringWhenNoSnap = 0;
  /// Seconds left during which spring changes are held back.
  float respringBlock = 0;
  engine::Ref<engine::Object> jointHolder;
  engine::Quaternion invInitialLocalRotation = engine::Quaternion::identity();

  float Centre() const { return (fromDeadAngle + toDeadAngle) * 0.5f; }
  /// Degrees, signed by the hinge's axis.
  float JointAngle() const;

  void OnBuilt() override;
  void OnActivated() override;
  void PhysicsTick() override;
  void PostResetState(int checkpoint) override;

 private:
  void HoldZero();
  engine::Object* Holder() const;
};

/// 1 once the own body is further than breakDiscplacement (strictly) from where it was before
/// the first frame; only a level reset brings it back to 0.
class SignalOnDisplace : public SignalBase {
 public:
  float breakDiscplacement = 0.5f;
  engine::Vector3 startingPos;

  void OnFirstFrame() override;
  void FrameTick() override;
};

namespace FloppetAPI {

/// Node: the body's turning speed about `axis` (the object's own space, turned to world space
/// once per activation), degrees per second, through the dead-zone mapping.
class SignalBroadcastAngularVelocity : public Node {
 public:
  NodeOutput output;
  float fromVelocity = 0;
  float fromDeadVelocity = 0;
  float toDeadVelocity = 0;
  float toVelocity = 0;
  engine::Vector3 axis;
  bool showDebug = false;
  engine::Vector3 worldAxis;
  engine::Ref<engine::RigidBody> body;

  void OnActivated() override;
  void PhysicsTick() override;
};

/// Node: max(topBellow's angular velocity x x velocityOutputScale, 0) every physics step.
class Bellows : public Node {
 public:
  NodeOutput output;
  float velocityOutputScale = 1;
  engine::Ref<engine::RigidBody> topBellow;

  void PhysicsTick() override;
};

}  // namespace FloppetAPI
