#pragma once
// The one-axis joint for everything that turns (hinged doors, lids, wheels, levers, catapult
// arms). Its value is the angle in degrees the body has turned about the hinge since set-up,
// counted over whole turns: each read unwraps against the last angle read or set, so it must be
// read at least once per half turn (the physics step does).
//
// A range up to 270 degrees is held by the engine joint's own angular limits, about a zero in the
// middle of the range. A wider range (multi-turn wheels) leaves the engine joint free about the
// hinge and guards the ends with a second, temporary limit joint that exists only while the angle
// is within 60 degrees of an end (and is kept until it is back more than 90 degrees inside).
#include "engine/scene/Ref.h"
#include "levelkit/JointImplementation.h"

namespace FloppetAPI {

class AngularJoint : public JointImplementation {
 public:
  /// The hinge: its position is the pivot, its right vector the axis, its forward vector the
  /// direction of angle 0 (the joint's own object when unset).
  engine::Ref<engine::Object> axis;
  /// On a joined client, the joint and the object's joint sensor switch themselves off.
  bool disableOnClient = false;
  /// Derived: useLimits and a range above 270 degrees.
  bool useLimitJoint = false;
  engine::Vector3 connectedAxis;
  engine::Vector3 connectedCenter;
  engine::Vector3 connectedForward;
  engine::Vector3 localForward;
  /// The last angle read or set, used to count whole turns.
  float lastKnownAngle = 0;
  engine::Ref<engine::ConfigurableJoint> limitJoint;
  /// The limit joint guards the lower end (true) or the upper end (false).
  bool limitMin = false;
  float limitUpdateValue = 0;

  /// Reads the angle, unwrapped to the turn nearest the last one.
  float GetValue() override;
  /// Turns the body at once (the position is left to the engine joint).
  void SetValue(float angle) override;
  void PhysicsTick() override;
  void ApplyState(Multiplayer::NetStream& state) override;
  void ApplyLerpedState(Multiplayer::NetStream& state0, Multiplayer::NetStream& state1, float mix) override;
  /// Drops the limit joint, then the base reset.
  void ResetState(int checkpoint) override;

  /// Makes, keeps or drops the guard joint of a wide range; each physics step and after every
  /// applied network state.
  virtual void UpdateLimitJoint();

 protected:
  void CreateMainJoint() override;
  /// A joint allowing the current angle + min .. the current angle + max.
  engine::ConfigurableJoint& CreateLimitJoint(float min, float max);
  engine::Object& Axis() const;
};

/// An angular joint pinned at one point of its range, chosen by `phase`.
class ArmJoint : public AngularJoint {
 public:
  /// The pinned point as a fraction from minValue to maxValue.
  float phase = 0.5f;

  /// Pins the engine joint's angular window (0.01 degrees wide) at Lerp(minValue, maxValue, phase).
  void UpdateLimitJoint() override;
};

}  // namespace FloppetAPI
