/*
 * Turns a part's mesh into one that the figure's bones drive, and can hide some of its triangles
 * afterwards. Reskin2 gathers the bind poses, a copy of the mesh and one weight record per vertex,
 * lets Override add the part's own bones, and hands the result to a skinned renderer. A bone index
 * must mean the same bone in the weights, the bind poses and the bone list, so all three follow
 * the order of RagdollTemplate::Bones. Clip edits the mesh that Reskin2 left on the renderer and
 * therefore has to come after it.
 */
#include "customization/RagdollModelSkinnedMesh.h"

#include <algorithm>

#include "character/Ragdoll.h"
#include "content/FileTools.h"
#include "core/AppSate.h"
#include "customization/BoneWeightUtils.h"
#include "customization/RagdollTemplate.h"
#include "customization/RigClipVolume.h"
#include "customization/SkinOverrideVolume.h"
#include "engine/core/Log.h"
#include "engine/render/BoneWeightCache.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"

namespace {

// Checks every index of a record, even one whose weight is zero. With 16 bones, 0 to 15 pass and
// 16 fails; an empty list fits.
bool IndicesFit(const std::vector<engine::BoneWeight>& weights, size_t boneCount) {
  for (const engine::BoneWeight& w : weights)
    for (int b : w.boneIndex)
      if (b < 0 || static_cast<size_t>(b) >= boneCount) return false;
  return true;
}

}  // namespace

std::string RagdollModelSkinnedMesh::WeightCachePath(std::string_view cacheName) {
  std::string name(cacheName);
  // A colon is not allowed in Windows file names. The cache name "a:b0" becomes
  // "SkinWeights/a_b0", so names that differ only in ':' and '_' share one file.
  std::replace(name.begin(), name.end(), ':', '_');
  return "SkinWeights/" + name;
}

