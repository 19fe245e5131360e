/*
 * Turns a position into a bone weight from two nested convex meshes and blends it into a per-bone
 * array. Build has to run first, because it resolves the bone indices and the planes that the
 * distance queries read.
 */
#include "customization/RigVolume.h"

#include <algorithm>

#include "customization/RigVolumeMesh.h"
#include "engine/scene/Object.h"

namespace {

int FindBone(std::span<engine::Object* const> bones, const std::string& name) {
  for (size_t i = 0; i < bones.size(); ++i)
    if (bones[i] && bones[i]->Name() == name) return static_cast<int>(i);
  return -1;
}

}  // namespace

void RigVolume::Build(std::span<engine::Object* const> bones) {
  boneIndex = FindBone(bones, boneName);
  mirrorBoneIndex = FindBone(bones, mirrorBoneName);
  if (inner) inner->Build(-1.0f);
  if (outer) outer->Build(1.0f);
}

float RigVolume::GetWeight(const engine::Vector3& pos) const {
  if (!inner || !outer) return 1.0f;
  const float dOut = inner->GetDistOutside(pos);
  const float dIn = outer->GetDistInside(pos);
  if (dIn <= 0.0f) return 0.0f;
  if (dOut <= 0.0f) return 1.0f;
  // Both distances are positive here: 1 outside the inner mesh and 3 inside the outer one gives 3
  // / (1 + 3) = 0.75.
  return dIn / (dOut + dIn);
}

float RigVolume::PaintWeights(const engine::Vector3& pos, float opacity, std::vector<float>& weights, bool mirror) const {
  const int bone = mirror ? mirrorBoneIndex : boneIndex;
  const float w = GetWeight(mirror ? engine::Vector3(-pos.x, pos.y, pos.z) : pos);
  if (bone >= 0 && static_cast<size_t>(bone) < weights.size()) {
    float& entry = weights[static_cast<size_t>(bone)];
    // Closes a share of the gap to 1, so repeated painting cannot overshoot: 0.5 painted with 0.5
    // becomes 0.75.
    entry += (1.0f - entry) * std::clamp(w * opacity, 0.0f, 1.0f);
  }
  return w;
}
