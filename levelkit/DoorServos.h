#pragma once
// Single-purpose actuators of the older signal family: they read a value signal every physics
// step and move engine joints' targets directly, with a motor sound while the target moves.
// Neither replicates nor resets itself: on a level reset the signal returns and they move back
// at their limited speed.
#include "engine/math/Vector3.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "levelkit/SignalBase.h"

class ServoSound;

/// A pair of sliding leaves: the signal (0..1) picks the gap width between minWidth and
/// maxWidth; the commanded width moves toward it at maxVelocity and never runs more than
/// maxTensionWidth ahead of or behind the measured width. Each leaf's joint target is half the
/// width along its X axis: (-width / 2, 0, 0).
class DoorServo : public engine::Component {
 public:
  engine::Ref<SignalBase> triggerSignal;
  engine::Ref<ServoSound> servoSound1;
  engine::Ref<ServoSound> servoSound2;
  engine::Ref<engine::RigidBody> leftDoor;
  engine::Ref<engine::RigidBody> rightDoor;
  float minWidth = 0;
  float maxWidth = 0;
  float maxTensionWidth = 0.2f;
  /// Width change per second.
  float maxVelocity = 1;
  engine::Ref<engine::ConfigurableJoint> leftJoint;
  engine::Ref<engine::ConfigurableJoint> rightJoint;
  engine::Vector3 leftStart;
  engine::Vector3 rightStart;
  float targetWidth = 0;
  float currentWidth = 0;

  /// The width the signal asks for.
  float Goal() const;
  void OnFirstFrame() override;
  void PhysicsTick() override;
};

/// One body moved between offPos (signal at or below 0.5) and onPos (above 0.5) at maxVelocity
/// units per second: a dynamic body through its configurable joint's target, a kinematic one
/// moved to its start plus the target turned and scaled by the object's parent. A kinematic
/// elevator needs that parent: one without it is reported when the level loads and stays put.
class ElevatorServo : public engine::Component {
 public:
  engine::Ref<ServoSound> servoSound;
  engine::Ref<SignalBase> triggerSignal;
  float maxVelocity = 1;
  engine::Vector3 offPos;
  engine::Vector3 onPos;
  engine::Ref<engine::ConfigurableJoint> joint;
  engine::Ref<engine::RigidBody> body;
  engine::Vector3 startPos;
  engine::Vector3 targetPos;

  engine::Vector3 Goal() const;
  void OnActivated() override;
  void PhysicsTick() override;
};
