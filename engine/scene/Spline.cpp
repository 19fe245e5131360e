#include "engine/scene/Spline.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace engine {

Vector3 Spline::LocalPoint(float t) const {
  const size_t n = points_.size();
  if (n == 0) return Vector3::zero();
  if (n == 1) return points_[0];
  t = Mathf::Clamp01(std::isfinite(t) ? t : 0.0f);
  const float f = t * static_cast<float>(n - 1);
  size_t i = static_cast<size_t>(f);
  if (i >= n - 1) i = n - 2;
  const float u = f - static_cast<float>(i);
  // The ends repeat their own point as the outer control point, so the curve starts and stops
  // on them.
  const Vector3& p0 = points_[i == 0 ? 0 : i - 1];
  const Vector3& p1 = points_[i];
  const Vector3& p2 = points_[i + 1];
  const Vector3& p3 = points_[i + 2 < n ? i + 2 : n - 1];
  const float u2 = u * u, u3 = u2 * u;
  return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
          (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
         0.5f;
}

Vector3 Spline::GetPoint(float t) const { return GetObject().GetTransform().TransformPoint(LocalPoint(t)); }

}  // namespace engine
