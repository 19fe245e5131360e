#pragma once
// A convex volume given by the mesh on its object, kept as the planes of its faces in world
// space. The rig measures how deep a point lies inside such a volume, or how far outside it.
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

class RigVolumeMesh : public engine::Component {
 public:
  struct Face {
    engine::Vector3 n;  // unit normal, world space
    float d = 0;        // p lies on the plane when n.p == d, on its positive side when n.p > d
  };
  std::vector<Face> faces;

  /// Rebuilds the planes from the object's mesh at its current placement: each triangle's first
  /// vertex gives one (its normal turned into world space, times `normalSign`); planes within
  /// 0.001 of one already held are dropped. Without a mesh the list stays empty.
  void Build(float normalSign);
  /// The distance to the nearest plane for a point inside every plane, 0 for a point outside
  /// any; the largest float without planes.
  float GetDistInside(const engine::Vector3& pos) const;
  /// How far a point lies outside the volume (0 inside): the point is projected onto the plane
  /// it is furthest outside of, then slid along that plane off every other plane it is outside
  /// of. A plane parallel to the first contributes nothing more (there is no direction along the
  /// first plane that leaves it), instead of dividing by zero.
  float GetDistOutside(const engine::Vector3& pos) const;
};
