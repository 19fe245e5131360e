#pragma once
#include <cmath>

#include "engine/math/Vector3.h"

namespace engine {

/// An axis-aligned box given by its centre and half-size.
struct Bounds {
  Vector3 center;
  Vector3 extents;

  constexpr Bounds() = default;
  constexpr Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}
  static Bounds MinMax(const Vector3& mn, const Vector3& mx) { return Bounds((mn + mx) * 0.5f, mx - mn); }
  constexpr bool operator==(const Bounds&) const = default;

  constexpr Vector3 size() const { return extents * 2.0f; }
  constexpr Vector3 min() const { return center - extents; }
  constexpr Vector3 max() const { return center + extents; }

  void SetMinMax(const Vector3& mn, const Vector3& mx) { *this = MinMax(mn, mx); }
  void Encapsulate(const Vector3& p) { SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
  void Encapsulate(const Bounds& b) {
    Encapsulate(b.min());
    Encapsulate(b.max());
  }
  void Expand(float amount) { extents += Vector3::one() * (amount * 0.5f); }
  bool Contains(const Vector3& p) const {
    Vector3 a = min(), b = max();
    return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
  }
  bool Intersects(const Bounds& o) const {
    Vector3 a = min(), b = max(), c = o.min(), d = o.max();
    return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
  }
  Vector3 ClosestPoint(const Vector3& p) const { return Vector3::Max(min(), Vector3::Min(max(), p)); }
  float SqrDistance(const Vector3& p) const { return (ClosestPoint(p) - p).SqrMagnitude(); }
  /// Slab test; on a hit `distance` is where the ray enters (0 when it starts inside).
  bool IntersectRay(const Vector3& origin, const Vector3& dir, float& distance) const {
    float tmin = 0.0f, tmax = INFINITY;
    Vector3 a = min(), b = max();
    for (int i = 0; i < 3; ++i) {
      if (std::fabs(dir[i]) < 1e-12f) {
        if (origin[i] < a[i] || origin[i] > b[i]) return false;
        continue;
      }
      float t1 = (a[i] - origin[i]) / dir[i], t2 = (b[i] - origin[i]) / dir[i];
      if (t1 > t2) std::swap(t1, t2);
      tmin = std::fmax(tmin, t1);
      tmax = std::fmin(tmax, t2);
      if (tmin > tmax) return false;
    }
    distance = tmin;
    return true;
  }
};

}  // namespace engine
