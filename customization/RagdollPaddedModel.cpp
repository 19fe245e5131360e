/*
 * Builds a hidden copy of each mesh of a part and then shows, repaints or destroys the copies
 * together. CreatePaddedMesh appends to the list that the other methods walk, and Teardown empties
 * it, after which copies can be built afresh.
 */
#include "customization/RagdollPaddedModel.h"

#include "customization/BuildPaddedMesh.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"

void RagdollPaddedModel::CreatePaddedMesh(const std::vector<engine::Ref<engine::Renderer>>& modelRenderers) {
  for (const auto& ref : modelRenderers) {
    engine::Renderer* r = ref.Get();
    if (!r) continue;
    std::shared_ptr<engine::Mesh> source;
    if (auto* skinned = dynamic_cast<engine::SkinnedMeshRenderer*>(r)) {
      // A skinned mesh is baked into a fresh mesh, so the copy has the pose of this moment and
      // does not follow later movement.
      source = std::make_shared<engine::Mesh>("Baked");
      skinned->BakeMesh(*source);
    } else if (auto* filter = r->GetObject().GetComponent<engine::MeshFilter>()) {
      source = filter->SharedMesh();
    }
    // A renderer without a mesh gets no copy, so the list can be shorter than the input and its
    // indices need not match.
    if (!source) continue;
    engine::Object& o = engine::Engine::Instance().CreateObject("UnwrapMesh", &r->GetObject());
    o.GetTransform().SetLocalPosition({});
    o.GetTransform().SetLocalRotation(engine::Quaternion::identity());
    o.GetTransform().SetLocalScale({1, 1, 1});
    o.SetLayer(kLayer);
    o.AddComponent<engine::MeshFilter>().SetSharedMesh(BuildPaddedMesh::GeneratePadded(*source, kPadding));
    auto& mr = o.AddComponent<engine::MeshRenderer>();
    mr.SetEnabled(false);
    renderers.emplace_back(&mr);
  }
}

void RagdollPaddedModel::Enable(bool enable) {
  for (auto& r : renderers)
    if (r) r->SetEnabled(enable);
}

void RagdollPaddedModel::SetMaterial(const std::shared_ptr<engine::Material>& material) {
  for (auto& r : renderers)
    if (r) r->SetSharedMaterial(material);
}

void RagdollPaddedModel::Teardown() {
  // The copies are children of the part's renderers and may already be gone with them, hence the
  // check.
  for (auto& r : renderers)
    if (r) engine::Engine::Instance().Destroy(r->GetObject());
  renderers.clear();
}
