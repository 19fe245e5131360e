/*
 * Turns local poses into world poses and back by walking the parent chain. Local setters end in
 * Touch, which stamps the transform and everything below it with new versions and drops their
 * cached world position and rotation; Position and Rotation refill those caches on the next read.
 * World setters convert into the parent's space and go through the local setters, so they
 * invalidate the same way.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/Object.h"

namespace engine {
namespace {
// Shared by all transforms, so each Touch hands out a fresh number; the first is 1, above the 0 of
// an untouched transform.
uint64_t g_transformVersion = 0;

// An axis with zero scale gives 0 instead of infinity: {4, 6, 2} over {2, 0, 1} is {2, 0, 2}.
Vector3 SafeDivide(const Vector3& v, const Vector3& s) {
  auto d = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
  return {d(v.x, s.x), d(v.y, s.y), d(v.z, s.z)};
}
}  // namespace

Transform* Transform::Parent() const {
  Object* p = owner_.Parent();
  return p ? &p->GetTransform() : nullptr;
}

void Transform::Touch() {
  version_ = ++g_transformVersion;
  worldPositionKnown_ = worldRotationKnown_ = false;
  // Descends even where the caches are already dropped, because each move must show as a new
  // version further down too.
  for (Object* c : owner_.Children()) c->GetTransform().Touch();
}

uint64_t Transform::Version() const { return version_; }

void Transform::SetLocalPosition(const Vector3& p) {
  localPosition_ = p;
  Touch();
}

void Transform::SetLocalRotation(const Quaternion& r) {
  localRotation_ = r.Normalized();
  Touch();
}

void Transform::SetLocalScale(const Vector3& s) {
  localScale_ = s;
  Touch();
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
  Vector3 local = localRotation_ * Vector3::Scale(localScale_, p) + localPosition_;
  Transform* parent = Parent();
  return parent ? parent->TransformPoint(local) : local;
}

// Undoes TransformPoint in the opposite order: the outermost parent first, then this transform's
// translation, rotation and scale.
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  Transform* parent = Parent();
  Vector3 q = parent ? parent->InverseTransformPoint(p) : p;
  return SafeDivide(Quaternion::Inverse(localRotation_) * (q - localPosition_), localScale_);
}

Vector3 Transform::TransformVector(const Vector3& v) const {
  Vector3 local = localRotation_ * Vector3::Scale(localScale_, v);
  Transform* parent = Parent();
  return parent ? parent->TransformVector(local) : local;
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
  Transform* parent = Parent();
  Vector3 q = parent ? parent->InverseTransformVector(v) : v;
  return SafeDivide(Quaternion::Inverse(localRotation_) * q, localScale_);
}

Vector3 Transform::Position() const {
  Transform* parent = Parent();
  if (!parent) return localPosition_;
  if (!worldPositionKnown_) {
    worldPosition_ = parent->TransformPoint(localPosition_);
    worldPositionKnown_ = true;
  }
  return worldPosition_;
}

Quaternion Transform::Rotation() const {
  Transform* parent = Parent();
  if (!parent) return localRotation_;
  if (!worldRotationKnown_) {
    // Normalized at each level so that rounding errors don't build up along a deep chain.
    worldRotation_ = (parent->Rotation() * localRotation_).Normalized();
    worldRotationKnown_ = true;
  }
  return worldRotation_;
}

Vector3 Transform::LossyScale() const {
  Transform* parent = Parent();
  return parent ? Vector3::Scale(parent->LossyScale(), localScale_) : localScale_;
}

void Transform::SetPosition(const Vector3& p) {
  Transform* parent = Parent();
  SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quaternion& r) {
  Transform* parent = Parent();
  // Solves parent * local = r for the local rotation.
  SetLocalRotation(parent ? Quaternion::Inverse(parent->Rotation()) * r : r);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& r) {
  SetPosition(p);
  SetRotation(r);
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
  Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  Transform* parent = Parent();
  return parent ? parent->LocalToWorldMatrix() * local : local;
}

void Transform::Translate(const Vector3& delta, bool worldSpace) {
  SetPosition(Position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const Vector3& euler, bool worldSpace) {
  Quaternion q = Quaternion::Euler(euler);
  // A world turn multiplies on the left, a local one on the right.
  if (worldSpace) SetRotation(q * Rotation());
  else SetLocalRotation(localRotation_ * q);
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
  Vector3 d = target - Position();
  // A target at the transform's own position gives no direction, so the rotation stays.
  if (d.SqrMagnitude() > 0.0f) SetRotation(Quaternion::LookRotation(d, up));
}

}  // namespace engine
