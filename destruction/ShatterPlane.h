#pragma once
// The plane of a flat plate: its face as 2D coordinates (u, v) and its thickness as the third
// (w), all in world-scaled units. Shattering and the impact layer cut the face in this plane.
// `thicknessLocalAxis` names the plate's local axis across its thickness.
#include <stdexcept>

#include "engine/math/Vector3.h"

enum class ShatterAxis { X = 0, Y = 1, Z = 2 };

struct ShatterPlane {
  ShatterAxis axis = ShatterAxis::X;
  /// The plate's world scale along its local x axis.
  float scale = 1;

  /// Local vector to plane coordinates, times scale. X: (y, z, x); Y: (z, x, y); Z: (x, y, z).
  /// Throws std::logic_error for an axis outside 0..2 (bad scene data).
  engine::Vector3 To2D(const engine::Vector3& v) const {
    switch (axis) {
      case ShatterAxis::X: return engine::Vector3(v.y, v.z, v.x) * scale;
      case ShatterAxis::Y: return engine::Vector3(v.z, v.x, v.y) * scale;
      case ShatterAxis::Z: return v * scale;
    }
    throw std::logic_error("Invalid thickness axis");
  }
  /// The inverse of To2D: plane coordinates back to a local vector, divided by scale.
  engine::Vector3 To3D(const engine::Vector3& p) const {
    switch (axis) {
      case ShatterAxis::X: return engine::Vector3(p.z, p.x, p.y) / scale;
      case ShatterAxis::Y: return engine::Vector3(p.y, p.z, p.x) / scale;
      case ShatterAxis::Z: return p / scale;
    }
    throw std::logic_error("Invalid thickness axis");
  }
};
