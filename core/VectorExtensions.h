/*
 * Pure functions that return a new vector and leave the argument alone, so calls can be chained. A
 * ground point goes to 2D with To2D, where y stands for world z, and comes back through To3D. The
 * height is lost on the way unless the caller passes it in again.
 */
#pragma once
// Vector helpers for the ground plane and quarter turns. The 2D Rotate and RotateY take
// radians; the 3D Rotate about an axis takes degrees.
#include <cmath>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

struct VectorExtensions {
  static engine::Vector3 To3D(engine::Vector2 v) { return {v.x, 0.0f, v.y}; }
  static engine::Vector3 To3D(engine::Vector2 v, float y) { return {v.x, y, v.y}; }
  static engine::Vector3 ZeroY(const engine::Vector3& v) { return {v.x, 0.0f, v.z}; }
  static engine::Vector3 InvertZ(const engine::Vector3& v) { return {v.x, v.y, -v.z}; }
  static engine::Vector3 SetX(const engine::Vector3& v, float x) { return {x, v.y, v.z}; }
  static engine::Vector3 SetY(const engine::Vector3& v, float y) { return {v.x, y, v.z}; }
  static engine::Vector3 SetZ(const engine::Vector3& v, float z) { return {v.x, v.y, z}; }
  /// The ground plane: (x, z).
  static engine::Vector2 To2D(const engine::Vector3& v) { return {v.x, v.z}; }
  // Exact inverse of XYtoXZ: (1, 2, 3) becomes (1, 3, -2), which XYtoXZ turns back into (1, 2, 3).
  static engine::Vector3 XZtoXY(const engine::Vector3& v) { return {v.x, v.z, -v.y}; }
  static engine::Vector3 XYtoXZ(const engine::Vector3& v) { return {v.x, -v.z, v.y}; }
  // Positive angles turn x towards y: (1, 0) by pi/2 gives about (0, 1), while RotateCW90 gives
  // (0, -1).
  static engine::Vector2 Rotate(engine::Vector2 p, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    return {p.x * c - p.y * s, p.y * c + p.x * s};
  }
  static engine::Vector3 Rotate(const engine::Vector3& p, const engine::Vector3& axis, float degrees) {
    return engine::Quaternion::AngleAxis(degrees, axis) * p;
  }
  // Equals RotateY by -pi/2, but without rounding: (1, 0, 0) becomes (0, 0, -1).
  static engine::Vector3 RotateYCW90(const engine::Vector3& p) { return {p.z, p.y, -p.x}; }
  static engine::Vector3 RotateY(const engine::Vector3& p, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    return {p.x * c - p.z * s, p.y, p.z * c + p.x * s};
  }
  static engine::Vector3 RotateZCW90(const engine::Vector3& p) { return {p.y, -p.x, p.z}; }
  static engine::Vector2 RotateCW90(engine::Vector2 p) { return {p.y, -p.x}; }
};
