/*
 * Keeps a body's settings and state in fields and carries them over to its Bullet body when one
 * exists. Setters take one of three paths: SettingsChanged hands this body to the world's
 * BodySettings, ShapeChanged only marks it for a rebuild, and mass, inertia and velocities are
 * written to Bullet directly where that is possible. Getters of simulated state prefer Bullet's
 * values and fall back to the fields. Forces are not stored here, so without a Bullet body, or on
 * a kinematic one, they are dropped.
 */
#include "engine/physics/RigidBody.h"

#include <cmath>

#include "engine/physics/BulletBridge.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Object.h"

namespace engine {

using detail::FromBt;
using detail::ToBt;

RigidBody::RigidBody() = default;
RigidBody::~RigidBody() = default;

// Without a physics object or a world this does nothing: the setter has already stored its value
// in the field, which is all that remains to be read later.
void RigidBody::SettingsChanged() {
  if (physObject_)
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->Impl().BodySettings(*this);
}

// Raises flags only. Any number of calls before the rebuild cost no more than one, and until then
// setters that test `dirty` do not write to the old Bullet body.
void RigidBody::ShapeChanged() {
  if (!physObject_) return;
  physObject_->dirty = true;
  if (PhysicsWorld* w = PhysicsWorld::Find()) w->Impl().anyDirty = true;
}

void RigidBody::SetMass(float m) {
  float old = mass_;
  // The floor keeps the mass above zero, which Bullet would take to mean a static body, and keeps
  // the division by `old` below valid. NaN fails the comparison and ends at the floor too.
  mass_ = m > 1e-7f ? m : 1e-7f;
  // In place when the body is built: its shapes, contacts and joints stay as they are. The
  // inertia of the same shapes scales with the mass.
  btRigidBody* rb = physObject_ && !physObject_->dirty ? physObject_->Rigid() : nullptr;
  if (!rb || isKinematic_) {
    ShapeChanged();
    return;
  }
  // InertiaTensor() reads the live body, so this has to come before setMassProps. Going from mass
  // 2 to 6 multiplies the moments by 3; a custom tensor is kept as it was set.
  Vector3 inertia = customInertia_ ? inertia_ : InertiaTensor() * (mass_ / old);
  rb->setMassProps(mass_, ToBt(inertia));
  // Bullet keeps a world-space inverse inertia besides the local one; this recomputes it from the
  // values just set.
  rb->updateInertiaTensor();
  if (useGravity_) rb->setGravity(rb->getGravity());  // the gravity force follows the mass
}
void RigidBody::SetDrag(float d) {
  drag_ = d < 0 ? 0 : d;
  SettingsChanged();
}
void RigidBody::SetAngularDrag(float d) {
  angularDrag_ = d < 0 ? 0 : d;
  SettingsChanged();
}
void RigidBody::SetUseGravity(bool on) {
  useGravity_ = on;
  SettingsChanged();
}
void RigidBody::SetIsKinematic(bool on) {
  // Setting the same value again must not cost a rebuild.
  if (on == isKinematic_) return;
  isKinematic_ = on;
  ShapeChanged();  // concave meshes and the motion state depend on it
}
void RigidBody::SetSleepThreshold(float e) {
  sleepThreshold_ = e < 0 ? 0 : e;
  SettingsChanged();
}
// Nothing is sent to Bullet here; SetAngularVelocity reads the field whenever it is called.
void RigidBody::SetMaxAngularVelocity(float w) { maxAngularVelocity_ = w < 0 ? 0 : w; }
void RigidBody::SetMaxDepenetrationVelocity(float v) {
  maxDepenetrationVelocity_ = v < 0 ? 0 : v;
  // Its contacts are read for the limit: the world works out who needs them again.
  if (PhysicsWorld* w = PhysicsWorld::Find(); w && physObject_) w->Impl().recheckListeners = true;
}
void RigidBody::SetCcdMotionThreshold(float distance) {
  // Written as a test for greater than zero so that NaN becomes 0 as well as negative values.
  ccdMotionThreshold_ = distance > 0 ? distance : 0;
  SettingsChanged();
}
void RigidBody::SetCcdSweptSphereRadius(float radius) {
  ccdSweptSphereRadius_ = radius > 0 ? radius : 0;
  SettingsChanged();
}
void RigidBody::SetConstraints(uint32_t f) {
  // Bits outside kFreezeAll are dropped, so the stored value holds known flags only.
  constraints_ = int(f & kFreezeAll);
  SettingsChanged();
}

// While a physics object exists its offset gives the answer, whether the centre was computed or
// set; the field counts only without one.
Vector3 RigidBody::CenterOfMass() const {
  if (physObject_) return FromBt(physObject_->offset.getOrigin());
  return centerOfMass_;
}
void RigidBody::SetCenterOfMass(const Vector3& local) {
  customCenterOfMass_ = true;
  centerOfMass_ = local;
  ShapeChanged();
}
void RigidBody::ResetCenterOfMass() {
  customCenterOfMass_ = false;
  ShapeChanged();
}
Vector3 RigidBody::WorldCenterOfMass() const {
  if (btRigidBody* rb = physObject_ ? physObject_->Rigid() : nullptr) return FromBt(rb->getCenterOfMassPosition());
  return GetTransform().TransformPoint(centerOfMass_);
}
Vector3 RigidBody::InertiaTensor() const {
  if (btRigidBody* rb = physObject_ ? physObject_->Rigid() : nullptr) {
    btVector3 inv = rb->getInvInertiaDiagLocal();
    // Bullet stores inverse moments, where 0 means the axis cannot be turned. Such an axis is
    // reported as 0 instead of being divided by: an inverse of 0.25 gives 4, an inverse of 0 gives
    // 0.
    auto f = [](float x) { return x != 0.0f ? 1.0f / x : 0.0f; };
    return {f(inv.x()), f(inv.y()), f(inv.z())};
  }
  return inertia_;
}
Quaternion RigidBody::InertiaTensorRotation() const {
  if (physObject_) return FromBt(physObject_->offset.getRotation());
  return inertiaRotation_;
}
void RigidBody::SetInertiaTensor(const Vector3& principal) {
  customInertia_ = true;
  inertia_ = principal;
  // The shapes do not change, so a built, clean, dynamic body takes the new moments in place;
  // otherwise the rebuild has to bring them in.
  btRigidBody* rb = physObject_ && !physObject_->dirty ? physObject_->Rigid() : nullptr;
  if (!rb || isKinematic_) {
    ShapeChanged();
    return;
  }
  rb->setMassProps(mass_, ToBt(principal));
  rb->updateInertiaTensor();
}
void RigidBody::SetInertiaTensorRotation(const Quaternion& r) {
  customInertiaRotation_ = true;
  // Unlike the moments, the rotation is part of the physics object's offset, so it cannot be
  // changed in place and needs the rebuild.
  inertiaRotation_ = r.Normalized();
  ShapeChanged();
}
void RigidBody::ResetInertiaTensor() {
  customInertia_ = false;
  customInertiaRotation_ = false;
  ShapeChanged();
}

Vector3 RigidBody::Velocity() const {
  if (btRigidBody* rb = physObject_ ? physObject_->Rigid() : nullptr) return FromBt(rb->getLinearVelocity());
  return velocity_;
}
void RigidBody::SetVelocity(const Vector3& v) {
  // Stored even when a Bullet body exists, but Velocity() then reads Bullet's value. For a
  // kinematic body the call ends with this store.
  velocity_ = v;
  if (btRigidBody* rb = physObject_ ? physObject_->Rigid() : nullptr) {
    if (isKinematic_) return;
    // The linear factor is 0 on locked axes, so a velocity set by hand cannot move the body along
    // them.
    rb->setLinearVelocity(ToBt(v) * rb->getLinearFactor());
    // A sleeping body would not be moved, so a real velocity wakes it; setting zero does not
    // disturb its sleep.
    if (v.SqrMagnitude() > 0) rb->activate(true);
  }
}
Vector3 RigidBody::AngularVelocity() const {
  if (btRigidBody* rb = physObject_ ? physObject_->Rigid() : nullptr) return FromBt(rb->getAngularVelocity());
  return angularVelocity_;
}
void RigidBody::SetAngularVelocity(const Vector3& w) {
  // Limits the speed and keeps the axis: with a limit of 7, (0, 10, 0) becomes (0, 7, 0). The
  // limited value is also what the field keeps.
  Vector3 c = w.Magnitude() > maxAngularVelocity_ ? w.Normalized() * maxAngularVelocity_ : w;
  angularVelocity_ = c;
  if (btRigidBody* rb = physObject_ ? physObject_->Rigid() : nullptr) {
    if (isKinematic_) return;
    rb->setAngularVelocity(ToBt(c) * rb->getAngularFactor());
    if (c.SqrMagnitude() > 0) rb->activate(true);
  }
}
Vector3 RigidBody::GetPointVelocity(const Vector3& p) const {
  if (btRigidBody* rb = physObject_ ? physObject_->Rigid() : nullptr)
    return FromBt(rb->getVelocityInLocalPoint(ToBt(p) - rb->getCenterOfMassPosition()));
  // Linear velocity plus spin times lever arm: turning at (0, 0, 2), a point 3 units along x from
  // the centre of mass gains (0, 6, 0).
  return velocity_ + Vector3::Cross(angularVelocity_, p - WorldCenterOfMass());
}
Vector3 RigidBody::Position() const { return GetTransform().Position(); }
Quaternion RigidBody::Rotation() const { return GetTransform().Rotation(); }

void RigidBody::Sleep() {
  if (btRigidBody* rb = physObject_ ? physObject_->Rigid() : nullptr) {
    if (isKinematic_) return;
    // The velocities are cleared first, or the body would go on with its old motion when something
    // wakes it.
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
    rb->setActivationState(ISLAND_SLEEPING);
    // Sleeping bodies' boxes are not updated: this one's must show where it stopped.
    if (PhysicsWorld* w = PhysicsWorld::Find(); w && physObject_->inWorld) w->Impl().world.updateSingleAabb(rb);
  }
}
void RigidBody::WakeUp() {
  if (btRigidBody* rb = physObject_ ? physObject_->Rigid() : nullptr) rb->activate(true);
}
bool RigidBody::IsSleeping() const {
  btRigidBody* rb = physObject_ ? physObject_->Rigid() : nullptr;
  // Without a Bullet body the answer is false.
  return rb && rb->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::MovePosition(const Vector3& p) {
  // Only records the target; the Transform stays as it is until the step uses it. A second call
  // before that replaces the first. Position and rotation have separate flags, so either can be
  // moved alone.
  hasMovePosition_ = true;
  movePosition_ = p;
}
void RigidBody::MoveRotation(const Quaternion& r) {
  hasMoveRotation_ = true;
  moveRotation_ = r.Normalized();
}

void RigidBody::AddForce(const Vector3& f, ForceMode mode) {
  btRigidBody* rb = physObject_ ? physObject_->Rigid() : nullptr;
  if (!rb || isKinematic_) return;
  btVector3 v = ToBt(f);
  // Bullet divides forces and impulses by the mass, so the two mass-independent modes multiply by
  // it first: an acceleration of 3 on mass 2 is applied as force 6. Forces add up until the step,
  // while impulses change the velocity at once.
  switch (mode) {
    case ForceMode::Force: rb->applyCentralForce(v); break;
    case ForceMode::Acceleration: rb->applyCentralForce(v * mass_); break;
    case ForceMode::Impulse: rb->applyCentralImpulse(v); break;
    case ForceMode::VelocityChange: rb->applyCentralImpulse(v * mass_); break;
  }
  rb->activate(true);
}

void RigidBody::AddForceAtPosition(const Vector3& f, const Vector3& worldPoint, ForceMode mode) {
  btRigidBody* rb = physObject_ ? physObject_->Rigid() : nullptr;
  if (!rb || isKinematic_) return;
  btVector3 v = ToBt(f);
  // Bullet expects the lever arm from the centre of mass in world axes. The part of the push
  // across this arm also turns the body.
  btVector3 rel = ToBt(worldPoint) - rb->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force: rb->applyForce(v, rel); break;
    case ForceMode::Acceleration: rb->applyForce(v * mass_, rel); break;
    case ForceMode::Impulse: rb->applyImpulse(v, rel); break;
    case ForceMode::VelocityChange: rb->applyImpulse(v * mass_, rel); break;
  }
  rb->activate(true);
}

void RigidBody::AddTorque(const Vector3& t, ForceMode mode) {
  btRigidBody* rb = physObject_ ? physObject_->Rigid() : nullptr;
  if (!rb || isKinematic_) return;
  btVector3 v = ToBt(t);
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
    // The argument is an angular acceleration or velocity change: scale by the inertia.
    const btMatrix3x3& rot = rb->getWorldTransform().getBasis();
    btVector3 inv = rb->getInvInertiaDiagLocal();
    // A vector times a matrix multiplies by the transpose, which for a rotation is its inverse:
    // this brings the world vector into the body's axes, where the inertia is diagonal.
    btVector3 local = v * rot;
    // Dividing by the inverse moment multiplies by the moment: an angular acceleration of 3 with
    // inverse 0.5 needs torque 6. Axes with inverse 0 get no torque.
    btVector3 scaled(inv.x() != 0 ? local.x() / inv.x() : 0, inv.y() != 0 ? local.y() / inv.y() : 0,
                     inv.z() != 0 ? local.z() / inv.z() : 0);
    v = rot * scaled;
  }
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration) rb->applyTorque(v);
  else rb->applyTorqueImpulse(v);
  rb->activate(true);
}

void RigidBody::AddExplosionForce(float force, const Vector3& center, float radius, float upwardsModifier,
                                  ForceMode mode) {
  Vector3 com = WorldCenterOfMass();
  float dist = (com - center).Magnitude();
  if (radius > 0 && dist > radius) return;
  // With radius 10, a body 4 units away gets 0.6 of the force, so 500 becomes 300. A radius of 0
  // or less means full force at any distance.
  float scale = radius > 0 ? 1.0f - dist / radius : 1.0f;
  Vector3 dir = com - (center - Vector3::up() * upwardsModifier);
  // With the centre of mass exactly on the lowered centre there is no direction to normalise, so
  // the push goes straight up.
  if (dir.SqrMagnitude() == 0.0f) dir = Vector3::up();
  AddForce(dir.Normalized() * (force * scale), mode);
}

void RigidBody::OnActivated() { PhysicsWorld::Get().Impl().BodyOn(*this); }

void RigidBody::OnDeactivated() {
  // The world may already be gone when the component is switched off; then there is nothing to
  // leave.
  if (PhysicsWorld* w = PhysicsWorld::Find()) w->Impl().BodyOff(*this);
}

}  // namespace engine
