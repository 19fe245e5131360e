#pragma once
// The weight arithmetic of re-skinning: the four strongest bones of a per-bone weight list, and
// the blend of two four-influence records.
#include <span>

#include "engine/render/Mesh.h"

class BoneWeightUtils {
 public:
  /// The index of the largest weight; the first of equal maxima, and 0 when none is above 0.
  static int FindBestBone(std::span<const float> weights);
  /// The four strongest bones, strongest first, their weights divided by their sum (unless it is
  /// 0). Consumes the input: every chosen entry is set to 0. With fewer than four positive weights
  /// the rest of the slots hold bone 0 with weight 0.
  static engine::BoneWeight FindBestBones(std::span<float> weights);
  /// `a` for mix <= 0 and `b` for mix >= 1, unchanged. Otherwise a x (1 - mix) and b x mix merged
  /// strongest first (ties go to b; the same bone may fill two slots), then normalised.
  static engine::BoneWeight Lerp(const engine::BoneWeight& a, const engine::BoneWeight& b, float mix);
  /// Slot i for i = 0, 1, 2; any other i reads slot 3.
  static float GetWeight(const engine::BoneWeight& w, int i);
  static int GetBoneIndex(const engine::BoneWeight& w, int i);
};
