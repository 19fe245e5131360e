/*
 * Attaches a model part to a figure and edits the materials of its renderers. Binding collects the
 * renderers, re-skins the meshes, moves the part's bones under the figure's segments, and then
 * points the collected list at the renderers that are really drawn. The texture, mask and
 * padded-copy calls all work on that list, so they have nothing to act on until a bind has filled
 * it.
 */
#include "customization/RagdollModel.h"

#include <cmath>
#include <string>

#include "character/Ragdoll.h"
#include "customization/RagdollModelSkinnedMesh.h"
#include "customization/RagdollPaddedModel.h"
#include "customization/Shaders.h"
#include "customization/TextureTracker.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Material.h"
#include "engine/scene/Object.h"

namespace {

// Pairs by index with Parts(): entry 4 is the left arm in both. Changing the order in one list
// alone would bind bones to the wrong segments.
std::array<const FloppetSegment*, 16> Segments(const Ragdoll& r) {
  return {&r.partHead,     &r.partChest,     &r.partWaist,       &r.partHips,      &r.partLeftArm,   &r.partLeftForearm,
          &r.partLeftHand, &r.partLeftThigh, &r.partLeftLeg,     &r.partLeftFoot,  &r.partRightArm,  &r.partRightForearm,
          &r.partRightHand, &r.partRightThigh, &r.partRightLeg, &r.partRightFoot};
}

engine::Vector3 Xyz(const engine::Vector4& v) { return {v.x, v.y, v.z}; }

}  // namespace

std::array<engine::Ref<engine::Object>*, 16> RagdollModel::Parts() {
  return {&partHead,     &partChest,     &partWaist,   &partHips,     &partLeftArm,   &partLeftForearm,
          &partLeftHand, &partLeftThigh, &partLeftLeg, &partLeftFoot, &partRightArm,  &partRightForearm,
          &partRightHand, &partRightThigh, &partRightLeg, &partRightFoot};
}

void RagdollModel::BindToRagdoll(Ragdoll& ragdoll) {
  engine::Object& root = GetObject();
  root.SetParent(&ragdoll.GetObject(), true);
  texturedRenderers_.clear();
  for (engine::Renderer* r : root.GetComponentsInChildren<engine::Renderer>()) texturedRenderers_.emplace_back(r);
  // Mesh components are added only when the template brings none of its own; a template that has
  // some decides itself which meshes are re-skinned.
  if (rigType == Rigging::AutoRig && root.GetComponentsInChildren<RagdollModelSkinnedMesh>(true).empty()) {
    for (auto& ref : texturedRenderers_) {
      engine::Renderer* r = ref.Get();
      const bool mesh = dynamic_cast<engine::MeshRenderer*>(r) || dynamic_cast<engine::SkinnedMeshRenderer*>(r);
      if (mesh && r->Enabled() && !r->GetObject().GetComponent<RagdollModelSkinnedMesh>())
        r->GetObject().AddComponent<RagdollModelSkinnedMesh>();
    }
  }
  const std::string folder = meta ? meta->folder : std::string();
  std::vector<RagdollModelSkinnedMesh*> meshes = root.GetComponentsInChildren<RagdollModelSkinnedMesh>();
  // The index picks the weight cache, so the order of the meshes in the template matters. This
  // runs before the bones move, because a mesh or override volume hanging under a bone would
  // otherwise be measured in its new place.
  for (size_t i = 0; i < meshes.size(); ++i) meshes[i]->Reskin2(ragdoll, folder + std::to_string(i));
  const auto segments = Segments(ragdoll);
  const auto parts = Parts();
  for (size_t i = 0; i < parts.size(); ++i) BindBone(*segments[i], parts[i]->Get());
  // A plain mesh is now drawn by a new skinned child, so its list entry is swapped for that one. A
  // mesh that could not be re-skinned has no originalRenderer and keeps its entry.
  for (RagdollModelSkinnedMesh* m : meshes)
    for (auto& ref : texturedRenderers_)
      if (m->originalRenderer && ref.Get() == m->originalRenderer.Get()) ref = m->reskinnedRenderer;
}

void RagdollModel::BindBone(const FloppetSegment& segment, engine::Object* bone) {
  if (!bone || !segment.transform) return;
  // Taken before the reparenting below, which would change the bone's world matrix. Only position
  // and rotation are carried over from it, not scale.
  const engine::Matrix4x4 m = segment.bindPose * bone->GetTransform().LocalToWorldMatrix();
  bone->SetParent(segment.transform.Get(), false);
  bone->GetTransform().SetLocalPosition(Xyz(m.GetColumn(3)));
  bone->GetTransform().SetLocalRotation(engine::Quaternion::LookRotation(Xyz(m.GetColumn(2)), Xyz(m.GetColumn(1))));
}

void RagdollModel::Unbind(Ragdoll& ragdoll) {
  const auto segments = Segments(ragdoll);
  const auto parts = Parts();
  for (size_t i = 0; i < parts.size(); ++i) UnbindBone(*segments[i], parts[i]->Get());
}

void RagdollModel::UnbindBone(const FloppetSegment&, engine::Object* bone) {
  // Each bone becomes a direct child of the part's root, however deep it was nested in the
  // template.
  if (bone) bone->SetParent(&GetObject(), false);
}

RagdollPaddedModel& RagdollModel::padded() {
  if (!padded_) {
    padded_ = &GetObject().AddComponent<RagdollPaddedModel>();
    // The copies come from the renderer list as it stands at the first call, so the part has to be
    // bound before that.
    padded_->CreatePaddedMesh(texturedRenderers_);
  }
  return *padded_;
}

void RagdollModel::SetTexture(const std::shared_ptr<engine::Texture>& texture) {
  for (auto& r : texturedRenderers_)
    if (r)
      if (auto m = r->SharedMaterial()) m->SetMainTexture(texture);
}

void RagdollModel::SetMask(int mask) {
  for (auto& r : texturedRenderers_)
    if (r)
      if (auto m = r->SharedMaterial()) {
        // A mask of 5 gives 1, 0, 1 for the three properties.
        m->SetFloat("_Mask1", (mask & 1) ? 1.0f : 0.0f);
        m->SetFloat("_Mask2", (mask & 2) ? 1.0f : 0.0f);
        m->SetFloat("_Mask3", (mask & 4) ? 1.0f : 0.0f);
      }
}

void RagdollModel::ShowMask(bool show) {
  const std::shared_ptr<engine::Shader> maskShader = Shaders::ShowMask();
  for (auto& r : texturedRenderers_) {
    if (!r) continue;
    auto m = r->SharedMaterial();
    if (!m) continue;
    const bool transparent = m->HasProperty("_Mode") && m->GetFloat("_Mode") == 3.0f;
    // A material already on the mask shader passes even in transparent mode, so the display can be
    // switched off again.
    if (m->GetShader() != maskShader && transparent) continue;
    m->SetShader(show ? maskShader : Shaders::Opaque());
    m->SetTexture("_MaskTex", maskTexture);
  }
}

void RagdollModel::OnDestroyed() {
  // The mapping is removed by texture, so this must happen before the pointer is reset.
  if (maskTexture) TextureTracker::instance().RemoveMapping(this, maskTexture);
  maskTexture.reset();
}
