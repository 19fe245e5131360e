#pragma once
// One-axis helpers on the engine's configurable joint, shared by joints, servos, push buttons,
// levers, automatic doors and angle sensors. Angles are in degrees about the joint's axis;
// "initial local rotation" is the body's local rotation when the caller set the joint up (kept
// inverted, as ReadInitialRotation returns it).
#include "engine/math/Quaternion.h"
#include "engine/physics/ConfigurableJoint.h"

namespace FloppetAPI {

class ConfigurableJointExtensions {
 public:
  /// Sets the joint up to slide along its axis over `actionRange`: linear limit actionRange / 2
  /// (bounciness and contact distance kept), X limited, connected anchor placed by hand at the
  /// anchor moved `centerOffset` along the axis (in the connected body's frame, or world).
  static void SetXMotionAnchorsAndLimits(engine::ConfigurableJoint& joint, float centerOffset, float actionRange);
  /// Moves the joint's body at once to the X drive's target position (clamped to the linear
  /// limit when there is one) and stops it.
  static void ApplyXMotionTarget(engine::ConfigurableJoint& joint);
  /// The signed angle the body has turned about the joint axis since its initial local rotation
  /// (-180..180).
  static float GetXAngle(const engine::Joint& joint, const engine::Quaternion& invInitialLocalRotation);
  /// Aims the angular drive at `angle` (written only when it differs).
  static void SetXAngleTarget(engine::ConfigurableJoint& joint, float angle);
  /// Turns the body at once to `angle` about the joint axis from its initial local rotation and
  /// stops it.
  static void ApplyXAngle(engine::Joint& joint, const engine::Quaternion& invInitialLocalRotation, float angle);
  /// The inverse of the body's current local rotation.
  static engine::Quaternion ReadInitialRotation(const engine::Joint& joint);
};

}  // namespace FloppetAPI