void RagdollModelSkinnedMesh::Reskin2(Ragdoll& ragdoll, std::string_view cacheName) {
  engine::Object& self = GetObject();
  const std::vector<engine::Object*> boneObjects = RagdollTemplate::Bones(ragdoll);
  const engine::Matrix4x4 meshToWorld = GetTransform().LocalToWorldMatrix();

  // The reference figure's bind poses; a figure started without one (tests, tools) binds with
  // its own, which are taken the same way.
  std::vector<engine::Matrix4x4> bindposes;
  RagdollTemplate* tmpl = RagdollTemplate::instance;
  // The sizes differ when the template was initialized without a figure, since its list is then
  // empty; the figure's own bind poses are used in that case.
  if (tmpl && tmpl->bindposes.size() == boneObjects.size()) {
    // Read right to left: a mesh vertex goes to world space first, then through the stored bind
    // pose into the bone's space.
    for (const engine::Matrix4x4& b : tmpl->bindposes) bindposes.push_back(b * meshToWorld);
  } else {
    // Must keep the order of RagdollTemplate::Bones, because the weights index into both lists.
    const FloppetSegment* parts[] = {&ragdoll.partHead,      &ragdoll.partChest,       &ragdoll.partWaist,
                                     &ragdoll.partHips,      &ragdoll.partLeftArm,     &ragdoll.partLeftForearm,
                                     &ragdoll.partLeftHand,  &ragdoll.partLeftThigh,   &ragdoll.partLeftLeg,
                                     &ragdoll.partLeftFoot,  &ragdoll.partRightArm,    &ragdoll.partRightForearm,
                                     &ragdoll.partRightHand, &ragdoll.partRightThigh,  &ragdoll.partRightLeg,
                                     &ragdoll.partRightFoot};
    for (const FloppetSegment* s : parts) bindposes.push_back(s->bindPose * meshToWorld);
  }

  engine::SkinnedMeshRenderer* skinned = self.GetComponent<engine::SkinnedMeshRenderer>();
  std::shared_ptr<engine::Mesh> mesh = std::make_shared<engine::Mesh>(self.Name() + "Skinned");
  if (!skinned) {
    auto* filter = self.GetComponent<engine::MeshFilter>();
    auto* plain = self.GetComponent<engine::MeshRenderer>();
    if (!filter || !filter->SharedMesh() || !plain) {
      engine::Log::Error("Trying to resking gameobject without mesh renderer", self.Path());
      return;
    }
    // The plain renderer is switched off so that the mesh is not drawn twice, once rigid and once
    // skinned.
    plain->SetEnabled(false);
    originalRenderer = plain;
    const engine::Mesh& src = *filter->SharedMesh();
    mesh->SetVertices(src.Vertices());
    const std::vector<int> tris = src.Triangles();
    mesh->SetTriangles(tris);
    mesh->SetUV(src.UV());
    mesh->SetUV2(src.UV2());
    mesh->SetNormals(src.Normals());
    engine::Object& child = engine::Engine::Instance().CreateObject(self.Name() + "Skinned", &self);
    child.SetLayer(self.Layer());
    // With an identity local transform the child shares its parent's placement, so meshToWorld,
    // taken from the parent, holds for the child's mesh too.
    child.GetTransform().SetLocalPosition({});
    child.GetTransform().SetLocalRotation(engine::Quaternion::identity());
    child.GetTransform().SetLocalScale({1, 1, 1});
    skinned = &child.AddComponent<engine::SkinnedMeshRenderer>();
    skinned->SetSharedMaterials(plain->SharedMaterials());
  } else {
    // Baking writes the current pose into the new mesh. The renderer itself is reused, so the
    // original and the re-skinned renderer are the same one here.
    skinned->BakeMesh(*mesh);
    originalRenderer = skinned;
  }
  meshToDestroy = mesh;
  reskinnedRenderer = skinned;

  std::vector<engine::Vector3> world;
  world.reserve(mesh->VertexCount());
  // The rig and override volumes are asked about world positions, so the vertices are converted
  // once for both.
  for (const engine::Vector3& v : mesh->Vertices()) world.push_back(meshToWorld.MultiplyPoint3x4(v));

  const std::string path = WeightCachePath(cacheName);
  std::vector<engine::BoneWeight> weights;
  bool fromCache = false;
  if (auto cached = ReadWeightCache(path, world.size())) {
    weights.swap(*cached);
    fromCache = true;
  }
  if (fromCache && !IndicesFit(weights, boneObjects.size())) {
    // A cache made for another skeleton would index past the bone list when drawn.
    engine::Log::Error("[Customization] " + path + " names bones the figure does not have; weights are computed",
                       self.Path());
    fromCache = false;
    weights.clear();
  }
  if (!fromCache) {
    for (const engine::Vector3& p : world) {
      // Without a reference figure there are no volumes to ask, and the whole weight goes into the
      // record's first slot.
      if (tmpl) {
        weights.push_back(tmpl->Map(p));
      } else {
        engine::BoneWeight w;
        w.weight = {1, 0, 0, 0};
        weights.push_back(w);
      }
    }
  }

  std::vector<engine::Ref<engine::Object>> bones(boneObjects.begin(), boneObjects.end());
  // On the customisation screen the part is shown without its override bones.
  if (AppStatus::State() != AppSate::Customize) Override(world, weights, bones, bindposes, meshToWorld);

  // Set only after Override, which may have changed the weights and lengthened both the bone and
  // the bind pose lists.
  mesh->SetBoneWeights(weights);
  mesh->SetBindposes(bindposes);
  mesh->RecalculateBounds();
  skinned->SetSharedMesh(mesh);
  skinned->SetBones(bones);
  skinned->SetRootBone(bones.empty() ? nullptr : bones[0].Get());
}

