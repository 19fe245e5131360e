/*
 * Holds the settings of a six-axis joint as plain values and turns them into simulation terms in
 * one place: Describe fills a JointSetup, from which the constraint sets its stops and builds its
 * drive and spring rows. Setters for motions, limits, drives and targets store the value and mark
 * the joint for re-applying, so its zero pose stays. Changing the secondary axis turns the joint
 * frame itself, so it goes through Rebuild and takes the current pose as the new zero. The small
 * structs list their fields through DescribeFields, so that a field visitor can walk them by name.
 */
#pragma once
// The configurable joint: per-axis locked / limited / free motion along and about the joint
// frame (X = Axis, Y = SecondaryAxis, Z = X x Y), limits with springs, position and velocity
// drives toward a target pose, projection. Sign conventions are described in Joint.h.
#include "engine/physics/Joint.h"

namespace engine {

// Describe maps these to the setup's locked, limited and free modes. Locked also leaves the axis
// without a drive, whatever its drive settings are.
enum class JointMotion { Locked, Limited, Free };
enum class JointProjection { None, PositionAndRotation };

// Only the size of limit counts for the linear, angular Y and angular Z limits, which are
// symmetric about zero. The two angular X limits keep their sign.
struct SoftJointLimit {
  float limit = 0;  // distance, or degrees
  float bounciness = 0;
  float contactDistance = 0;
  template <typename F>
  static void DescribeFields(F& f) {
    f.Field("limit", &SoftJointLimit::limit).Field("bounciness", &SoftJointLimit::bounciness);
    f.Field("contactDistance", &SoftJointLimit::contactDistance);
  }
};
/// A spring of 0 makes the limit hard.
struct SoftJointLimitSpring {
  float spring = 0;
  float damper = 0;
  template <typename F>
  static void DescribeFields(F& f) {
    f.Field("spring", &SoftJointLimitSpring::spring).Field("damper", &SoftJointLimitSpring::damper);
  }
};
// A drive acts once its spring or damper is above 0. A damper alone is a pure velocity drive:
// damper 10, target 2 and current speed 0.5 give a force of 15, capped by maximumForce.
struct JointDrive {
  float positionSpring = 0;
  float positionDamper = 0;
  float maximumForce = std::numeric_limits<float>::max();  // finite, so scene files can store it
  template <typename F>
  static void DescribeFields(F& f) {
    f.Field("positionSpring", &JointDrive::positionSpring).Field("positionDamper", &JointDrive::positionDamper);
    f.Field("maximumForce", &JointDrive::maximumForce);
  }
};

class ConfigurableJoint : public Joint {
 public:
  ConfigurableJoint();

  // It need not be perpendicular to the axis: the part along the axis is removed when the joint
  // frame is built, and a parallel one is replaced.
  Vector3 SecondaryAxis() const override { return secondaryAxis_; }
  void SetSecondaryAxis(const Vector3& local);

  JointMotion XMotion() const { return xMotion_; }
  JointMotion YMotion() const { return yMotion_; }
  JointMotion ZMotion() const { return zMotion_; }
  JointMotion AngularXMotion() const { return angularXMotion_; }
  JointMotion AngularYMotion() const { return angularYMotion_; }
  JointMotion AngularZMotion() const { return angularZMotion_; }
  // A mode can change while the joint runs: the constraint object and its zero pose are kept.
  void SetXMotion(JointMotion m) { SetMode(xMotion_, m); }
  void SetYMotion(JointMotion m) { SetMode(yMotion_, m); }
  void SetZMotion(JointMotion m) { SetMode(zMotion_, m); }
  void SetAngularXMotion(JointMotion m) { SetMode(angularXMotion_, m); }
  void SetAngularYMotion(JointMotion m) { SetMode(angularYMotion_, m); }
  void SetAngularZMotion(JointMotion m) { SetMode(angularZMotion_, m); }

