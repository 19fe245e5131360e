#pragma once
// How a prop is carried, set by the level designer on the prop: how strongly it is lifted and
// how that fades with the distance from the hand to its centre of mass, how its spin is damped,
// and whether one of its axes is turned toward the look direction while held. A held body
// without one is carried with the defaults and not aimed.
#include <limits>

#include "engine/scene/Component.h"

enum class CarryableAiming {
  None = 0,
  /// The body's forward axis.
  ForwardAxis = 1,
  /// The direction from the hand to the body's centre of mass.
  DirectionToCenter = 2,
};

class Carryable : public engine::Component {
 public:
  /// Scales the carry force.
  float liftForceMultiplier = 1;
  /// Distance (units) from hand to centre of mass at which the carry force is halved; must be
  /// above 0 (otherwise the body is held but not carried, with one error logged).
  float forceHalfDistance = 1;
  /// Scales the spin damping.
  float damping = 1;
  CarryableAiming aiming = CarryableAiming::None;
  /// Spring of the aiming torque, and its limit (+infinity: use the spring).
  float aimSpring = 1000;
  float aimTorque = std::numeric_limits<float>::infinity();
  /// Aim the axis itself, never its reverse.
  bool alwaysForward = false;
  /// Exponents on the alignment factor and on the hand-to-centre distance (0 disables).
  float aimAnglePower = 0.5f;
  float aimDistPower = 1;
  /// Aim only in the horizontal plane.
  bool limitAlignToHorizontal = false;
  /// Scales the body share of a grabbing hand's force.
  float handForceMultiplier = 1;

  /// The bad half distance was reported already (logged once per prop, not every step).
  bool reportedHalfDistance = false;

  // Property accessors for the field table.
  float LiftForceMultiplier() const { return liftForceMultiplier; }
  void SetLiftForceMultiplier(float v) { liftForceMultiplier = v; }
  float ForceHalfDistance() const { return forceHalfDistance; }
  void SetForceHalfDistance(float v) {
    forceHalfDistance = v;
    reportedHalfDistance = false;
  }
  float Damping() const { return damping; }
  void SetDamping(float v) { damping = v; }
  CarryableAiming Aiming() const { return aiming; }
  void SetAiming(CarryableAiming v) { aiming = v; }
  float AimSpring() const { return aimSpring; }
  void SetAimSpring(float v) { aimSpring = v; }
  float AimTorque() const { return aimTorque; }
  void SetAimTorque(float v) { aimTorque = v; }
  bool AlwaysForward() const { return alwaysForward; }
  void SetAlwaysForward(bool v) { alwaysForward = v; }
  float AimAnglePower() const { return aimAnglePower; }
  void SetAimAnglePower(float v) { aimAnglePower = v; }
  float AimDistPower() const { return aimDistPower; }
  void SetAimDistPower(float v) { aimDistPower = v; }
  bool LimitAlignToHorizontal() const { return limitAlignToHorizontal; }
  void SetLimitAlignToHorizontal(bool v) { limitAlignToHorizontal = v; }
  float HandForceMultiplier() const { return handForceMultiplier; }
  void SetHandForceMultiplier(float v) { handForceMultiplier = v; }
};

/// A marker inside a grabbable object: a reaching hand is drawn to its position.
class TargetHelper : public engine::Component {};
