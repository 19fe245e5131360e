#pragma once
// A 4x4 matrix stored column by column (as OpenGL reads it). Element (row, col) is m[col * 4 + row].
#include <array>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

struct Matrix4x4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Matrix4x4 identity() { return {}; }
  static Matrix4x4 zero() {
    Matrix4x4 r;
    r.m.fill(0.0f);
    return r;
  }

  float& operator()(int row, int col) { return m[col * 4 + row]; }
  float operator()(int row, int col) const { return m[col * 4 + row]; }
  bool operator==(const Matrix4x4&) const = default;

  Matrix4x4 operator*(const Matrix4x4& b) const;
  Vector4 operator*(const Vector4& v) const;

  Vector4 GetColumn(int c) const { return {m[c * 4], m[c * 4 + 1], m[c * 4 + 2], m[c * 4 + 3]}; }
  Vector4 GetRow(int r) const { return {m[r], m[4 + r], m[8 + r], m[12 + r]}; }
  void SetColumn(int c, const Vector4& v) {
    m[c * 4] = v.x; m[c * 4 + 1] = v.y; m[c * 4 + 2] = v.z; m[c * 4 + 3] = v.w;
  }

  /// A point through the full matrix, divided by w (projections).
  Vector3 MultiplyPoint(const Vector3& p) const;
  /// A point through the affine part only (transforms).
  Vector3 MultiplyPoint3x4(const Vector3& p) const;
  /// A direction: no translation.
  Vector3 MultiplyVector(const Vector3& v) const;

  Matrix4x4 Transpose() const;
  /// General inverse; a singular matrix gives the zero matrix.
  Matrix4x4 Inverse() const;
  float Determinant() const;

  static Matrix4x4 Translate(const Vector3& t);
  static Matrix4x4 Rotate(const Quaternion& q);
  static Matrix4x4 Scale(const Vector3& s);
  static Matrix4x4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s);
  /// OpenGL-convention projections: view space looks down -z, clip depth -1..1.
  static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
  static Matrix4x4 Frustum(float left, float right, float bottom, float top, float zNear, float zFar);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
};

}  // namespace engine
