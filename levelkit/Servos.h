#pragma once
// The concrete servos of the ServoBase family. Each owns an engine configurable joint that the
// scene placed on its body and supplies the three joint operations of the servo law. Inside the
// scheduler's reset bracket they jump the body to the commanded position; otherwise the joint's
// drive moves it.
//
// The position mappings agree with each other only for some settings and are kept as the levels
// were tuned with them: AngularServo's limits treat the start pose as initialValue while its
// drive and reading treat it as 0; LinearServo's drive centres on (max - min) / 2 while the
// joint's zero is at the middle of the range. With initialValue 0 (and, for the linear servo,
// minValue 0) all agree; otherwise the commanded position creeps toward a limit.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Ref.h"
#include "levelkit/ServoBase.h"

namespace FloppetAPI {

/// Turns a body about the X axis of its configurable joint; positions are degrees.
class AngularServo : public ServoBase {
 public:
  /// Kept for scenes; not read.
  engine::Vector3 axis;
  /// The turned body (the servo's own when unset).
  engine::Ref<engine::RigidBody> body;
  engine::Ref<engine::Object> bodyTransform;
  engine::Ref<engine::ConfigurableJoint> joint;
  engine::Quaternion invInitialLocalRotation;

  void OnBuilt() override;
  /// GetXAngle - initialValue.
  float GetActualPosition() override;
  /// Aims the angular X drive at `pos` with that spring and damper (maximum force kept).
  void SetJoint(float pos, float spring, float damper) override;
  /// A kinematic angular servo never moves its body.
  void SetStatic(float) override {}
};

/// Slides a body along the X axis of its configurable joint, or moves a kinematic body relative
/// to its parent; positions are distances.
class LinearServo : public ServoBase {
 public:
  /// The slide direction in the body's frame (a dynamic body's is the joint's axis).
  engine::Vector3 axis;
  engine::Ref<engine::RigidBody> body;
  engine::Ref<engine::Object> bodyTransform;
  engine::Ref<engine::ConfigurableJoint> joint;
  engine::Vector3 initialConnectedBodyPos;

  void OnBuilt() override;
  float GetActualPosition() override;
  void SetJoint(float pos, float spring, float damper) override;
  /// Moves a kinematic body to `pos` along `axis` from where it started relative to its parent.
  void SetStatic(float pos) override;

  /// What the body is measured against, in the body's frame: its parent's position (kinematic)
  /// or the connected body's (the world origin without one).
  engine::Vector3 ConnectedPosition();
};

/// Builds its own sliding joint from the servo object's position and forward direction (position
/// 0 of the body's origin is the servo object's position); positions are distances along that
/// direction. A kinematic body gets no joint and is moved directly.
class LinearServoJoint : public ServoBase {
 public:
  /// The sliding body (required).
  engine::Ref<engine::RigidBody> body;
  /// What it slides against; empty: the world.
  engine::Ref<engine::RigidBody> connectedBody;
  engine::Ref<engine::ConfigurableJoint> joint;
  /// The servo object's forward direction and position at OnBuilt, in connectedBody's frame
  /// (world without one).
  engine::Vector3 connectedAxis;
  engine::Vector3 connectedCenter;
  /// The forward direction in the body's frame.
  engine::Vector3 localForward;
  /// Recorded only: the body's offset from the servo object at OnBuilt.
  engine::Vector3 connectedOffset;

  /// Moves the body to the middle of the range and joins it there (unless kinematic).
  void OnBuilt() override;
  float GetActualPosition() override;
  void SetJoint(float pos, float spring, float damper) override;
  void SetStatic(float pos) override { SetPosition(pos); }
  /// Puts the body at `pos` along the slide (a kinematic one by its next step).
  void SetPosition(float pos);
};

}  // namespace FloppetAPI