void RagdollModelSkinnedMesh::Override(std::vector<engine::Vector3>& targetPositions,
                                       std::vector<engine::BoneWeight>& targetWeights,
                                       std::vector<engine::Ref<engine::Object>>& bones,
                                       std::vector<engine::Matrix4x4>& bindposes,
                                       const engine::Matrix4x4& targetMeshToWorld) {
  std::vector<SkinOverrideVolume*> volumes = GetObject().GetComponentsInChildren<SkinOverrideVolume>();
  if (volumes.empty()) return;
  // Taken before the lists grow, so it is the index of the first override bone. With 16 figure
  // bones, volume 0 becomes bone 16 and volume 1 bone 17.
  const int n = static_cast<int>(bindposes.size());
  for (SkinOverrideVolume* v : volumes) {
    bones.emplace_back(&v->GetObject());
    bindposes.push_back(v->GetBindPose() * targetMeshToWorld);
  }
  std::vector<float> w(volumes.size());
  for (size_t i = 0; i < targetPositions.size() && i < targetWeights.size(); ++i) {
    float mix = 0.0f;
    for (size_t k = 0; k < volumes.size(); ++k) {
      w[k] = volumes[k]->GetWeight(targetPositions[i]);
      mix += w[k];
    }
    // A vertex that no volume reaches keeps its figure weights.
    if (mix == 0.0f) continue;
    engine::BoneWeight over = BoneWeightUtils::FindBestBones(w);
    // FindBestBones numbers the volumes from zero; the shift turns those numbers into places in
    // the extended bone list. For volume weights 0.25 and 0.5 the record is then blended in by
    // 0.75.
    for (int& b : over.boneIndex) b += n;
    targetWeights[i] = BoneWeightUtils::Lerp(targetWeights[i], over, mix);
  }
}

void RagdollModelSkinnedMesh::Clip(const std::vector<RigClipVolume*>& clipVolumes) {
  if (clipVolumes.empty() || !reskinnedRenderer || !reskinnedRenderer->SharedMesh()) return;
  engine::SkinnedMeshRenderer& r = *reskinnedRenderer;
  std::shared_ptr<engine::Mesh> mesh = r.SharedMesh();
  const engine::Transform& t = r.GetTransform();
  std::vector<engine::Vector3> world;
  world.reserve(mesh->VertexCount());
  for (const engine::Vector3& v : mesh->Vertices()) world.push_back(t.TransformPoint(v));
  // One flag list goes through all the volumes, so a triangle whose corners lie in different
  // volumes can collapse as well.
  std::vector<bool> flags(world.size(), false);
  for (RigClipVolume* c : clipVolumes)
    if (c) c->Clip(flags, world);
  std::vector<int> tris = mesh->Triangles();
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    const auto a = static_cast<size_t>(tris[i]), b = static_cast<size_t>(tris[i + 1]), c = static_cast<size_t>(tris[i + 2]);
    // A triangle 7, 8, 9 becomes 7, 7, 7, which has no area and draws nothing. Vertices and their
    // order stay as they are, so the bone weights still match. A triangle with even one corner
    // outside is kept whole.
    if (flags[a] && flags[b] && flags[c]) tris[i + 1] = tris[i + 2] = tris[i];
  }
  mesh->SetTriangles(tris);
  r.SetSharedMesh(mesh);
}

std::optional<std::vector<engine::BoneWeight>> RagdollModelSkinnedMesh::ReadWeightCache(std::string_view weightsFilePath,
                                                                                          size_t weightCount) {
  // The count passed in is the mesh's vertex count, as there is one record per vertex. An empty
  // result makes Reskin2 compute the weights.
  auto got = engine::BoneWeightCache::Load(weightsFilePath, weightCount);
  if (got) engine::Log::Info("Read weights from: " + std::string(weightsFilePath));
  return got;
}

bool RagdollModelSkinnedMesh::WriteWeightCache(const std::string& weightsFilePath,
                                               const std::vector<engine::BoneWeight>& targetWeights) {
  const std::vector<uint8_t> bytes = engine::BoneWeightCache::Encode(targetWeights);
  if (!FileTools::WriteAllBytes(weightsFilePath, bytes)) return false;
  engine::Log::Info("Written weights to: " + weightsFilePath);
  return true;
}

// Gives up only this component's share of the mesh; it lives on while something else still holds
// it.
void RagdollModelSkinnedMesh::OnDestroyed() { meshToDestroy.reset(); }
