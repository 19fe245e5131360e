#pragma once
// Rotations. Euler angles are degrees and apply roll (z), then pitch (x), then yaw (y), so
// Euler(p, y, 0) * forward == (sin y cos p, -sin p, cos y cos p): positive pitch looks down.
#include "engine/math/Vector3.h"

namespace engine {

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  constexpr bool operator==(const Quaternion&) const = default;

  /// Composition: (a * b) rotates by b first, then by a.
  Quaternion operator*(const Quaternion& b) const;
  Vector3 operator*(const Vector3& v) const;

  static float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  /// Angle in degrees between two rotations.
  static float Angle(const Quaternion& a, const Quaternion& b);
  static Quaternion Inverse(const Quaternion& q);
  Quaternion Normalized() const;
  static Quaternion Euler(float pitch, float yaw, float roll);
  static Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }
  /// Euler angles (each in [0, 360)) that rebuild this rotation through Euler().
  Vector3 EulerAngles() const;
  static Quaternion AngleAxis(float degrees, const Vector3& axis);
  void ToAngleAxis(float& degrees, Vector3& axis) const;
  /// Rotation whose forward axis is `forward` and whose up axis lies toward `up`.
  /// A zero forward gives the identity.
  static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
  static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
  /// Spherical interpolation along the shorter arc; the factor is clamped to 0..1.
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  /// Normalised linear interpolation along the shorter arc; the factor is clamped to 0..1.
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
};

}  // namespace engine
