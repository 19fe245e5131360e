#pragma once
// A simulated body on an object. The colliders on the object and below it (up to the next body)
// make its shape. The body follows the object's Transform when code sets it directly and writes
// its pose back after every integration. Velocities are in units per second and radians per
// second, world space.
//
// Drag d scales the velocity by 1 / (1 + d * dt) each step (the same for angular drag). The
// sleep threshold is a kinetic energy per unit mass: a body whose 0.5 * v^2 (and 0.5 * w^2) stay
// below it for half a second falls asleep.
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

namespace engine {

namespace detail {
struct PhysObject;
struct WorldImpl;
}

class RigidBody : public Component {
 public:
  RigidBody();
  ~RigidBody() override;

  // --- settings ---
  float Mass() const { return mass_; }
  void SetMass(float m);
  float Drag() const { return drag_; }
  void SetDrag(float d);
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float d);
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool on);
  bool IsKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool on);
  float SleepThreshold() const { return sleepThreshold_; }
  void SetSleepThreshold(float e);
  /// Radians per second; the default is 7.
  float MaxAngularVelocity() const { return maxAngularVelocity_; }
  void SetMaxAngularVelocity(float w);
  /// Largest speed at which contacts push overlapping bodies apart (default: no limit).
  float MaxDepenetrationVelocity() const { return maxDepenetrationVelocity_; }
  void SetMaxDepenetrationVelocity(float v);
  /// Continuous collision (Bullet's CCD): in a step that would move the body's centre of mass
  /// farther than the motion threshold (world units; 0, the default, turns it off), a sphere of
  /// the swept radius is swept along the move first, and the body stops where that sphere meets
  /// a solid collider (triggers and pairs that never collide are passed through); the contact
  /// then acts from the next step. Choose the radius no larger than the body's shape is thick
  /// around its centre, or the body stops short of what it would touch. Negative values read 0.
  float CcdMotionThreshold() const { return ccdMotionThreshold_; }
  void SetCcdMotionThreshold(float distance);
  float CcdSweptSphereRadius() const { return ccdSweptSphereRadius_; }
  void SetCcdSweptSphereRadius(float radius);
  uint32_t Constraints() const { return uint32_t(constraints_); }
  void SetConstraints(uint32_t freezeFlags);

  /// Centre of mass in the object's local frame; computed from the colliders until set.
  Vector3 CenterOfMass() const;
  void SetCenterOfMass(const Vector3& local);
  void ResetCenterOfMass();
  Vector3 WorldCenterOfMass() const;
  /// Principal moments of inertia and the rotation of their axes in the object's frame;
  /// computed from the colliders and the mass until set.
  Vector3 InertiaTensor() const;
  Quaternion InertiaTensorRotation() const;
  void SetInertiaTensor(const Vector3& principal);
  void SetInertiaTensorRotation(const Quaternion& r);
  void ResetInertiaTensor();

  // --- state ---
  Vector3 Velocity() const;
  void SetVelocity(const Vector3& v);
  Vector3 AngularVelocity() const;
  void SetAngularVelocity(const Vector3& w);
  /// Velocity of the body at a world point.
  Vector3 GetPointVelocity(const Vector3& worldPoint) const;
  Vector3 Position() const;
  Quaternion Rotation() const;

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  /// Kinematic bodies: moved there by the next step, carrying what rests on them. Dynamic bodies
  /// are placed there at the next step.
  void MovePosition(const Vector3& p);
  void MoveRotation(const Quaternion& r);

  // --- forces (ignored by kinematic bodies) ---
  void AddForce(const Vector3& f, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& f, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& t, ForceMode mode = ForceMode::Force);
  /// A push away from `center`, falling off linearly to nothing at `radius` (0: no falloff),
  /// measured to the body's centre of mass. `upwardsModifier` lowers the centre for the
  /// direction only, so bodies are thrown upward.
  void AddExplosionForce(float force, const Vector3& center, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);

  // Hooks.
  void OnActivated() override;
  void OnDeactivated() override;

 private:
  friend class PhysicsWorld;
  friend struct detail::WorldImpl;
  friend class Joint;
  void SettingsChanged();  // mass properties, flags: applied before the next step
  void ShapeChanged();     // colliders changed: the compound is rebuilt

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  float sleepThreshold_ = 0.005f;
  float maxAngularVelocity_ = 7.0f;
  float maxDepenetrationVelocity_ = kInfinity;
  float ccdMotionThreshold_ = 0.0f;
  float ccdSweptSphereRadius_ = 0.0f;
  int constraints_ = kFreezeNone;  // RigidBodyFreeze flags
  bool customCenterOfMass_ = false;
  bool customInertia_ = false;
  bool customInertiaRotation_ = false;
  Vector3 centerOfMass_;
  Vector3 inertia_ = Vector3::one();
  Quaternion inertiaRotation_;

  // What the body has while outside the simulation (before activation or while inactive).
  Vector3 velocity_;
  Vector3 angularVelocity_;
  bool hasMovePosition_ = false;
  bool hasMoveRotation_ = false;
  Vector3 movePosition_;
  Quaternion moveRotation_;

  detail::PhysObject* physObject_ = nullptr;
};

}  // namespace engine
