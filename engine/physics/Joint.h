#pragma once
// Joints between the body on this object and a connected body (or the world when none).
//
// Frames: `Anchor` and `Axis` are in this object's local frame; `ConnectedAnchor` is in the
// connected body's local frame (world when there is none) and, with automatic configuration,
// is taken from where the anchor is when the joint is built. The pose at build time is the
// joint's zero.
//
// Sign conventions of the configurable joint (what the level kit's formulas assume): its angular
// X angle counts opposite to the body's turn about the axis (turning the body by +a degrees, by
// the right-hand rule about the axis, reads as -a), and its X position is the connected anchor
// minus the anchor along the axis. Limits, target rotation (about X: AngleAxis(a, X) aims at
// engine angle a), target position and target velocities are all in that engine sense.
// The hinge joint's angle, limits, spring target and motor velocity count the other way: in the
// sense of the body's turn about the axis.
//
// Units: linear springs are force per unit distance, angular springs torque per radian; dampers
// per unit (radian) per second; maximum forces are forces or torques. Drives follow
// force = spring * (target - x) + damper * (targetVelocity - v), clamped to the maximum force,
// integrated implicitly so stiff drives stay stable.
//
// Break force and torque: after each step the joint's force and torque (about the anchor) are
// compared with them; a joint above either is removed, OnJointBroken(load) reaches the
// components of its object (the force when that was over its limit, else the torque) and the
// component is destroyed. +infinity never breaks; 0 breaks after the first step that carries
// any load at all (a joint with nothing to hold keeps).
//
// Projection pulls a body whose locked anchors drifted apart by more than the projection
// distance back to that distance after the step; the projection angle is kept but not used.
#include <memory>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {

namespace detail {
struct JointRec;
struct JointSetup;
struct WorldImpl;
void TakeFrames(JointRec& r);
}  // namespace detail

class Joint : public Component {
 public:
  Joint();
  ~Joint() override;

  RigidBody* ConnectedBody() const { return connectedBody_.Get(); }
  void SetConnectedBody(RigidBody* body);
  Vector3 Anchor() const { return anchor_; }
  void SetAnchor(const Vector3& local);
  Vector3 ConnectedAnchor() const;
  void SetConnectedAnchor(const Vector3& p);
  bool AutoConfigureConnectedAnchor() const { return autoConfigure_; }
  void SetAutoConfigureConnectedAnchor(bool on);
  Vector3 Axis() const { return axis_; }
  void SetAxis(const Vector3& local);
  float BreakForce() const { return breakForce_; }
  void SetBreakForce(float f) { breakForce_ = f; }
  float BreakTorque() const { return breakTorque_; }
  void SetBreakTorque(float t) { breakTorque_ = t; }
  bool EnableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool on);
  /// How heavy this body and the connected one look to the joint (1: their own masses). Kept and
  /// saved for scenes that set them; Bullet's solver has no per-joint mass scaling, so the joint
  /// always solves with the bodies' own masses whatever these say (a test pins that). Values
  /// that are not above 0 are refused with a logged error.
  float MassScale() const { return massScale_; }
  void SetMassScale(float s);
  float ConnectedMassScale() const { return connectedMassScale_; }
  void SetConnectedMassScale(float s);
  /// Kept for scenes that set it; Bullet has no preprocessing step to switch.
  bool EnablePreprocessing() const { return enablePreprocessing_; }
  void SetEnablePreprocessing(bool on) { enablePreprocessing_ = on; }

  /// Force and torque (about the anchor) the joint applied to this body in the last step.
  Vector3 CurrentForce() const;
  Vector3 CurrentTorque() const;
  /// The joint is in the simulation (both bodies present, not broken).
  bool IsBuilt() const;

  void OnActivated() override;
  void OnDeactivated() override;

  /// Writes this joint's motion modes, limits and drives (called by the world).
  virtual void Describe(detail::JointSetup& setup) const = 0;
  /// The secondary axis of the joint frame (local); the configurable joint has its own.
  virtual Vector3 SecondaryAxis() const;

 protected:
  /// Frames changed: the joint is rebuilt (its zero taken again) before the next step.
  void Rebuild();
  /// Modes, limits or drives changed: written before the next step, bodies woken.
  void Changed();
  /// Engine-sense angle (radians) and position of the built joint about/along its X axis.
  float EngineAngleX() const;
  float EngineAngularVelocityX() const;

 private:
  friend class PhysicsWorld;
  friend struct detail::WorldImpl;
  friend void detail::TakeFrames(detail::JointRec& r);
  Ref<RigidBody> connectedBody_;
  Vector3 anchor_;
  Vector3 connectedAnchor_;
  bool autoConfigure_ = true;
  Vector3 axis_ = Vector3::right();
  float breakForce_ = kInfinity;
  float breakTorque_ = kInfinity;
  bool enableCollision_ = false;
  bool enablePreprocessing_ = true;
  float massScale_ = 1.0f;
  float connectedMassScale_ = 1.0f;
  detail::JointRec* rec_ = nullptr;
};

