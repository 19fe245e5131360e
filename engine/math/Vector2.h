/*
 * Supplies 2D vector arithmetic as small inline functions on a plain pair of floats. Lengths and
 * angles build on SqrMagnitude and Dot, and angles come out in degrees. Operators return new
 * values, apart from the compound assignments, which change the vector in place.
 */
#pragma once
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

/// A 2D vector (screen points, UV coordinates, planar geometry).
struct Vector2 {
  float x = 0, y = 0;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }
  static constexpr Vector2 up() { return {0, 1}; }
  static constexpr Vector2 right() { return {1, 0}; }

  // Index 0 is x and every other index is y; there is no range check.
  float& operator[](int i) { return i == 0 ? x : y; }
  float operator[](int i) const { return i == 0 ? x : y; }

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  // Compares components exactly, with no tolerance for rounding.
  constexpr bool operator==(const Vector2&) const = default;

  float SqrMagnitude() const { return x * x + y * y; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  /// Unit vector in the same direction; the zero vector (or a tiny one) stays zero.
  Vector2 Normalized() const {
    float m = Magnitude();
    return m > 1e-5f ? *this / m : zero();
  }

  static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    // Factors outside 0..1 stop at the end points.
    t = Mathf::Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  /// Unsigned angle in degrees between two directions.
  static float Angle(Vector2 a, Vector2 b) {
    float d = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
    // Without this a zero vector would lead to 0 / 0 below.
    if (d < 1e-15f) return 0.0f;
    // Rounding can push the cosine of parallel vectors just past 1, where acos returns NaN.
    return std::acos(Mathf::Clamp(Dot(a, b) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  }
  /// Signed angle in degrees, positive counter-clockwise from a to b.
  static float SignedAngle(Vector2 a, Vector2 b) {
    // The z part of the 3D cross product: right to up gives 1 * 1 - 0 * 0 = 1, hence +90.
    float s = a.x * b.y - a.y * b.x;
    // Parallel vectors give s = 0 and count as positive, so exactly opposite ones give +180.
    return Angle(a, b) * (s >= 0 ? 1.0f : -1.0f);
  }
};

inline constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

}  // namespace engine
