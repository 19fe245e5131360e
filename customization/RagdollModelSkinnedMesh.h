#pragma once
// Re-skins one mesh of a model part onto the figure's bones: a skinned copy of the mesh whose
// vertices follow the figure, with bone weights from the part's cache resource or, without one,
// from the reference figure's rig volumes. Override volumes inside the part then tie nearby
// vertices to bones of their own, and the whole-body model's triangles inside the worn parts'
// clip volumes can be hidden.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Ragdoll;
class RigClipVolume;

class RagdollModelSkinnedMesh : public engine::Component {
 public:
  engine::Ref<engine::Renderer> originalRenderer;
  engine::Ref<engine::SkinnedMeshRenderer> reskinnedRenderer;
  std::shared_ptr<engine::Mesh> meshToDestroy;

  /// The cache resource of a cache name: "SkinWeights/" + the name with every ':' made '_'.
  static std::string WeightCachePath(std::string_view cacheName);

  /// Re-skins this object's mesh onto `ragdoll`'s bones (see the file comment). An object with
  /// neither a skinned renderer nor a mesh and a plain renderer is logged and left alone. A cache
  /// of the wrong size throws "Incorrect file size: "; a cache naming bones the figure does not
  /// have is logged and the weights are computed instead.
  void Reskin2(Ragdoll& ragdoll, std::string_view cacheName);
  /// Collapses every triangle whose three vertices lie inside any of the volumes (positions taken
  /// through the re-skinned renderer's object, not the bone pose). Not undone.
  void Clip(const std::vector<RigClipVolume*>& clipVolumes);
  /// Applies the override volumes under this object: `bones` and `bindposes` grow by one entry a
  /// volume, and each vertex's record is blended toward the volumes' bones by their summed weight.
  void Override(std::vector<engine::Vector3>& targetPositions, std::vector<engine::BoneWeight>& targetWeights,
                std::vector<engine::Ref<engine::Object>>& bones, std::vector<engine::Matrix4x4>& bindposes,
                const engine::Matrix4x4& targetMeshToWorld);
  /// The cached records, or nothing without a resource.
  static std::optional<std::vector<engine::BoneWeight>> ReadWeightCache(std::string_view weightsFilePath, size_t weightCount);
  /// Writes a cache file (authoring) and logs "Written weights to: " + path. False on failure.
  static bool WriteWeightCache(const std::string& weightsFilePath, const std::vector<engine::BoneWeight>& targetWeights);

  void OnDestroyed() override;
};