/// Holds the body at its pose relative to the connected body (or the world).
class FixedJoint : public Joint {
 public:
  void Describe(detail::JointSetup& setup) const override;
};

struct JointLimits {
  float min = 0, max = 0;  // degrees
  float bounciness = 0;
  float bounceMinVelocity = 0.2f;
  float contactDistance = 0;
  template <typename F>
  static void DescribeFields(F& f) {
    f.Field("min", &JointLimits::min);
    f.Field("max", &JointLimits::max);
    f.Field("bounciness", &JointLimits::bounciness);
    f.Field("bounceMinVelocity", &JointLimits::bounceMinVelocity);
    f.Field("contactDistance", &JointLimits::contactDistance);
  }
};
struct JointMotor {
  float targetVelocity = 0;  // degrees per second
  float force = 0;
  bool freeSpin = false;     // the motor only drives, never brakes
  template <typename F>
  static void DescribeFields(F& f) {
    f.Field("targetVelocity", &JointMotor::targetVelocity);
    f.Field("force", &JointMotor::force);
    f.Field("freeSpin", &JointMotor::freeSpin);
  }
};
struct JointSpring {
  float spring = 0;
  float damper = 0;
  float targetPosition = 0;  // degrees
  template <typename F>
  static void DescribeFields(F& f) {
    f.Field("spring", &JointSpring::spring);
    f.Field("damper", &JointSpring::damper);
    f.Field("targetPosition", &JointSpring::targetPosition);
  }
};

/// Turns about `Axis` through `Anchor`.
class HingeJoint : public Joint {
 public:
  bool UseLimits() const { return useLimits_; }
  void SetUseLimits(bool on);
  JointLimits Limits() const { return limits_; }
  void SetLimits(const JointLimits& l);
  bool UseMotor() const { return useMotor_; }
  void SetUseMotor(bool on);
  JointMotor Motor() const { return motor_; }
  void SetMotor(const JointMotor& m);
  bool UseSpring() const { return useSpring_; }
  void SetUseSpring(bool on);
  JointSpring Spring() const { return spring_; }
  void SetSpring(const JointSpring& s);
  /// Degrees turned since the joint was built, in the sense of the turn about the axis.
  float Angle() const;
  /// Degrees per second.
  float Velocity() const;

  void Describe(detail::JointSetup& setup) const override;

 private:
  bool useLimits_ = false;
  bool useMotor_ = false;
  bool useSpring_ = false;
  JointLimits limits_;
  JointMotor motor_;
  JointSpring spring_;
};

/// Pulls the anchors together with a spring when their distance leaves minDistance..maxDistance.
class SpringJoint : public Joint {
 public:
  float Spring() const { return spring_; }
  void SetSpring(float s);
  float Damper() const { return damper_; }
  void SetDamper(float d);
  float MinDistance() const { return minDistance_; }
  void SetMinDistance(float d);
  float MaxDistance() const { return maxDistance_; }
  void SetMaxDistance(float d);

  void Describe(detail::JointSetup& setup) const override;

 private:
  float spring_ = 10.0f;
  float damper_ = 0.2f;
  float minDistance_ = 0.0f;
  float maxDistance_ = 0.0f;
};

}  // namespace engine
