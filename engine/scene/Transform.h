#pragma once
// The pose of an object: local position, rotation and scale relative to its parent, and the world
// pose derived from the parent chain. Every object has exactly one, reached by Object::GetTransform.
#include <cstdint>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Object;

class Transform {
 public:
  explicit Transform(Object& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Object& GetObject() const { return owner_; }
  Transform* Parent() const;

  Vector3 LocalPosition() const { return localPosition_; }
  Quaternion LocalRotation() const { return localRotation_; }
  Vector3 LocalScale() const { return localScale_; }
  void SetLocalPosition(const Vector3& p);
  void SetLocalRotation(const Quaternion& r);
  void SetLocalScale(const Vector3& s);
  Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

  Vector3 Position() const;
  Quaternion Rotation() const;
  /// World scale, ignoring any skew the parents' rotations and scales would make.
  Vector3 LossyScale() const;
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& r);
  void SetPositionAndRotation(const Vector3& p, const Quaternion& r);
  Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }

  Vector3 Forward() const { return Rotation() * Vector3::forward(); }
  Vector3 Right() const { return Rotation() * Vector3::right(); }
  Vector3 Up() const { return Rotation() * Vector3::up(); }

  Matrix4x4 LocalToWorldMatrix() const;
  Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }

  /// Local point to world point (position, rotation and scale).
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  /// Local direction to world direction (rotation only).
  Vector3 TransformDirection(const Vector3& d) const { return Rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(Rotation()) * d; }
  /// Local vector to world vector (rotation and scale, no translation).
  Vector3 TransformVector(const Vector3& v) const;
  Vector3 InverseTransformVector(const Vector3& v) const;

  void Translate(const Vector3& delta, bool worldSpace = false);
  void Rotate(const Vector3& euler, bool worldSpace = false);
  void LookAt(const Vector3& target, const Vector3& up = Vector3::up());

  /// Counter bumped whenever this transform or one of its parents moves; systems that mirror
  /// poses (physics, rendering) compare it with the value they last saw.
  uint64_t Version() const;

 private:
  friend class Object;
  void Touch();

  Object& owner_;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
  uint64_t version_ = 0;
  // The world position and rotation as last worked out, until this or a parent changes (Touch):
  // a body's pose is read many times a step (physics, replication, cameras) and the walk up the
  // parents is the same every time.
  mutable Vector3 worldPosition_;
  mutable Quaternion worldRotation_;
  mutable bool worldPositionKnown_ = false;
  mutable bool worldRotationKnown_ = false;
};

}  // namespace engine