  /// Limited linear axes may move +-limit from the zero; with all three limited the limit is a
  /// sphere: the anchors may be at most `limit` apart.
  SoftJointLimit LinearLimit() const { return linearLimit_; }
  void SetLinearLimit(const SoftJointLimit& l);
  SoftJointLimitSpring LinearLimitSpring() const { return linearLimitSpring_; }
  void SetLinearLimitSpring(const SoftJointLimitSpring& s);
  // Low and high may come in either order, since the constraint sorts them. Low -20 and high 60
  // allow engine-sense angles from -20 to 60 degrees.
  SoftJointLimit LowAngularXLimit() const { return lowAngularX_; }
  void SetLowAngularXLimit(const SoftJointLimit& l);
  SoftJointLimit HighAngularXLimit() const { return highAngularX_; }
  void SetHighAngularXLimit(const SoftJointLimit& l);
  SoftJointLimitSpring AngularXLimitSpring() const { return angularXLimitSpring_; }
  void SetAngularXLimitSpring(const SoftJointLimitSpring& s);
  SoftJointLimit AngularYLimit() const { return angularY_; }
  void SetAngularYLimit(const SoftJointLimit& l);
  SoftJointLimit AngularZLimit() const { return angularZ_; }
  void SetAngularZLimit(const SoftJointLimit& l);
  // One spring serves both the Y and the Z limit, as one drive serves both axes below.
  SoftJointLimitSpring AngularYZLimitSpring() const { return angularYZLimitSpring_; }
  void SetAngularYZLimitSpring(const SoftJointLimitSpring& s);

  JointDrive XDrive() const { return xDrive_; }
  JointDrive YDrive() const { return yDrive_; }
  JointDrive ZDrive() const { return zDrive_; }
  void SetXDrive(const JointDrive& d);
  void SetYDrive(const JointDrive& d);
  void SetZDrive(const JointDrive& d);
  JointDrive AngularXDrive() const { return angularXDrive_; }
  void SetAngularXDrive(const JointDrive& d);
  JointDrive AngularYZDrive() const { return angularYZDrive_; }
  void SetAngularYZDrive(const JointDrive& d);

  // The wanted offset of the connected anchor from this body's anchor along the joint axes. With
  // target (1, 0, 0) against the world, this body therefore settles 1 unit towards minus X.
  Vector3 TargetPosition() const { return targetPosition_; }
  void SetTargetPosition(const Vector3& p);
  Vector3 TargetVelocity() const { return targetVelocity_; }
  void SetTargetVelocity(const Vector3& v);
  // The wanted rotation of the connected side relative to this one, in the joint frame. Identity
  // asks for the pose in which the joint's frames were last taken.
  Quaternion TargetRotation() const { return targetRotation_; }
  void SetTargetRotation(const Quaternion& r);
  /// Radians per second about the joint axes, engine sense.
  Vector3 TargetAngularVelocity() const { return targetAngularVelocity_; }
  void SetTargetAngularVelocity(const Vector3& w);

  JointProjection ProjectionMode() const { return projectionMode_; }
  void SetProjectionMode(JointProjection m) { projectionMode_ = m; }
  float ProjectionDistance() const { return projectionDistance_; }
  void SetProjectionDistance(float d) { projectionDistance_ = d; }
  float ProjectionAngle() const { return projectionAngle_; }
  void SetProjectionAngle(float degrees) { projectionAngle_ = degrees; }

  /// The current engine-sense angle about X in degrees (see Joint.h).
  float CurrentAngleX() const;

  void Describe(detail::JointSetup& setup) const override;

 private:
  // Shared by the six motion setters; slot must be one of this joint's own motion fields.
  void SetMode(JointMotion& slot, JointMotion m);

  Vector3 secondaryAxis_ = Vector3::up();
  // All six axes start free, so a new joint holds nothing until an axis is locked, limited or
  // driven.
  JointMotion xMotion_ = JointMotion::Free, yMotion_ = JointMotion::Free, zMotion_ = JointMotion::Free;
  JointMotion angularXMotion_ = JointMotion::Free, angularYMotion_ = JointMotion::Free,
              angularZMotion_ = JointMotion::Free;
  SoftJointLimit linearLimit_;
  SoftJointLimitSpring linearLimitSpring_;
  SoftJointLimit lowAngularX_, highAngularX_, angularY_, angularZ_;
  SoftJointLimitSpring angularXLimitSpring_, angularYZLimitSpring_;
  JointDrive xDrive_, yDrive_, zDrive_;
  JointDrive angularXDrive_, angularYZDrive_;
  Vector3 targetPosition_;
  Vector3 targetVelocity_;
  Quaternion targetRotation_;
  Vector3 targetAngularVelocity_;
  JointProjection projectionMode_ = JointProjection::None;
  float projectionDistance_ = 0.1f;
  float projectionAngle_ = 180.0f;
};

}  // namespace engine
