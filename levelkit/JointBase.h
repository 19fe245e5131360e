#pragma once
// The contract of every one-axis joint of the kit: a single value (degrees for angular joints,
// scene units for linear ones, a tether length offset for pull joints) that is 0 at the pose the
// body had when the joint was set up, a range minValue..maxValue, and a target the joint drives
// toward with a spring and damper whose force never exceeds maxForce. Servos, levers, sensors and
// catapults talk to joints only through this contract.
//
// maxSpeed and tensionDist divide the drive's force (damper = maxForce / maxSpeed, spring =
// maxForce / tensionDist), so both must stay above 0: their setters (the scene files' path)
// refuse anything else with a logged error and keep the value they had.
#include "engine/scene/Component.h"

namespace FloppetAPI {

class JointBase : public engine::Component {
 public:
  /// The value that matches the modelled pose ("Value that matches model state").
  float initialValue = 0;
  /// What the drive pulls toward; not clamped to the range.
  float target = 0;
  /// Limit the motion to minValue..maxValue; without limits the value is not replicated.
  bool useLimits = true;
  float minValue = -1;
  float maxValue = 1;
  /// Largest speed of the value per second (> 0).
  float maxSpeed = 1;
  /// Largest change of that speed per second (read by the servo motor).
  float maxAcceleration = 10;
  /// True: the drive follows target by the tension law; false: the joint type decides.
  bool useSpring = true;
  /// The lag behind the target at which the drive reaches maxForce (> 0; smaller is stiffer).
  float tensionDist = 0.1f;
  /// Largest force (torque for angular joints) of the drive.
  float maxForce = 0;
  /// Explicit drive spring and damper, used when not both are 0.
  float spring = 0;
  float damper = 0;
  /// Derived at initialisation: spring and damper both 0.
  bool useTension = false;

  /// True when the body has no rigid body or a kinematic one (known after initialisation).
  bool isKinematic() const { return _isKinematic; }

  float MaxSpeed() const { return maxSpeed; }
  /// Refuses values that are not above 0 (logged; the old value stays).
  void SetMaxSpeed(float v);
  float TensionDist() const { return tensionDist; }
  /// Refuses values that are not above 0 (logged; the old value stays).
  void SetTensionDist(float v);

  /// Runs the set-up once; later calls return at once.
  virtual void EnsureInitialized() = 0;
  /// The current value, measured from the body's pose.
  virtual float GetValue() = 0;
  virtual float GetTarget() = 0;
  /// Puts the body at that value at once.
  virtual void SetValue(float value) = 0;
  /// Stores the target; the joint's physics step applies it.
  virtual void SetTarget(float value) = 0;

 protected:
  JointBase() = default;
  bool _isKinematic = false;
};

}  // namespace FloppetAPI
