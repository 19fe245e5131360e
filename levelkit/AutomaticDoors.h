#pragma once
// Sliding doors opened and closed by a signal through the X drive of a configurable joint, with a
// limited force so a figure in the way can hold a door back.
// AutomaticDoor: one door on a joint that already has a linear limit L; the drive aims beyond
// the chosen end (0 one end, 1 the other) by an overshoot that grows with `tension`, so it keeps
// pressing the door there, and its spring is chosen so the push at the far end is doorForce.
// AutomaticDoorDual: two doors parting from their common centre; the signal sets the gap, and
// each step the drives aim a little ahead of the measured gap (at most doorSpeed per second plus
// a lead of 2 x tensionDist), so a door held back is pushed only by the spring over that lead.
// A level reset makes both doors jump to the gap of the reset value.
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Ref.h"
#include "levelkit/LerpNodes.h"

namespace FloppetAPI {

class AutomaticDoor : public LerpBase {
 public:
  engine::Ref<engine::ConfigurableJoint> slideJoint;
  float doorForce = 1000;

  /// Divides the drive's damper: refuses values not above 0.
  float DoorSpeed() const { return doorSpeed_; }
  void SetDoorSpeed(float v);
  /// 0..1 (below 1): how far beyond the end the drive aims, as a share of the travel. 1 or more
  /// would divide by zero or aim the wrong way, so it is refused and the old value kept.
  float Tension() const { return tension_; }
  void SetTension(float v);

  /// Where the drive aims for `v` (clamped to 0..1): +O closed, -O open.
  float TargetFor(float v) const;
  /// O = L + 2L x tension / (1 - tension).
  float Overshoot() const;
  void ApplyValue(float v) override;

 private:
  float doorSpeed_ = 1;
  float tension_ = 0.9f;
};

class AutomaticDoorDual : public Node {
 public:
  NodeInput input;
  engine::Ref<engine::ConfigurableJoint> leftJoint;
  engine::Ref<engine::ConfigurableJoint> rightJoint;
  float doorForce = 1000;
  float gap = 2;
  engine::Ref<engine::RigidBody> leftDoor;
  engine::Ref<engine::RigidBody> rightDoor;
  float targetGap = 0;

  /// Both divide the drive: refused when not above 0.
  float DoorSpeed() const { return doorSpeed_; }
  void SetDoorSpeed(float v);
  float TensionDist() const { return tensionDist_; }
  void SetTensionDist(float v);

  /// Anchors both joints at the doors' common centre, each sliding over half the gap.
  void OnBuilt() override;
  /// The measured gap between the doors.
  float MeasuredGap() const;
  /// Moves the target gap toward the input's gap within the step, plus the lead.
  void PhysicsTick() override;
  /// During a reset only: both doors jump to the gap of the input.
  void Process() override;
  /// Writes targetGap into both drives and wakes the doors.
  void ApplyTargetGap();

 private:
  bool HasJoints() const { return leftJoint && rightJoint; }
  float doorSpeed_ = 1;
  float tensionDist_ = 0.05f;
};

}  // namespace FloppetAPI
