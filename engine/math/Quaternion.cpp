/*
 * Builds, combines, interpolates and takes apart rotations held as four floats. A quaternion and
 * its negation are the same rotation, so the angle, axis and interpolation code picks the sign
 * that gives the shorter turn. Products are not renormalised, while the interpolations and
 * FromBasis end in Normalized, which turns a near-zero or non-finite quaternion into the identity.
 * Rotating a vector relies on unit length. Angles are degrees at the interface and radians inside.
 */
#include "engine/math/Quaternion.h"

#include <cmath>

namespace engine {

Quaternion Quaternion::operator*(const Quaternion& b) const {
  const Quaternion& a = *this;
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
          a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
          a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vector3 Quaternion::operator*(const Vector3& v) const {
  // v' = v + 2w (q x v) + 2 q x (q x v), with q the vector part.
  Vector3 q{x, y, z};
  Vector3 t = Vector3::Cross(q, v) * 2.0f;
  return v + t * w + Vector3::Cross(q, t);
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  float d = std::fabs(Dot(a.Normalized(), b.Normalized()));
  // Close to 1, acos is very coarse in float, so turns under about 0.16 degrees count as none.
  // RotateTowards tests for this exact 0.
  if (d > 1.0f - 1e-6f) return 0.0f;
  return 2.0f * std::acos(std::fmin(d, 1.0f)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
  float n = Dot(q, q);
  if (n < 1e-20f) return identity();
  // Dividing by the squared length also inverts a quaternion that is not unit: (0, 0, 0, 2) gives
  // w = 2 / 4 = 0.5.
  return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::Normalized() const {
  float m = std::sqrt(Dot(*this, *this));
  // The negated comparison also catches NaN, which fails every ordered test.
  if (!(m > 1e-12f) || !std::isfinite(m)) return identity();
  return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::Euler(float pitch, float yaw, float roll) {
  Quaternion qx = AngleAxis(pitch, Vector3::right());
  Quaternion qy = AngleAxis(yaw, Vector3::up());
  Quaternion qz = AngleAxis(roll, Vector3::forward());
  return qy * qx * qz;
}

Vector3 Quaternion::EulerAngles() const {
  Quaternion q = Normalized();
  // Rotation matrix rows of interest for the Y * X * Z order.
  float m12 = 2.0f * (q.y * q.z - q.w * q.x);  // -sin(pitch)
  float sp = Mathf::Clamp(-m12, -1.0f, 1.0f);
  float pitch, yaw, roll;
  // 0.9999 is a pitch of about 89.2 degrees; past it the atan2 arguments for yaw and roll shrink
  // toward zero together.
  if (std::fabs(sp) < 0.9999f) {
    pitch = std::asin(sp);
    yaw = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    roll = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
  } else {
    // Gimbal lock: pitch is +-90, yaw and roll share one axis; put it all in yaw.
    pitch = sp > 0 ? Mathf::PI / 2 : -Mathf::PI / 2;
    // At pitch 90, yaw 30 with roll 10 comes back as yaw 20; at pitch -90 it comes back as yaw 40.
    yaw = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
    roll = 0.0f;
  }
  auto wrap = [](float rad) {
    float d = rad * Mathf::Rad2Deg;
    d = Mathf::Repeat(d, 360.0f);
    return d >= 360.0f ? 0.0f : d;
  };
  return {wrap(pitch), wrap(yaw), wrap(roll)};
}

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
  Vector3 n = axis.Normalized();
  if (n.SqrMagnitude() == 0.0f) return identity();
  // The components hold the half angle: 90 degrees about up gives about (0, 0.707, 0, 0.707).
  float half = degrees * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
  Quaternion q = Normalized();
  // With w not negative the angle stays within 0..180: 270 degrees about up comes out as 90
  // degrees about down.
  if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
  degrees = 2.0f * std::acos(Mathf::Clamp(q.w, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  float s = std::sqrt(std::fmax(0.0f, 1.0f - q.w * q.w));
  // A turn of almost nothing has no usable axis, so right stands in rather than dividing by a tiny
  // sine.
  axis = s > 1e-6f ? Vector3{q.x / s, q.y / s, q.z / s} : Vector3::right();
}

// Needs unit axes at right angles, with za the cross product of xa and ya. Each branch solves
// first for a component that is well away from zero; s is four times that component, so the
// divisions stay accurate.
static Quaternion FromBasis(const Vector3& xa, const Vector3& ya, const Vector3& za) {
  // Columns of the rotation matrix are the rotated x, y and z axes.
  float m00 = xa.x, m01 = ya.x, m02 = za.x;
  float m10 = xa.y, m11 = ya.y, m12 = za.y;
  float m20 = xa.z, m21 = ya.z, m22 = za.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    // A half turn about x has m00 = 1 and m11 = m22 = -1, so s = 4 and the result is (1, 0, 0, 0).
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
  Vector3 f = forward.Normalized();
  if (f.SqrMagnitude() == 0.0f) return identity();
  Vector3 r = Vector3::Cross(up, f);
  // An up that is zero or parallel to forward leaves no right axis, so the shortest turn from
  // forward is used and up has no say.
  if (r.SqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward(), f);
  r = r.Normalized();
  // Rebuilding up from the other two axes lets the caller pass one that is not perpendicular to
  // forward.
  Vector3 u = Vector3::Cross(f, r);
  return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
  Vector3 a = from.Normalized(), b = to.Normalized();
  if (a.SqrMagnitude() == 0.0f || b.SqrMagnitude() == 0.0f) return identity();
  float d = Vector3::Dot(a, b);
  if (d >= 1.0f - 1e-7f) return identity();
  if (d <= -1.0f + 1e-7f) {
    // Opposite directions have no single shortest turn, so any perpendicular axis will do. The
    // cross with right vanishes when a lies along x, and up takes over.
    Vector3 axis = Vector3::Cross(Vector3::right(), a);
    if (axis.SqrMagnitude() < 1e-12f) axis = Vector3::Cross(Vector3::up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vector3 c = Vector3::Cross(a, b);
  // This is the half-angle quaternion scaled by twice its cosine, so normalising replaces any
  // trigonometry. For a right angle the cross has length 1 and w is 1, giving 0.707 each.
  return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& bIn, float t) {
  Quaternion b = bIn;
  float cosom = Dot(a, b);
  if (cosom < 0) {
    cosom = -cosom;
    b = {-b.x, -b.y, -b.z, -b.w};
  }
  float s0, s1;
  if (cosom < 0.9999f) {
    float omega = std::acos(cosom);
    float sinom = std::sin(omega);
    s0 = std::sin((1.0f - t) * omega) / sinom;
    s1 = std::sin(t * omega) / sinom;
  } else {
    // The sine of a tiny omega would be a near-zero divisor; plain linear weights are close enough
    // here.
    s0 = 1.0f - t;
    s1 = t;
  }
  return Quaternion{s0 * a.x + s1 * b.x, s0 * a.y + s1 * b.y, s0 * a.z + s1 * b.z, s0 * a.w + s1 * b.w}.Normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
  t = Mathf::Clamp01(t);
  float sign = Dot(a, b) < 0 ? -1.0f : 1.0f;
  return Quaternion{a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t, a.z + (sign * b.z - a.z) * t,
                    a.w + (sign * b.w - a.w) * t}
      .Normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // With 90 degrees to go and a limit of 30 the factor is 1/3; the cap at 1 prevents overshoot.
  return SlerpUnclamped(from, to, std::fmin(1.0f, maxDegrees / angle));
}

}  // namespace engine
