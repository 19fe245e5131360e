/*
 * Reduces per-bone weights to four-slot records and blends two such records. Both paths fill the
 * slots strongest first and end in Normalise.
 */
#include "customization/BoneWeightUtils.h"

namespace {

void Normalise(engine::BoneWeight& w) {
  const float sum = w.weight[0] + w.weight[1] + w.weight[2] + w.weight[3];
  // All-zero weights stay zero; dividing by this sum would turn them into NaN.
  if (sum == 0.0f) return;
  for (float& x : w.weight) x /= sum;
}

int Slot(int i) { return i >= 0 && i <= 2 ? i : 3; }

}  // namespace

int BoneWeightUtils::FindBestBone(std::span<const float> weights) {
  int best = 0;
  float bestWeight = 0.0f;
  for (size_t i = 0; i < weights.size(); ++i)
    if (weights[i] > bestWeight) {
      bestWeight = weights[i];
      best = static_cast<int>(i);
    }
  return best;
}

engine::BoneWeight BoneWeightUtils::FindBestBones(std::span<float> weights) {
  engine::BoneWeight out;
  for (int slot = 0; slot < 4; ++slot) {
    const int best = FindBestBone(weights);
    out.boneIndex[slot] = best;
    out.weight[slot] = weights.empty() ? 0.0f : weights[static_cast<size_t>(best)];
    // Clearing the winner lets the next pass find the runner-up: {0.1, 0.6, 0, 0.3} yields bones
    // 1, 3, 0, then bone 0 again with weight 0.
    if (!weights.empty()) weights[static_cast<size_t>(best)] = 0.0f;
  }
  Normalise(out);
  return out;
}

engine::BoneWeight BoneWeightUtils::Lerp(const engine::BoneWeight& a, const engine::BoneWeight& b, float mix) {
  if (mix <= 0.0f) return a;
  if (mix >= 1.0f) return b;
  engine::BoneWeight sa = a, sb = b;
  for (float& x : sa.weight) x *= 1.0f - mix;
  for (float& x : sb.weight) x *= mix;
  engine::BoneWeight out;
  // The merge needs both records sorted strongest first. With a = {0.75, 0.25}, b = {1} and mix
  // 0.5, it compares {0.375, 0.125} with {0.5} and takes 0.5, 0.375, 0.125, then a zero from b.
  int ia = 0, ib = 0;
  for (int slot = 0; slot < 4; ++slot) {
    // Each side holds four pairs, so neither can run out within four slots.
    if (sa.weight[ia] > sb.weight[ib]) {
      out.boneIndex[slot] = sa.boneIndex[ia];
      out.weight[slot] = sa.weight[ia];
      ++ia;
    } else {
      out.boneIndex[slot] = sb.boneIndex[ib];
      out.weight[slot] = sb.weight[ib];
      ++ib;
    }
  }
  Normalise(out);
  return out;
}

float BoneWeightUtils::GetWeight(const engine::BoneWeight& w, int i) { return w.weight[Slot(i)]; }
int BoneWeightUtils::GetBoneIndex(const engine::BoneWeight& w, int i) { return w.boneIndex[Slot(i)]; }
