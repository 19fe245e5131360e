#pragma once
// A path through points set in the object's local space: a Catmull-Rom curve that passes
// through every point, with the parameter 0..1 spread evenly over the segments (0 the first
// point, 1 the last). Level objects ride it by parameter (a crank winding a lift along a curve).
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

class Spline : public Component {
 public:
  const std::vector<Vector3>& Points() const { return points_; }
  void SetPoints(std::vector<Vector3> points) { points_ = std::move(points); }

  /// The point at `t` (clamped to 0..1) in the object's local space; without points the origin.
  Vector3 LocalPoint(float t) const;
  /// The same point in world space, through the object's transform.
  Vector3 GetPoint(float t) const;

 private:
  std::vector<Vector3> points_;
};

}  // namespace engine
