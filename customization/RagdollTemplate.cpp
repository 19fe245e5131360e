/*
 * Holds the reference figure and turns a world position into a bone weight record. Initialize must
 * run first: it builds the volumes on the figure's bones, stores the bind poses and sizes the
 * buffer that Map fills. Map reuses that one buffer, so calls on the same template must not
 * overlap.
 */
#include "customization/RagdollTemplate.h"

#include <algorithm>

#include "character/Ragdoll.h"
#include "core/Dependencies.h"
#include "customization/BoneWeightUtils.h"
#include "customization/RigVolume.h"
#include "engine/scene/Object.h"

RagdollTemplate* RagdollTemplate::instance = nullptr;

std::vector<engine::Object*> RagdollTemplate::Bones(const Ragdoll& r) {
  const FloppetSegment* parts[] = {&r.partHead,      &r.partChest,        &r.partWaist,     &r.partHips,
                                   &r.partLeftArm,   &r.partLeftForearm,  &r.partLeftHand,  &r.partLeftThigh,
                                   &r.partLeftLeg,   &r.partLeftFoot,     &r.partRightArm,  &r.partRightForearm,
                                   &r.partRightHand, &r.partRightThigh,   &r.partRightLeg,  &r.partRightFoot};
  std::vector<engine::Object*> out;
  // A missing part keeps its slot as null, so the bones after it do not change index.
  for (const FloppetSegment* s : parts) out.push_back(s->transform.Get());
  return out;
}

void RagdollTemplate::Initialize() {
  instance = this;
  bindposes.clear();
  weights_.clear();
  if (Ragdoll* r = ragdoll.Get()) {
    const std::vector<engine::Object*> bones = Bones(*r);
    weights_.assign(bones.size(), 0.0f);
    for (const auto& v : rigVolumes)
      if (v) v->Build(bones);
    const engine::Matrix4x4 root = r->GetTransform().LocalToWorldMatrix();
    // A missing bone gets an identity matrix, which keeps one entry per bone and the indices
    // aligned.
    for (engine::Object* b : bones)
      bindposes.push_back(b ? b->GetTransform().WorldToLocalMatrix() * root : engine::Matrix4x4::identity());
  }
  Dependencies::OnInitialized(this);
}

void RagdollTemplate::OnDestroyed() {
  // Destroying an older template leaves a newer one in place.
  if (instance == this) instance = nullptr;
}

engine::BoneWeight RagdollTemplate::Map(const engine::Vector3& position) {
  std::fill(weights_.begin(), weights_.end(), 0.0f);
  PaintWeights(position, weights_);
  return BoneWeightUtils::FindBestBones(weights_);
}

void RagdollTemplate::PaintWeights(const engine::Vector3& position, std::vector<float>& weights) const {
  float coverage = 1.0f;
  for (auto it = rigVolumes.rbegin(); it != rigVolumes.rend(); ++it) {
    const RigVolume* v = it->Get();
    if (!v) continue;
    // If the last volume returns 0.75, coverage drops from 1 to 0.25 and the one before it paints
    // with 0.25. Once a volume returns 1, nothing is left for the earlier ones.
    coverage *= 1.0f - v->PaintWeights(position, coverage, weights, false);
    if (v->mirrorBoneIndex >= 0) coverage *= 1.0f - v->PaintWeights(position, coverage, weights, true);
  }
}
