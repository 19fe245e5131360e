#pragma once
// Padded texture-space copies of a model part's textured meshes, on the hidden layer the paint
// camera sees: painting draws through them so paint reaches a margin past each island's border.
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class RagdollPaddedModel : public engine::Component {
 public:
  static constexpr int kLayer = 31;
  static constexpr float kPadding = 1.0f / 256;
  std::vector<engine::Ref<engine::MeshRenderer>> renderers;

  /// One "UnwrapMesh" child per renderer (its current pose for a skinned one), disabled.
  void CreatePaddedMesh(const std::vector<engine::Ref<engine::Renderer>>& modelRenderers);
  void Enable(bool enable);
  void SetMaterial(const std::shared_ptr<engine::Material>& material);
  void Teardown();
};
