#pragma once
// The proportional servos are a retired design: a scene that still holds one loads, the servo
// reports the error "ProportionalServoMotor" when it is activated and removes itself (at the end
// of that frame), so it never takes part. Their settings stay loadable.
#include "core/IReset.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "levelkit/SignalBase.h"

class ServoSound;
class Sound2;

class ProportionalServoMotor : public engine::Component, public IReset {
 public:
  engine::Ref<SignalBase> triggerSignal;
  float deadzoneFrom = -0.1f;
  float deadzoneTo = 0.1f;
  float resetSignalDelay = 1;
  bool resetSignalOnStop = false;
  bool stopSoundOnStop = false;
  float blockedDirection = 0;
  engine::Ref<SignalBase> powerSignal;
  float neededVoltage = 1;
  float minValue = -1;
  float maxValue = 1;
  float maxVelocity = 1;
  float timeToAccelerate = 0;
  engine::Ref<Sound2> sound;
  engine::Ref<ServoSound> servoSound;
  float pitchPositive = 1;
  float pitchNegative = 1;
  float pitchLimit = 0.8f;
  float velocity = 0;
  float targetValue = 0;
  float originalTargetValue = 0;
  float timeStopped = 0;
  float oldPower = 1;

  /// Logs the error and removes this component.
  void OnActivated() override;
  /// Nothing to put back: the component is gone once the level runs.
  void ResetState(int) override {}
};

class ProportionalAngularServo : public ProportionalServoMotor {
 public:
  engine::Vector3 axis;
  engine::Ref<engine::ConfigurableJoint> joint;
  engine::Ref<engine::RigidBody> body;
  engine::Quaternion startRot = engine::Quaternion::identity();
};

class ProportionalLinearServo : public ProportionalServoMotor {
 public:
  engine::Vector3 direction;
  float maxOffset = 0.3f;
  float maxForce = 0;
  engine::Ref<engine::ConfigurableJoint> joint;
  engine::Ref<engine::RigidBody> body;
  engine::Vector3 startPos;
};

class ProportionalSpringServo : public ProportionalServoMotor {
 public:
  engine::Ref<engine::RigidBody> body;
};
