#pragma once
// Sensor nodes: turn the state of physical objects into signals (a hinge's angle, a body's
// turning speed or speed, how far it moved, the distance of two objects, a
// one-axis joint's value). Outputs only; they run on every peer and so follow the replicated
// poses on clients. A ratio clamped to 0..1 counts as 0 when its two bounds are equal.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Ref.h"
#include "levelkit/JointBase.h"
#include "levelkit/Node.h"

namespace FloppetAPI {

/// The angle of a hinge, unwrapped over whole turns and held inside fromAngle..toAngle by a
/// guard hinge that exists only near the ends; output 0..1, or -1..1 when signed. A reset puts
/// the hinge at the angle of the output's initial value.
class SignalAngle : public Node {
 public:
  /// A guard is made this close to an end, allows at most this window, and is dropped once the
  /// angle is this far inside both ends.
  static constexpr float kGuardZone = 60, kGuardWindow = 120, kReleaseZone = 90;

  NodeOutput output;
  /// The hinge (the own one when unset).
  engine::Ref<engine::HingeJoint> joint;
  float fromAngle = 0;
  float toAngle = 0;
  bool signedOutput = true;

  engine::Ref<engine::RigidBody> body;
  engine::Quaternion invInitialLocalRotation;
  /// Degrees, unwrapped.
  float currentAngle = 0;
  engine::Ref<engine::HingeJoint> limitJoint;
  float currentValue = 0;

  void OnBuilt() override;
  void PhysicsTick() override;
  /// After a reset: the hinge turned to the output's value.
  void Process() override;

 private:
  engine::HingeJoint& MakeLimitJoint(float min, float max);
};

/// Unsigned turning speed (degrees per second) mapped to -1..0 below fromDeadVelocity and 0..1
/// above toDeadVelocity.
class SignalAngularVelocity : public Node {
 public:
  NodeOutput value;
  float fromVelocity = 0, fromDeadVelocity = 0, toDeadVelocity = 0, toVelocity = 0;
  /// Kept with their derived forms; the unsigned speed uses none of them.
  engine::Vector3 axis;
  engine::Ref<engine::Object> relativeTo;
  engine::Ref<engine::RigidBody> body;
  engine::Vector3 parentAxis;
  engine::Ref<engine::RigidBody> relativeBody;
  float velocity = 0;
  engine::Quaternion oldRotation;

  void OnActivated() override;
  void PhysicsTick() override;

 private:
  engine::Quaternion Relative(const engine::Quaternion& r) const;
};

/// Speed (optionally relative to another body) mapped to 0..1 above toDeadVelocity, or one
/// signed velocity component when directional.
class SignalVelocity : public Node {
 public:
  NodeOutput value;
  float toDeadVelocity = 0, toVelocity = 0;
  engine::Ref<engine::RigidBody> relativeBody;
  engine::Ref<engine::RigidBody> body;
  bool directional = false, xDirection = false, yDirection = false, zDirection = false;
  bool showDebug = false;
  float velocity = 0;
  engine::Vector3 directionalVelocity;

  void OnActivated() override;
  void PhysicsTick() override;

 private:
  void Debug(const char* text) const;
};

/// Distance from the body's position at activation, divided by `distance` (clamped to 0..1).
class SignalTranslation : public Node {
 public:
  NodeOutput value;
  engine::Ref<engine::RigidBody> body;
  float distance = 1;
  bool clampOutput = true;
  engine::Vector3 initialPosition;

  void OnActivated() override;
  void PhysicsTick() override;
};

/// Every frame: the distance between two objects.
class SignalDistance : public Node {
 public:
  NodeOutput distance;
  engine::Ref<engine::Object> transform1;
  engine::Ref<engine::Object> transform2;

  void FrameTick() override;
};

/// How far the node's object moved from where it was built (relative to `relativeTo` when set).
class DisplacementSensor : public Node {
 public:
  NodeOutput value;
  engine::Ref<engine::Object> relativeTo;
  engine::Vector3 startPos;

  void OnBuilt() override;
  void PhysicsTick() override;
};

/// A one-axis joint's value, and its fraction of the range (0..1, or -1..1 when signed).
class JointSensor : public Node {
 public:
  NodeOutput value;
  NodeOutput valueNormalized;
  bool signedOutput = false;
  /// Always the object's own joint.
  engine::Ref<JointBase> joint;

  void OnBuilt() override;
  void PhysicsTick() override;
};

}  // namespace FloppetAPI
