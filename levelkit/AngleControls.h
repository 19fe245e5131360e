#pragma once
// A crank, wheel or winch as a control: ControlFromAngle adds up how far its body has turned
// about one axis (so the value survives many turns and does not care where Euler angles wrap),
// scales rangeRotations turns to 0..1 (or -1..1), wraps or clamps at the ends (a clamped crank is
// turned back to the end pose), and sends the value to its output and to the IControllable
// actuator on `target`. The actuators here turn a body, move a joint's linear limit or move a
// body along a spline.
#include "core/IReset.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Spline.h"
#include "levelkit/Node.h"

namespace FloppetAPI {

class IControllable {
 public:
  virtual ~IControllable() = default;
  virtual void SetControlValue(float v) = 0;
};

class ControlFromAngle : public Node, public IReset {
 public:
  enum class Axis : int { X = 0, Y = 1, Z = 2 };

  NodeOutput output;
  engine::Ref<engine::Object> target;
  /// Stored for scenes; nothing reads them.
  bool useParentLocation = false;
  engine::Vector3 newPosition;
  /// Turns that span the whole range.
  float rangeRotations = 1;
  float currentAngle = 0;
  float currentValue = 0;
  float originalValue = 0;
  float originalAngle = 0;
  engine::Ref<engine::RigidBody> body;
  /// -1..1 instead of 0..1.
  bool allowNegative = false;
  /// Clamp at the ends (turning the body back) instead of wrapping.
  bool clampFullRotation = true;
  /// After a full restart, the first step outputs 0 and tells the target nothing.
  bool ResetToZeroOnRestart = false;
  bool showDebug = false;
  bool justReset = false;

  Axis GetAxis() const { return axis_; }
  /// Y or Z is refused while CalculateAngleCorrectly is on (that measure exists for X only).
  void SetAxis(Axis a);
  bool CalculateAngleCorrectly() const { return calculateAngleCorrectly_; }
  /// Refused unless the axis is X: the pitch of the forward direction measures only X.
  void SetCalculateAngleCorrectly(bool on);

  /// The lower end: -1 with allowNegative, else 0.
  float Lower() const { return allowNegative ? -1.0f : 0.0f; }
  /// Degrees: the local Euler angle about the axis, or the forward direction's pitch.
  float MeasureAngle() const;

  void OnActivated() override;
  void PhysicsTick() override;
  void ResetState(int checkpoint) override;

 private:
  void TurnBack(float degrees);
  Axis axis_ = Axis::X;
  bool calculateAngleCorrectly_ = false;
};

/// Turns its body to min..max degrees about `axis`, relative to its parent.
class ControlRotation : public engine::Component, public IControllable {
 public:
  engine::Vector3 axis{1, 0, 0};
  float min = 0;
  float max = 0;
  engine::Ref<engine::RigidBody> body;
  void OnBuilt() override;
  void SetControlValue(float v) override;
};

/// Moves its configurable joint's linear limit to min..max.
class ControlJointLimit : public engine::Component, public IControllable {
 public:
  float min = 0;
  float max = 1;
  engine::Ref<engine::ConfigurableJoint> joint;
  engine::Ref<engine::RigidBody> body;
  void OnActivated() override;
  void SetControlValue(float v) override;
};

/// Moves its body to the spline's point at the value.
class ControlPositionSpline : public engine::Component, public IControllable {
 public:
  engine::Ref<engine::Spline> spline;
  engine::Ref<engine::RigidBody> body;
  void OnBuilt() override;
  void SetControlValue(float v) override;
};

}  // namespace FloppetAPI
