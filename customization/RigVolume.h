#pragma once
// One bone region of the reference figure: a point inside the inner mesh belongs wholly to the
// bone, a point outside the outer mesh not at all, with a fall-off between the two. A volume may
// also serve the mirror bone on the other side of the body (mirrored across x = 0).
#include <span>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class RigVolumeMesh;

class RigVolume : public engine::Component {
 public:
  std::string boneName, mirrorBoneName;
  int boneIndex = -1, mirrorBoneIndex = -1;
  engine::Ref<RigVolumeMesh> inner, outer;

  /// Finds the bones by exact object name in `bones` (-1 when absent) and builds the inner mesh's
  /// planes facing inward and the outer mesh's facing outward.
  void Build(std::span<engine::Object* const> bones);
  /// 1 when either mesh is missing; otherwise 0 on or outside the outer mesh, 1 inside the inner
  /// one, and dIn / (dOut + dIn) between.
  float GetWeight(const engine::Vector3& pos) const;
  /// Raises the bone's entry (the mirror bone's with `mirror`, reading the volume at (-x, y, z))
  /// toward 1 by the weight times `opacity`; returns the weight. A bone that was not found
  /// changes nothing.
  float PaintWeights(const engine::Vector3& pos, float opacity, std::vector<float>& weights, bool mirror) const;
};
